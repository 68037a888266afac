// CStickerTracker: the tracker of a sticky note. It moves and resizes the note, a resize
// making the note keep the size the user gave it, and places a new note at the top-left
// corner of a drag; the note sizes itself to its text afterwards.
#pragma once

#include "trackers/rect_tracker.h"

class CStickerTracker : public CUAORectTracker {
 public:
  CStickerTracker() = default;
  CStickerTracker(const CStickerTracker&) = default;
  CStickerTracker& operator=(const CStickerTracker&) = default;
  ~CStickerTracker() override = default;

  // The base Track; when it changed the size, the note's bAutoAdjust becomes 0.
  int Track(CWnd* pWnd, CPoint point, int bAllowInvert, CWnd* pWndClipTo) override;
  // The base rubber band, then m_rect empty at the top-left corner of the dragged rectangle
  // and the press; always 1.
  int RIRTrackRubberBand(CDC* pDC, CPoint point, int bAllowInvert, CRect* pClip) override;
};
