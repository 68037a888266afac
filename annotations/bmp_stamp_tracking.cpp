// The bitmap stamps' trackers.
#include "annotations/bmp_stamp.h"
#include "annotations/masked_stamp.h"
#include "annotations/tracker_making.h"
#include "trackers/bmp_stamp_tracker.h"

CUAORectTracker* CUAOBmpStamp::MakeTracker(CWnd* pWnd) {
  // Without a picture, AdjustRect gives rcPos the placeholder's size, so a stamp at (10, 20)
  // becomes (10, 20, 114, 35) and the tracker fits what is drawn.
  return uao::annotations::MakeTrackerFor<CBmpStampTracker>(this, pWnd, uao::annotations::kResizingTrackerStyle,
                                                            [this](CDC& dc, CBmpStampTracker&) { AdjustRect(&dc); });
}

CUAORectTracker* CUAOBmpStampWithMask::MakeTracker(CWnd* pWnd) {
  // Only a missing picture changes rcPos here; a missing mask does not.
  return uao::annotations::MakeTrackerFor<CBmpStampTrackerMask>(
      this, pWnd, uao::annotations::kResizingTrackerStyle, [this](CDC& dc, CBmpStampTrackerMask&) { AdjustRect(&dc); });
}
