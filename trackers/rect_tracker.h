// CUAORectTracker: the base of every annotation tracker, and CUAONonResizeRectTracker, the
// variant that only moves with the left button.
//
// A tracker shows the selected annotation as a rectangle in device (client pixel) coordinates
// of the host's view window and lets the user move, resize or place it with the mouse. After
// tracking, the host converts m_rect to page coordinates and gives it to the annotation.
//
// Host rule: a tracker holds non-owning pointers to its view window (pTrackWnd) and its
// annotation (pRir). The view window and the annotation must outlive every tracker made for
// them: delete the tracker (or let the document delete it) before the window is destroyed and
// before the annotation leaves its list. The destructor calls the annotation's RemoveTracker
// with the window.
//
// The virtual functions keep their slot order after CRectTracker's six, since hosts call
// trackers through them: HitTestHandles, HitTest, HitTestOnSelected, Draw, Track, TrackRight,
// RIRTrackRubberBand, SetCursor, InflateRect.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/afx/rect_tracker.h"
#include "platform/win/types.h"

class CDC;
class CUAO;
class CWnd;

class CUAORectTracker : public CRectTracker {
 public:
  CUAORectTracker() = default;
  CUAORectTracker(const CUAORectTracker&) = default;
  CUAORectTracker& operator=(const CUAORectTracker&) = default;
  // Tells the annotation, when there is one, that its tracker is gone.
  ~CUAORectTracker() override;

  // With a limit: a moved rectangle is shifted back inside it, keeping its size (one larger
  // than the limit ends at its bottom and right); otherwise only the bottom and right edges
  // are held inside. Right and bottom edges of the limit count as outside.
  void AdjustRect(int nHandle, LPRECT lpRect) override;

  virtual int HitTestHandles(CPoint point);
  virtual int HitTest(CPoint point) const;
  // HitTest, through its slot.
  virtual int HitTestOnSelected(CPoint point) const;
  virtual void Draw(CDC* pDC) const;
  // Any handle or the middle, with the left button; 1 when m_rect changed.
  virtual int Track(CWnd* pWnd, CPoint point, int bAllowInvert, CWnd* pWndClipTo);
  // The middle only, with the right button; 1 when m_rect changed.
  virtual int TrackRight(CWnd* pWnd, CPoint point, int bAllowInvert, CWnd* pWndClipTo);
  // The rubber band on the window of pDC; pClip is for the trackers that clip.
  virtual int RIRTrackRubberBand(CDC* pDC, CPoint point, int bAllowInvert, CRect* pClip);
  virtual int SetCursor(CWnd* pWnd, unsigned int nHitTest);
  // rc normalised and grown on every side by the annotation's pen width in device units (at
  // least 1); rc is changed too. Without an annotation the growth is that least one.
  virtual CRect InflateRect(CDC* pDC, CRect& rc);

  // The left-button loop of CRectTracker with the right button: its release ends the drag,
  // Esc or the left button cancels.
  int TrackHandleRight(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo);

  // Set by the annotation that makes the tracker; null until then.
  CWnd* pTrackWnd = nullptr;
  CUAO* pRir = nullptr;
  // Device coordinates; empty means no limit.
  RECT rcLimit{0, 0, 0, 0};
};

// Moves with the left button by the middle only, and shows the move cursor only there; a
// right-button drag may still start on a handle and resize.
class CUAONonResizeRectTracker : public CUAORectTracker {
 public:
  CUAONonResizeRectTracker() = default;
  CUAONonResizeRectTracker(const CUAONonResizeRectTracker&) = default;
  CUAONonResizeRectTracker& operator=(const CUAONonResizeRectTracker&) = default;
  ~CUAONonResizeRectTracker() override = default;

 private:
  int Track(CWnd* pWnd, CPoint point, int bAllowInvert, CWnd* pWndClipTo) override;
  int TrackRight(CWnd* pWnd, CPoint point, int bAllowInvert, CWnd* pWndClipTo) override;
  int SetCursor(CWnd* pWnd, unsigned int nHitTest) override;
};
