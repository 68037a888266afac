// CTextStampTracker: the tracker of a text stamp. It moves the stamp but never resizes it, and
// places a new one with a single click: the stamp formats its date and time fields at that
// moment and the tracker takes the size of the formatted text.
#pragma once

#include "trackers/rect_tracker.h"

class CTextStampTracker : public CUAONonResizeRectTracker {
 public:
  CTextStampTracker() = default;
  CTextStampTracker(const CTextStampTracker&) = default;
  CTextStampTracker& operator=(const CTextStampTracker&) = default;
  ~CTextStampTracker() override = default;

  // Formats the stamp's text and sets m_rect to it at point, measured in the stamp's font on
  // pDC; returns 1. A given pClip becomes pDC's clip region and stays selected there after the
  // call, as hosts expect. Without a text stamp nothing is placed and 0 is returned.
  int RIRTrackRubberBand(CDC* pDC, CPoint point, int bAllowInvert, CRect* pClip) override;
};
