/*
 * Draws with filled rectangles whose right and bottom are exclusive: the edges are two calls of
 * Frame, and Frame is four calls of FillSolid. The edge functions return the rectangle left
 * inside, where the caller paints next. The brush made here is deleted here, while brushes and
 * fonts passed in stay the caller's.
 */
#include "platform/user/controls/control_draw.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/paint.h"

namespace uao::user::controls {

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void FillBackground(HDC dc, const RECT& r, HBRUSH brush) {
  LOGBRUSH lb{};
  if (brush == nullptr || GetObjectA(brush, sizeof lb, &lb) == 0 || lb.lbStyle == BS_NULL) return;
  FillRect(dc, &r, brush);
}

void Frame(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  // The top and left strips stop one pixel short, so the top right and bottom left corners take
  // the bottomRight colour.
  FillSolid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
  FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
  FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

namespace {

RECT Inset(RECT r) { return RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}; }

}  // namespace

RECT RaisedEdge(HDC dc, RECT r) {
  Frame(dc, r, GetSysColor(COLOR_3DHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
  r = Inset(r);
  Frame(dc, r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DSHADOW));
  return Inset(r);
}

RECT SunkenEdge(HDC dc, RECT r) {
  Frame(dc, r, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHIGHLIGHT));
  r = Inset(r);
  Frame(dc, r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
  return Inset(r);
}

void FocusFrame(HDC dc, const RECT& r) {
  const COLORREF color = GetSysColor(COLOR_WINDOWTEXT);
  for (LONG x = r.left; x < r.right; x += 2) {
    SetPixelV(dc, x, r.top, color);
    SetPixelV(dc, x, r.bottom - 1, color);
  }
  for (LONG y = r.top; y < r.bottom; y += 2) {
    SetPixelV(dc, r.left, y, color);
    SetPixelV(dc, r.right - 1, y, color);
  }
}

void DownArrow(HDC dc, const RECT& r, COLORREF color) {
  // For a width of 16, half is 4 and the rows are 7, 5, 3 and 1 pixels wide around cx. The minimum
  // of 2 still gives rows of 3 and 1 in a narrow rectangle.
  const LONG half = std::max<LONG>(2, (r.right - r.left) / 4);
  const LONG cx = (r.left + r.right) / 2;
  const LONG top = (r.top + r.bottom) / 2 - half / 2;
  for (LONG row = 0; row < half; ++row) {
    FillSolid(dc, RECT{cx - half + row + 1, top + row, cx + half - row, top + row + 1}, color);
  }
}

HGDIOBJ ControlFont(HFONT font) { return font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT); }

}  // namespace uao::user::controls
