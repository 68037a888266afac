// CLineTracker: the tracker of a line annotation. Its m_rect is read as a line from (left,
// top) to (right, bottom), not normalised, so it keeps its direction. Hits follow the line
// and its pen width, only the two end points show handles, and the feedback of a drag is the
// line itself inverted on the window.
//
// Without an annotation (a default-constructed tracker) there is no line: every operation is
// the rectangle tracker's.
#pragma once

#include "trackers/rect_tracker.h"

class CLineTracker : public CUAORectTracker {
 public:
  CLineTracker() = default;
  CLineTracker(const CLineTracker&) = default;
  CLineTracker& operator=(const CLineTracker&) = default;
  ~CLineTracker() override = default;

  // Inverts the line drawn last and then the line of lpRect with the annotation's pen; with
  // m_bErase alone it draws nothing (the drawing that follows erases), and with m_bFinalErase
  // it only inverts the line drawn last, which leaves the window as it was.
  void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd) override;
  // A third of the pen width, at least 2; a negative pen width counts as 0.
  int GetHandleSize(LPCRECT lpRect = nullptr) const override;
  // -1 off the line; on a nearly horizontal or vertical line the end handles come first.
  int HitTestHandles(CPoint point) override;
  // 8 anywhere on the line, else the end handle under the point, else -1.
  int HitTest(CPoint point) const override;
  // The two end handles, black, in device pixels; no outline.
  void Draw(CDC* pDC) const override;
  // Nothing when the press is off the line.
  int Track(CWnd* pWnd, CPoint point, int bAllowInvert, CWnd* pWndClipTo) override;
  // The second end point follows the mouse from point.
  int RIRTrackRubberBand(CDC* pDC, CPoint point, int bAllowInvert, CRect* pClip) override;
  // Nothing off the line.
  int SetCursor(CWnd* pWnd, unsigned int nHitTest) override;
  // As the base with twice the pen width, each component at least 2.
  CRect InflateRect(CDC* pDC, CRect& rc) override;

  // The feedback line drawn last, in the drawing context's coordinates. It starts at a point
  // outside every window, where inverting draws nothing visible.
  static constexpr RECT kNoLine{-100, -100, -100, -100};
  RECT rcLastLine = kNoLine;

 private:
  bool OnLine(CPoint point) const;
};
