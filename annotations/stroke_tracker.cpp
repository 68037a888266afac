#include "annotations/stroke_tracker.h"

#include <algorithm>
#include <cstdint>

#include "annotations/stroke.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "platform/afx/wnd.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "trackers/exact_kind.h"

namespace {

// A device position on the page's grid: to page coordinates and back.
CPoint Snap(CDC* pDC, CPoint p) {
  pDC->DPtoLP(&p);
  pDC->LPtoDP(&p);
  return p;
}

bool Inside(const CRect* clip, CPoint p) { return clip == nullptr || clip->PtInRect(p) != FALSE; }

// Where the segment from the last stored point L (inside) to p (outside) leaves the clip,
// by the first edge that applies in the order right, left, top, bottom; L when none does.
// The products are taken in 64 bits so that no coordinate can overflow them; the quotient
// is truncated towards zero.
CPoint LeavingPoint(CPoint last, CPoint p, const CRect& clip) {
  auto at = [](int64_t numerator, int64_t denominator) { return static_cast<int>(numerator / denominator); };
  const int64_t lx = last.x;
  const int64_t ly = last.y;
  const int64_t px = p.x;
  const int64_t py = p.y;
  if (p.x > clip.right && last.x < clip.right) {
    return {clip.right, at((py - ly) * clip.right - py * lx + ly * px, px - lx)};
  }
  if (p.x < clip.left && last.x > clip.left) {
    return {clip.left, at((py - ly) * clip.left - py * lx + ly * px, px - lx)};
  }
  if (p.y < clip.top && last.y > clip.top) {
    return {at((px - lx) * clip.top - ly * px + py * lx, py - ly), clip.top};
  }
  if (p.y > clip.bottom && last.y < clip.bottom) {
    return {at((px - lx) * clip.bottom - ly * px + py * lx, py - ly), clip.bottom};
  }
  return last;
}

}  // namespace

int CStrokeTracker::RIRTrackRubberBand(CDC* pDC, CPoint point, int bAllowInvert, CRect* pClip) {
  m_bAllowInvert = bAllowInvert;
  m_rect.SetRect(point.x, point.y, point.x, point.y);
  CUAOStroke* stroke = uao::trackers::ExactKind<CUAOStroke>(pRir, RUNTIME_CLASS(CUAOStroke));
  if (stroke == nullptr || pArrPoint == nullptr || pDC == nullptr) return 0;
  pArrPoint->Add(point);
  int result = Capture(pDC, *stroke, point, pClip);
  MakeRelative(pDC);

  const int half = stroke->iPenWidth / 2;
  CRect place = m_rect;
  pDC->DPtoLP(&place);
  place.InflateRect(half, half);
  pDC->LPtoDP(&place);
  m_rect = place;
  CPoint* points = pArrPoint->GetData();
  for (INT_PTR i = 0; i < pArrPoint->GetSize(); ++i) points[i].Offset(half, half);
  return result;
}

int CStrokeTracker::Capture(CDC* pDC, const CUAOStroke& stroke, CPoint point, const CRect* pClip) {
  if (::GetCapture() != nullptr) return 0;
  CWnd* pWnd = CWnd::FromHandle(::WindowFromDC(pDC->m_hDC));
  if (pWnd == nullptr) return 0;
  const HWND hWnd = pWnd->GetSafeHwnd();
  pWnd->SetCapture();
  pWnd->UpdateWindow();
  CDC* pWindowDC = pWnd->GetDC();
  if (pClip != nullptr) {
    CRgn clip;
    clip.CreateRectRgnIndirect(pClip);
    pWindowDC->SelectClipRgn(&clip);
  }
  CSize width(stroke.iPenWidth, 0);
  pDC->LPtoDP(&width);
  CPen pen(stroke.iPenStyle, std::max<int>(width.cx, 1), stroke.crColor);
  CPen* previousPen = pWindowDC->SelectObject(&pen);
  pWindowDC->MoveTo(Snap(pDC, point));

  int moved = 0;
  MSG msg{};
  for (;;) {
    BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      // The thread is quitting (or the queue failed): the loops outside must see the quit too.
      if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (::GetCapture() != hWnd) break;
    if (msg.message != WM_MOUSEMOVE && msg.message != WM_LBUTTONUP) {
      ::DispatchMessageA(&msg);
      continue;
    }
    CPoint p = Snap(pDC, CPoint(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))));
    const CPoint last = pArrPoint->GetAt(pArrPoint->GetUpperBound());
    if (Inside(pClip, p)) {
      pWindowDC->LineTo(p);
      pArrPoint->Add(p);
    } else if (Inside(pClip, last)) {
      // A position outside adds the point where the line leaves the clip, once.
      CPoint edge = LeavingPoint(last, p, *pClip);
      if (edge != last) {
        pWindowDC->LineTo(edge);
        pArrPoint->Add(edge);
      }
    }
    if (msg.message == WM_LBUTTONUP) break;
    moved = 1;
  }

  pWindowDC->SelectObject(previousPen);
  pWnd->ReleaseDC(pWindowDC);
  if (::GetCapture() == hWnd) ::ReleaseCapture();
  return moved;
}

void CStrokeTracker::MakeRelative(CDC* pDC) {
  const INT_PTR count = pArrPoint->GetSize();
  if (count == 0) {
    m_rect.SetRectEmpty();
    return;
  }
  CPoint* points = pArrPoint->GetData();
  CRect box(points[0], points[0]);
  for (INT_PTR i = 1; i < count; ++i) {
    box.left = std::min<int>(box.left, points[i].x);
    box.top = std::min<int>(box.top, points[i].y);
    box.right = std::max<int>(box.right, points[i].x);
    box.bottom = std::max<int>(box.bottom, points[i].y);
  }
  m_rect = box;
  CPoint origin = box.TopLeft();
  pDC->DPtoLP(&origin);
  for (INT_PTR i = 0; i < count; ++i) {
    pDC->DPtoLP(&points[i]);
    points[i] -= origin;
  }
}
