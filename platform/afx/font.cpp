#include "platform/afx/font.h"

#include <cstdlib>
#include <cstring>

#include "platform/afx/dc.h"

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

namespace {

// value * num / den rounded to the nearest integer, halves away from zero.
int MulDiv(int value, int num, int den) {
  if (den == 0) return -1;
  const int64_t n = int64_t{value} * num;
  const int64_t q = (2 * std::llabs(n) + std::llabs(den)) / (2 * std::llabs(int64_t{den}));
  return static_cast<int>((n < 0) != (den < 0) ? -q : q);
}

}  // namespace

BOOL CFont::CreatePointFont(int point_size, LPCSTR face, CDC* dc) {
  LOGFONTA lf{};
  lf.lfHeight = point_size;
  lf.lfCharSet = DEFAULT_CHARSET;
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* lf, CDC* dc) {
  if (lf == nullptr) return FALSE;
  HDC hdc = dc ? dc->m_hAttribDC : uao::gdi::ScreenDC();
  LOGFONTA scaled = *lf;
  // The point size becomes device pixels first, then the DC's logical units, so the font keeps
  // its size under any mapping mode.
  POINT points[2] = {{0, 0}, {0, MulDiv(lf->lfHeight, ::GetDeviceCaps(hdc, LOGPIXELSY), 720)}};
  ::DPtoLP(hdc, points, 2);
  scaled.lfHeight = -std::abs(points[1].y - points[0].y);
  return CreateFontIndirect(&scaled);
}
