// CStrokeTracker: the tracker of a freehand stroke. Its rubber band is the capture of the
// stroke: a modal loop that draws the line on the window as the mouse moves, keeps it inside a
// clip rectangle, and on release turns the captured window positions into page offsets from
// the top-left corner of the rectangle the stroke occupies. Otherwise it only moves, as every
// move-only tracker.
#pragma once

#include "platform/afx/geometry.h"
#include "trackers/rect_tracker.h"

class CPointArray;
class CUAOStroke;

class CStrokeTracker : public CUAONonResizeRectTracker {
 public:
  CStrokeTracker() = default;
  CStrokeTracker(const CStrokeTracker&) = default;
  CStrokeTracker& operator=(const CStrokeTracker&) = default;
  ~CStrokeTracker() override = default;

  // The capture, from the press at point (device coordinates of pDC's window) until the left
  // button goes up or the window loses the capture; pClip (device coordinates) is the
  // rectangle the stroke keeps to, and without one every point counts as inside. Afterwards
  // m_rect (device coordinates) is the bounding box of the positions grown by half the pen
  // width in page units, and the points are page offsets from its top-left corner. Returns 1
  // when the mouse moved during the capture, else 0; 0 without capturing when another window
  // holds the capture or pDC has no window, and 0 without touching the points when the
  // tracker has no stroke.
  int RIRTrackRubberBand(CDC* pDC, CPoint point, int bAllowInvert, CRect* pClip) override;

  // The points of the stroke that made the tracker.
  CPointArray* pArrPoint = nullptr;

 private:
  int Capture(CDC* pDC, const CUAOStroke& stroke, CPoint point, const CRect* pClip);
  // The points as page offsets from the top-left corner of their bounding box, which becomes
  // m_rect.
  void MakeRelative(CDC* pDC);
};
