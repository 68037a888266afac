// CBmpStampTracker and CBmpStampTrackerMask: the trackers of the bitmap stamp and of the
// masked bitmap stamp. They move and resize the stamp, and place a new one with a single click
// at the stamp's own size.
#pragma once

#include "trackers/rect_tracker.h"

class CBmpStampTracker : public CUAORectTracker {
 public:
  CBmpStampTracker() = default;
  CBmpStampTracker(const CBmpStampTracker&) = default;
  CBmpStampTracker& operator=(const CBmpStampTracker&) = default;
  ~CBmpStampTracker() override = default;

  // m_rect is the size of the stamp's rcPos in device units of pDC with its top-left at
  // point; 1 when the stamp holds a picture, else 0. Without a bitmap stamp nothing is placed
  // and 0 is returned.
  int RIRTrackRubberBand(CDC* pDC, CPoint point, int bAllowInvert, CRect* pClip) override;
};

class CBmpStampTrackerMask : public CUAORectTracker {
 public:
  CBmpStampTrackerMask() = default;
  CBmpStampTrackerMask(const CBmpStampTrackerMask&) = default;
  CBmpStampTrackerMask& operator=(const CBmpStampTrackerMask&) = default;
  ~CBmpStampTrackerMask() override = default;

  // As CBmpStampTracker's for the masked stamp; 1 when it holds a picture (a mask alone does
  // not count).
  int RIRTrackRubberBand(CDC* pDC, CPoint point, int bAllowInvert, CRect* pClip) override;
};
