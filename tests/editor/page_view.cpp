#include "tests/editor/page_view.h"

#include <cstdio>

void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace uao::editor::testing {

BEGIN_MESSAGE_MAP(CPageView, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(0x1F59, OnPrepareDc)
ON_MESSAGE(0x1F5B, OnAskLimit)
END_MESSAGE_MAP()

void CPageView::OnPaint() {
  CPaintDC dc(this);
  ++paints;
  const CRect area(dc.m_ps.rcPaint);
  dc.FillSolidRect(&area, kPage);
  for (int x = area.left - area.left % kGridStep; x < area.right; x += kGridStep) {
    if (x >= area.left) dc.FillSolidRect(x, area.top, 1, area.Height(), kGrid);
  }
  for (int y = area.top - area.top % kGridStep; y < area.bottom; y += kGridStep) {
    if (y >= area.top) dc.FillSolidRect(area.left, y, area.Width(), 1, kGrid);
  }
}

BOOL CPageView::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

LRESULT CPageView::OnPrepareDc(WPARAM /*wParam*/, LPARAM lParam) {
  auto* dc = reinterpret_cast<CDC*>(lParam);
  dc->SetMapMode(MM_ANISOTROPIC);
  dc->SetWindowExt(1, 1);
  dc->SetViewportExt(zoom, zoom);
  dc->SetViewportOrg(origin.x, origin.y);
  return 0;
}

LRESULT CPageView::OnAskLimit(WPARAM /*wParam*/, LPARAM lParam) {
  *reinterpret_cast<RECT*>(lParam) = limit;
  if (destroyOnLimit) DestroyWindow();
  return 0;
}

LOGFONTA MonoFont(int height) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfQuality = NONANTIALIASED_QUALITY;
  lf.lfPitchAndFamily = FIXED_PITCH;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Courier New");
  return lf;
}

CSize Extent(const LOGFONTA& lf, const char* text) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* previous = dc.SelectObject(&font);
  CRect r(0, 0, 0, 0);
  dc.DrawText(text, -1, &r, DT_CALCRECT | DT_NOPREFIX);
  dc.SelectObject(previous);
  return r.Size();
}

}  // namespace uao::editor::testing
