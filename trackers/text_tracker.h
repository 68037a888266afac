// CTextTracker: the tracker of a free text. It moves the text but never resizes it, places a
// new one with a single click at the size of one letter of its font, and draws nothing while
// the text is edited in place or empty.
#pragma once

#include "trackers/rect_tracker.h"

class CTextTracker : public CUAONonResizeRectTracker {
 public:
  CTextTracker() = default;
  CTextTracker(const CTextTracker&) = default;
  CTextTracker& operator=(const CTextTracker&) = default;
  ~CTextTracker() override = default;

  // The base tracker, unless the text annotation has an edit control open or no text. A
  // tracker without a text annotation draws as the base.
  void Draw(CDC* pDC) const override;
  // m_rect becomes (point, point + the size of "A" in the annotation's font, in device units
  // of pDC); returns 1. Without a text annotation nothing is placed and 0 is returned.
  int RIRTrackRubberBand(CDC* pDC, CPoint point, int bAllowInvert, CRect* pClip) override;
};
