// The free text's tracker.
#include "annotations/text.h"
#include "annotations/text_font.h"
#include "annotations/tracker_making.h"
#include "trackers/text_tracker.h"

CUAORectTracker* CUAOText::MakeTracker(CWnd* pWnd) {
  // This refits the annotation's own rcPos, left and top kept; a null or windowless pWnd returns
  // earlier and leaves it unchanged.
  return uao::annotations::MakeTrackerFor<CTextTracker>(
      this, pWnd, uao::annotations::kMovingTrackerStyle,
      [this](CDC& dc, CTextTracker&) { uao::annotations::MeasureText(&dc, lfFont, strText, &rcPos); });
}
