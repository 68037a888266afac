// Text drawn into an image in one pixel value.
#include <algorithm>

#include "host_bindings/image.h"
#include "host_bindings/image_internal.h"
#include "platform/afx/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

using uao::gdi::Surface;
using namespace uao::image;

namespace {

constexpr UINT kKnownFormats = VEM_TEXT_CENTER | VEM_TEXT_WORDBREAK | VEM_TEXT_NOPREFIX;

UINT DrawTextFormat(UINT format) {
  UINT flags = DT_LEFT | DT_TOP;
  if ((format & VEM_TEXT_CENTER) != 0) flags |= DT_CENTER;
  if ((format & VEM_TEXT_WORDBREAK) != 0) flags |= DT_WORDBREAK;
  if ((format & VEM_TEXT_NOPREFIX) != 0) flags |= DT_NOPREFIX;
  return flags;
}

}  // namespace

int Vemo::DrawTextA(const char* text, RECT* rect, CFont* font, DWORD value, int mode, UINT format) {
  if (surface_ == nullptr || text == nullptr || rect == nullptr || font == nullptr ||
      font->GetSafeHandle() == nullptr || mode != 1 || (format & ~kKnownFormats) != 0)
    return 0;
  const std::optional<uint32_t> pixel = PixelOfValue(*surface_, value);
  if (!pixel) return 0;
  const int left = std::max<LONG>(rect->left, 0), top = std::max<LONG>(rect->top, 0);
  const int right = std::min<LONG>(rect->right, surface_->Width()),
            bottom = std::min<LONG>(rect->bottom, surface_->Height());
  if (right <= left || bottom <= top) return 1;

  // The glyphs are rendered into a two-level scratch of the visible part (index 1 is ink),
  // which keeps them unsmoothed and lets indexed images take the value exactly.
  const RGBQUAD inkTable[2] = {{255, 255, 255, 0}, {0, 0, 0, 0}};
  std::unique_ptr<Surface> ink = Surface::Create(right - left, bottom - top, 1, inkTable, 2);
  HDC dc = uao::gdi::CreateSurfaceDC(ink.get());
  HGDIOBJ oldFont = SelectObject(dc, font->GetSafeHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT shifted{rect->left - left, rect->top - top, rect->right - left, rect->bottom - top};
  ::DrawTextA(dc, text, -1, &shifted, DrawTextFormat(format));
  SelectObject(dc, oldFont);
  DeleteDC(dc);

  // Text leaves most of the scratch blank: whole bytes without ink are passed over.
  const int width = ink->Width();
  for (int y = 0; y < ink->Height(); ++y) {
    const uint8_t* row = ink->Row(y);
    for (int byte = 0; byte < (width + 7) / 8; ++byte) {
      if (row[byte] == 0) continue;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = byte * 8 + bit;
        if (x < width && (row[byte] & (0x80 >> bit)) != 0) surface_->SetPixel(left + x, top + y, *pixel);
      }
    }
  }
  return 1;
}
