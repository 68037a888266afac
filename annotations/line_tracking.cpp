// The line's tracker.
#include "annotations/line.h"
#include "annotations/tracker_making.h"
#include "trackers/line_tracker.h"

CUAORectTracker* CUAOLine::MakeTracker(CWnd* pWnd) {
  // The callable marks the new tracker as having no last line yet, before the caller receives it.
  return uao::annotations::MakeTrackerFor<CLineTracker>(
      this, pWnd, uao::annotations::kResizingTrackerStyle,
      [](CDC&, CLineTracker& tracker) { tracker.rcLastLine = CLineTracker::kNoLine; });
}
