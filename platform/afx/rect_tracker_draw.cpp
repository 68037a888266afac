// What CRectTracker draws: the tracker itself and the inverted feedback frame of its loops.
#include <algorithm>

#include "platform/afx/dc.h"
#include "platform/afx/rect_tracker.h"
#include "platform/afx/wnd.h"

namespace {

// Inverts the frame `thickness` wide just inside outer, each pixel once, so inverting the
// same frame again restores every pixel.
void InvertFrame(CDC* pDC, const CRect& outer, CSize thickness) {
  int width = outer.Width();
  int height = outer.Height();
  if (width <= 0 || height <= 0 || thickness.cx <= 0 || thickness.cy <= 0) return;
  int dy = std::min<int>(thickness.cy, height);
  pDC->PatBlt(outer.left, outer.top, width, dy, DSTINVERT);
  int bottomRows = std::min<int>(thickness.cy, height - dy);
  if (bottomRows > 0) pDC->PatBlt(outer.left, outer.bottom - bottomRows, width, bottomRows, DSTINVERT);
  int middle = height - dy - bottomRows;
  if (middle <= 0) return;
  int dx = std::min<int>(thickness.cx, width);
  pDC->PatBlt(outer.left, outer.top + dy, dx, middle, DSTINVERT);
  int rightColumns = std::min<int>(thickness.cx, width - dx);
  if (rightColumns > 0) pDC->PatBlt(outer.right - rightColumns, outer.top + dy, rightColumns, middle, DSTINVERT);
}

// Hatches the area with black backward diagonals, leaving the pixels between them as they
// are: in every 8 x 8 cell of the device the pixels whose x and y within the cell add up to 7.
void HatchArea(CDC* pDC, const CRect& area) {
  if (area.IsRectEmpty()) return;
  int saved = pDC->SaveDC();
  pDC->IntersectClipRect(&area);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* previous = pDC->SelectObject(&pen);
  int first = area.left + area.top;
  first += ((7 - first) % 8 + 8) % 8;
  for (int sum = first; sum < area.right + area.bottom; sum += 8) {
    pDC->MoveTo(sum - area.top, area.top);
    pDC->LineTo(sum - area.bottom, area.bottom);
  }
  pDC->SelectObject(previous);
  pDC->RestoreDC(saved);
}

// Hatches the part of outer that lies outside inner.
void HatchBand(CDC* pDC, const CRect& outer, const CRect& inner) {
  HatchArea(pDC, CRect(outer.left, outer.top, outer.right, inner.top));
  HatchArea(pDC, CRect(outer.left, inner.bottom, outer.right, outer.bottom));
  HatchArea(pDC, CRect(outer.left, inner.top, inner.left, inner.bottom));
  HatchArea(pDC, CRect(inner.right, inner.top, outer.right, inner.bottom));
}

}  // namespace

void CRectTracker::DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd) {
  if (pDC == nullptr) return;
  if (m_bErase && !m_bFinalErase) return;
  CRect frame = *lpRect;
  frame.NormalizeRect();
  frame.InflateRect(1, 1);
  if (pWndClipTo != nullptr && pWnd != nullptr) pWnd->MapWindowPoints(pWndClipTo, &frame);
  CSize thickness = m_bFinalErase ? CSize(0, 0) : CSize(1, 1);
  InvertFrame(pDC, m_rectLast, m_sizeLast);
  InvertFrame(pDC, frame, thickness);
  m_rectLast = frame;
  m_sizeLast = thickness;
}

void CRectTracker::Draw(CDC* pDC) const {
  int saved = pDC->SaveDC();
  pDC->SetMapMode(MM_TEXT);
  pDC->SetViewportOrg(0, 0);
  pDC->SetWindowOrg(0, 0);

  CRect rect = m_rect;
  rect.NormalizeRect();
  CRect base = HandleBase();

  if ((m_nStyle & (solidLine | dottedLine)) != 0) {
    CPen pen((m_nStyle & dottedLine) != 0 ? PS_DOT : PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->SetROP2(R2_COPYPEN);
    pDC->SetBkMode(TRANSPARENT);
    pDC->Rectangle(&base);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
  }

  if ((m_nStyle & hatchInside) != 0) HatchArea(pDC, rect);
  if ((m_nStyle & hatchedBorder) != 0) {
    int size = GetHandleSize();
    CRect outer = base;
    outer.InflateRect(size, size);
    HatchBand(pDC, outer, base);
  }

  if (HasResizeHandles()) {
    UINT mask = GetHandleMask();
    for (int handle = hitTopLeft; handle < hitMiddle; ++handle) {
      if ((mask & (1U << handle)) == 0) continue;
      CRect square;
      GetHandleRect(handle, &square);
      if (!square.IsRectEmpty()) pDC->FillSolidRect(&square, RGB(0, 0, 0));
    }
  }
  pDC->RestoreDC(saved);
}
