/*
 * Turns a mouse press into a changed m_rect and reports 1 or 0. The Track functions ask the
 * virtual HitTestHandles what was pressed, store bAllowInvert for the loop and then run it, so a
 * derived class can change which presses count by overriding the hit test alone. AdjustRect
 * applies rcLimit to a rectangle. The non-resizing variant reverses the buttons: left drags from
 * the middle only, right from any handle.
 */
#include "trackers/rect_tracker.h"

#include <algorithm>

#include "annotations/base.h"
#include "platform/afx/dc.h"
#include "platform/afx/wnd.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"

// pRir is cleared before the call, so code reached from RemoveTracker finds the tracker already
// detached. A copied tracker holds the same pRir, and its destructor makes the call too.
CUAORectTracker::~CUAORectTracker() {
  if (pRir != nullptr) {
    CUAO* annotation = pRir;
    pRir = nullptr;
    annotation->RemoveTracker(pTrackWnd);
  }
}

void CUAORectTracker::AdjustRect(int nHandle, LPRECT lpRect) {
  if (::IsRectEmpty(&rcLimit)) return;
  if (::PtInRect(&rcLimit, POINT{lpRect->right, lpRect->bottom}) &&
      ::PtInRect(&rcLimit, POINT{lpRect->left, lpRect->top})) {
    return;
  }
  if (nHandle == hitMiddle) {
    // The size is taken before any edge moves. Top and left are corrected first, so bottom and
    // right have the last word: with a limit of 0 to 100, a span of -10 to 110 becomes 0 to 120,
    // then -20 to 100.
    const int height = lpRect->bottom - lpRect->top;
    const int width = lpRect->right - lpRect->left;
    if (lpRect->top < rcLimit.top) {
      lpRect->top = rcLimit.top;
      lpRect->bottom = rcLimit.top + height;
    }
    if (lpRect->left < rcLimit.left) {
      lpRect->left = rcLimit.left;
      lpRect->right = rcLimit.left + width;
    }
    if (lpRect->bottom > rcLimit.bottom) {
      lpRect->bottom = rcLimit.bottom;
      lpRect->top = rcLimit.bottom - height;
    }
    if (lpRect->right > rcLimit.right) {
      lpRect->right = rcLimit.right;
      lpRect->left = rcLimit.right - width;
    }
    return;
  }
  // A resize leaves top and left as they are. With a limit of 0 to 100, a right edge of 130
  // becomes 100 and one of -5 becomes 0.
  if (lpRect->bottom < rcLimit.top) {
    lpRect->bottom = rcLimit.top;
  } else if (lpRect->bottom >= rcLimit.bottom) {
    lpRect->bottom = rcLimit.bottom;
  }
  if (lpRect->right < rcLimit.left) {
    lpRect->right = rcLimit.left;
  } else if (lpRect->right >= rcLimit.right) {
    lpRect->right = rcLimit.right;
  }
}

int CUAORectTracker::HitTestHandles(CPoint point) { return CRectTracker::HitTestHandles(point); }

int CUAORectTracker::HitTest(CPoint point) const { return CRectTracker::HitTest(point); }

int CUAORectTracker::HitTestOnSelected(CPoint point) const { return HitTest(point); }

void CUAORectTracker::Draw(CDC* pDC) const { CRectTracker::Draw(pDC); }

int CUAORectTracker::Track(CWnd* pWnd, CPoint point, int bAllowInvert, CWnd* pWndClipTo) {
  int handle = HitTestHandles(point);
  if (handle < 0) return 0;
  m_bAllowInvert = bAllowInvert;
  return TrackHandle(handle, pWnd, point, pWndClipTo) != FALSE ? 1 : 0;
}

int CUAORectTracker::TrackRight(CWnd* pWnd, CPoint point, int bAllowInvert, CWnd* pWndClipTo) {
  if (HitTestHandles(point) != hitMiddle) return 0;
  m_bAllowInvert = bAllowInvert;
  return TrackHandleRight(hitMiddle, pWnd, point, pWndClipTo) != 0 ? 1 : 0;
}

int CUAORectTracker::RIRTrackRubberBand(CDC* pDC, CPoint point, int bAllowInvert, CRect* /*pClip*/) {
  // A memory context belongs to no window, so it takes the empty branch below.
  CWnd* pWnd = pDC != nullptr ? CWnd::FromHandle(::WindowFromDC(pDC->m_hDC)) : nullptr;
  if (pWnd == nullptr) {
    // Without a window there is nothing to track on: the rectangle stays empty at the press.
    m_rect.SetRect(point.x, point.y, point.x, point.y);
    return 0;
  }
  return TrackRubberBand(pWnd, point, bAllowInvert) != FALSE ? 1 : 0;
}

int CUAORectTracker::SetCursor(CWnd* pWnd, unsigned int nHitTest) { return CRectTracker::SetCursor(pWnd, nHitTest); }

CRect CUAORectTracker::InflateRect(CDC* pDC, CRect& rc) {
  CSize grow(0, 0);
  // pDC is used only with an annotation. Pen width 3 at two device units per logical unit grows
  // each side by 6; a width of 0 still grows it by 1.
  if (pRir != nullptr) {
    grow = CSize(pRir->iPenWidth, pRir->iPenWidth);
    pDC->LPtoDP(&grow);
  }
  grow.cx = std::max<int>(grow.cx, 1);
  grow.cy = std::max<int>(grow.cy, 1);
  rc.NormalizeRect();
  rc.InflateRect(grow.cx, grow.cy);
  return rc;
}

int CUAORectTracker::TrackHandleRight(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo) {
  return TrackLoop(nHandle, pWnd, point, pWndClipTo, {WM_RBUTTONUP, WM_LBUTTONDOWN}) != FALSE ? 1 : 0;
}

int CUAONonResizeRectTracker::Track(CWnd* pWnd, CPoint point, int bAllowInvert, CWnd* pWndClipTo) {
  // A left press on a resize handle is refused here, which is what keeps the size fixed.
  if (HitTestHandles(point) != hitMiddle) return 0;
  m_bAllowInvert = bAllowInvert;
  return TrackHandle(hitMiddle, pWnd, point, pWndClipTo) != FALSE ? 1 : 0;
}

int CUAONonResizeRectTracker::TrackRight(CWnd* pWnd, CPoint point, int bAllowInvert, CWnd* pWndClipTo) {
  int handle = HitTestHandles(point);
  if (handle < 0) return 0;
  m_bAllowInvert = bAllowInvert;
  return TrackHandleRight(handle, pWnd, point, pWndClipTo);
}

int CUAONonResizeRectTracker::SetCursor(CWnd* pWnd, unsigned int nHitTest) {
  if (nHitTest != HTCLIENT || pWnd == nullptr) return 0;
  // The cursor position is in screen coordinates, while the hit test needs client ones.
  CPoint point;
  ::GetCursorPos(&point);
  pWnd->ScreenToClient(&point);
  if (HitTestHandles(point) != hitMiddle) return 0;
  return CRectTracker::SetCursor(pWnd, HTCLIENT);
}
