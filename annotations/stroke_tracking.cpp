// The stroke's tracker.
#include "annotations/stroke.h"
#include "annotations/stroke_tracker.h"
#include "annotations/tracker_making.h"

CUAORectTracker* CUAOStroke::MakeTracker(CWnd* pWnd) {
  // The tracker gets arrPoint's address, not a copy: its capture fills this stroke's own points,
  // so the stroke must outlive it.
  return uao::annotations::MakeTrackerFor<CStrokeTracker>(
      this, pWnd, uao::annotations::kMovingTrackerStyle,
      [this](CDC&, CStrokeTracker& tracker) { tracker.pArrPoint = &arrPoint; });
}
