// CRectTracker: the class library's rectangle tracker. It shows a rectangle of a window's
// client area (device coordinates) with an outline, hatching and resize handles, tells which
// part of it a point hits, sets the matching cursor, and runs the modal mouse loops that move
// or resize it (Track) or drag a new one open (TrackRubberBand).
//
// Handle codes: -1 nothing, 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 top,
// 5 right, 6 bottom, 7 left, 8 middle. A code names the members of m_rect the handle moves
// (0 moves left and top), so on an inverted rectangle (left > right or top > bottom) handle 0
// is not drawn at the top-left; NormalizeHit turns a code into the corner or side it shows.
//
// Geometry: with a solid or dotted line style the outline lies one pixel outside m_rect, so
// the rectangle itself stays visible, and the handles are measured from that outline; inside
// handles lie within it, outside handles beyond it, and a hatched border is a band of the
// handle size around it. GetTrueRect is all of that together.
//
// The loops take the thread's messages themselves, handle the mouse and key messages they
// need and dispatch every other message, so windows keep painting. While one runs, the
// feedback frame is inverted on the window (DrawTrackerRect); it is inverted back before the
// loop returns, so the window's pixels are as they were, unless a window painted under it.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/win/types.h"

class CDC;
class CWnd;

class CRectTracker {
 public:
  // Style flags of m_nStyle.
  enum StyleFlags : UINT {
    solidLine = 1,
    dottedLine = 2,
    hatchedBorder = 4,
    resizeInside = 8,
    resizeOutside = 16,
    hatchInside = 32,
  };

  enum TrackerHit : int {
    hitNothing = -1,
    hitTopLeft = 0,
    hitTopRight = 1,
    hitBottomRight = 2,
    hitBottomLeft = 3,
    hitTop = 4,
    hitRight = 5,
    hitBottom = 6,
    hitLeft = 7,
    hitMiddle = 8,
  };

  // Handles are this many pixels square, and a handle drag keeps the rectangle at least two
  // handles wide and high.
  static constexpr int kDefaultHandleSize = 4;

  CRectTracker() : m_sizeMin(2 * kDefaultHandleSize, 2 * kDefaultHandleSize) {}
  CRectTracker(const RECT* rect, UINT style) : CRectTracker() {
    m_rect = *rect;
    m_nStyle = style;
  }
  CRectTracker(const CRectTracker&) = default;
  CRectTracker& operator=(const CRectTracker&) = default;

  // Draws the feedback of the loops: inverts the frame drawn last (m_rectLast, m_sizeLast)
  // and the frame of lpRect (in pWnd's client coordinates; drawn on pDC, which belongs to
  // pWndClipTo when that is given). With m_bErase alone it draws nothing, since the drawing
  // call that follows erases and draws in one pass; with m_bFinalErase it only erases.
  virtual void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd);
  // Called after every mouse position of a loop. For a resize handle it keeps the moved edges
  // m_sizeMin away from the opposite ones; without m_bAllowInvert they cannot pass them.
  virtual void AdjustRect(int nHandle, LPRECT lpRect);
  // Called when m_rect has changed during a loop; rectOld is what it was before.
  virtual void OnChangedRect(const CRect& rectOld);
  // Bit n set shows handle n: the corners always, a side's middle handle when the side is
  // long enough for three handles and the two middles across from each other do not overlap
  // (so a flat rectangle, such as a line's, has corners only).
  virtual UINT GetHandleMask() const;
  virtual ~CRectTracker() = default;
  // m_nHandleSize; inside handles shrink to half the shorter side of a small rectangle so
  // that they do not overlap. A null lpRect means m_rect.
  virtual int GetHandleSize(LPCRECT lpRect = nullptr) const;

  // Draws the tracker in device pixels, whatever the mapping of pDC.
  void Draw(CDC* pDC) const;
  // m_rect normalised with the outline, the handles and the hatched border around it.
  void GetTrueRect(LPRECT lpTrueRect) const;
  // The handle (a visible one, for the resize styles) or the middle under the point, else -1.
  int HitTest(CPoint point) const;
  // The code of the corner or side a handle shows on an inverted rectangle.
  int NormalizeHit(int nHandle) const;
  // For nHitTest HTCLIENT over the tracker: sets the move cursor or the resize cursor of the
  // handle under the mouse and returns TRUE; else FALSE and the cursor stays.
  BOOL SetCursor(CWnd* pWnd, UINT nHitTest) const;

  // Moves or resizes by what the point hits, with the left button; nonzero when m_rect
  // changed. Esc or the right button cancels and leaves m_rect as it was.
  BOOL Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert = FALSE, CWnd* pWndClipTo = nullptr);
  // m_rect starts empty at point and its bottom-right corner follows the mouse until the left
  // button goes up; nonzero when it ended other than it started. The minimum size does not
  // hold here.
  BOOL TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert = TRUE);

  UINT m_nStyle = 0;
  CRect m_rect;
  CSize m_sizeMin;
  int m_nHandleSize = kDefaultHandleSize;

  BOOL m_bAllowInvert = FALSE;
  // The feedback frame drawn last and its thickness (0 when none is shown).
  CRect m_rectLast;
  CSize m_sizeLast;
  BOOL m_bErase = FALSE;
  BOOL m_bFinalErase = FALSE;

 protected:
  // As HitTest; the loops and the cursor use this one.
  int HitTestHandles(CPoint point) const;
  // The square of a handle, where NormalizeHit says it shows.
  void GetHandleRect(int nHandle, CRect* pHandleRect) const;
  // The x and y members of m_rect a handle moves (null for none) and their values (0 for none).
  // The middle moves left and top, and the loops keep the size.
  void GetModifyPointers(int nHandle, int** ppx, int** ppy, int* px, int* py);
  // The left-button loop of Track.
  BOOL TrackHandle(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo);

  // The buttons of a loop: the release that ends it and the press that cancels it.
  struct LoopButtons {
    UINT release;
    UINT cancel;
  };
  // The loop of TrackHandle for either button. It returns at once with 0 when some window
  // holds the capture, and ends when the capture goes, on the release, on a cancel (Esc or
  // the other button, which restores m_rect), and when the thread is told to quit (the quit
  // is posted again for the loops outside, and m_rect restored).
  BOOL TrackLoop(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo, LoopButtons buttons);

 private:
  // The rectangle the outline surrounds and the handles are measured from.
  CRect HandleBase() const;
  bool HasResizeHandles() const { return (m_nStyle & (resizeInside | resizeOutside)) != 0; }
};
