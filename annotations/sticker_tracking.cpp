// The sticky note's tracker.
#include "annotations/sticker.h"
#include "annotations/tracker_making.h"
#include "trackers/sticker_tracker.h"

// AdjustRect, run on the lambda's context, may resize rcPos and, for a fixed-size note without
// area, set bStickerFitPending.
CUAORectTracker* CUAOSticker::MakeTracker(CWnd* pWnd) {
  return uao::annotations::MakeTrackerFor<CStickerTracker>(this, pWnd, uao::annotations::kResizingTrackerStyle,
                                                           [this](CDC& dc, CStickerTracker&) { AdjustRect(&dc); });
}
