// The text stamp's tracker.
#include "annotations/text_font.h"
#include "annotations/text_stamp.h"
#include "annotations/tracker_making.h"
#include "trackers/text_stamp_tracker.h"

CUAORectTracker* CUAOTextStamp::MakeTracker(CWnd* pWnd) {
  // Measuring runs before MakeTrackerFor copies rcPos into m_rect, so the tracker's outline fits
  // strText in the prepared context's metrics.
  return uao::annotations::MakeTrackerFor<CTextStampTracker>(
      this, pWnd, uao::annotations::kMovingTrackerStyle,
      [this](CDC& dc, CTextStampTracker&) { uao::annotations::MeasureText(&dc, lfFont, strText, &rcPos); });
}
