/*
 * Tracks a line whose ends are two corners of m_rect, using the pen of pRir. Track refuses a press
 * off the line and then hands over to CUAORectTracker, whose Track comes back through the virtual
 * HitTestHandles. DrawTrackerRect shows a drag by inverting pixels, and rcLastLine carries the
 * line to take away from one call to the next.
 */
#include "trackers/line_tracker.h"

#include <algorithm>

#include "annotations/base.h"
#include "host_bindings/support.h"
#include "platform/afx/dc.h"
#include "platform/afx/wnd.h"
#include "platform/user/input.h"

namespace {

constexpr UINT kPrepareDeviceContext = 0x1F59;

void InvertLine(CDC* pDC, const RECT& line) {
  pDC->MoveTo(line.left, line.top);
  pDC->LineTo(line.right, line.bottom);
}

}  // namespace

// Reads pRir unchecked, so callers test it for null first.
bool CLineTracker::OnLine(CPoint point) const {
  RECT line = m_rect;
  return PtInLine(&line, point.x, point.y, pRir->iPenWidth) != FALSE;
}

int CLineTracker::GetHandleSize(LPCRECT lpRect) const {
  if (pRir == nullptr) return CUAORectTracker::GetHandleSize(lpRect);
  // Pen width 12 gives 4; pen width 3 gives 1, which is raised to 2.
  return std::max(std::max(pRir->iPenWidth, 0) / 3, 2);
}

int CLineTracker::HitTestHandles(CPoint point) {
  if (pRir == nullptr) return CUAORectTracker::HitTestHandles(point);
  if (!OnLine(point)) return hitNothing;
  const int width = pRir->iPenWidth;
  // On a thin rectangle the handles crowd together, so the two real ends are tried before the
  // general search can pick another. With pen width 5, a line from (10,10) to (200,12) qualifies
  // by its height of 2.
  if (std::abs(m_rect.right - m_rect.left) <= width || std::abs(m_rect.bottom - m_rect.top) <= width) {
    CRect end;
    GetHandleRect(hitTopLeft, &end);
    if (end.PtInRect(point)) return hitTopLeft;
    GetHandleRect(hitBottomRight, &end);
    if (end.PtInRect(point)) return hitBottomRight;
  }
  return CRectTracker::HitTestHandles(point);
}

int CLineTracker::HitTest(CPoint point) const {
  if (pRir == nullptr) return CUAORectTracker::HitTest(point);
  int hit = CRectTracker::HitTest(point);
  // The line wins over its handles: a point on it gives hitMiddle even at an end.
  if (OnLine(point)) return hitMiddle;
  return hit == hitTopLeft || hit == hitBottomRight ? hit : hitNothing;
}

int CLineTracker::Track(CWnd* pWnd, CPoint point, int bAllowInvert, CWnd* pWndClipTo) {
  if (pRir != nullptr && !OnLine(point)) return 0;
  return CUAORectTracker::Track(pWnd, point, bAllowInvert, pWndClipTo) != 0 ? 1 : 0;
}

int CLineTracker::SetCursor(CWnd* pWnd, unsigned int nHitTest) {
  if (pRir != nullptr) {
    if (pWnd == nullptr) return 0;
    CPoint point;
    ::GetCursorPos(&point);
    pWnd->ScreenToClient(&point);
    if (!OnLine(point)) return 0;
  }
  return CUAORectTracker::SetCursor(pWnd, nHitTest);
}

int CLineTracker::RIRTrackRubberBand(CDC* pDC, CPoint point, int bAllowInvert, CRect* pClip) {
  return CUAORectTracker::RIRTrackRubberBand(pDC, point, bAllowInvert, pClip) != 0 ? 1 : 0;
}

CRect CLineTracker::InflateRect(CDC* pDC, CRect& rc) {
  if (pRir == nullptr) return CUAORectTracker::InflateRect(pDC, rc);
  CSize grow(2 * pRir->iPenWidth, 2 * pRir->iPenWidth);
  pDC->LPtoDP(&grow);
  grow.cx = std::max<int>(grow.cx, 2);
  grow.cy = std::max<int>(grow.cy, 2);
  // Normalising drops the line's direction in the caller's rc, so pass a copy if the direction is
  // still needed.
  rc.NormalizeRect();
  rc.InflateRect(grow.cx, grow.cy);
  return rc;
}

void CLineTracker::Draw(CDC* pDC) const {
  if (pRir == nullptr) {
    CUAORectTracker::Draw(pDC);
    return;
  }
  int saved = pDC->SaveDC();
  pDC->SetMapMode(MM_TEXT);
  pDC->SetViewportOrg(0, 0);
  pDC->SetWindowOrg(0, 0);
  if ((m_nStyle & (resizeInside | resizeOutside)) != 0) {
    UINT mask = GetHandleMask();
    for (int handle : {hitTopLeft, hitBottomRight}) {
      if ((mask & (1U << handle)) == 0) continue;
      CRect end;
      GetHandleRect(handle, &end);
      if (end.Width() <= 2) end.InflateRect(1, 1);
      pDC->FillSolidRect(&end, RGB(0, 0, 0));
    }
  }
  pDC->RestoreDC(saved);
}

void CLineTracker::DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd) {
  if (pRir == nullptr) {
    CUAORectTracker::DrawTrackerRect(lpRect, pWndClipTo, pDC, pWnd);
    return;
  }
  if (pDC == nullptr) return;
  int saved = pDC->SaveDC();
  CSize width(pRir->iPenWidth, 0);
  {
    // pTrackWnd can set up this context before the pen width is converted with it. The message
    // carries the address of a local, so it must be sent, not posted.
    CClientDC view(pWnd);
    if (pTrackWnd != nullptr) pTrackWnd->SendMessage(kPrepareDeviceContext, 0, reinterpret_cast<LPARAM>(&view));
    view.LPtoDP(&width);
  }
  CPen pen(pRir->iPenStyle, std::max<int>(width.cx, 1), pRir->crColor);
  CPen* previous = pDC->SelectObject(&pen);
  if (m_bFinalErase || !m_bErase) {
    int rop = pDC->SetROP2(R2_NOT);
    InvertLine(pDC, rcLastLine);
    // The final erase is given the line drawn last: inverting it once takes it away.
    if (!m_bFinalErase) InvertLine(pDC, *lpRect);
    pDC->SetROP2(rop);
  }
  // With m_bErase alone nothing was inverted, yet lpRect is stored, so the caller must pass the
  // line still on the window.
  rcLastLine = m_bFinalErase ? kNoLine : *lpRect;
  pDC->SelectObject(previous);
  pDC->RestoreDC(saved);
}
