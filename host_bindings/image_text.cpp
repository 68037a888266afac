// Text drawn into an image in one pixel value.
#include <algorithm>
#include <bit>
#include <cstring>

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

  // Text leaves most of the scratch blank: words and bytes without ink are passed over, and
  // the pixels of whole-byte formats are stored as their bytes.
  const int width = ink->Width();
  const int bpp = surface_->Bpp();
  const uint8_t bytes[4] = {static_cast<uint8_t>(*pixel), static_cast<uint8_t>(*pixel >> 8),
                            static_cast<uint8_t>(*pixel >> 16), 0};
  const size_t rowBytes = static_cast<size_t>(width + 7) / 8;
  for (int y = 0; y < ink->Height(); ++y) {
    const uint8_t* row = ink->Row(y);
    uint8_t* out = surface_->Row(top + y);
    for (size_t byte = 0; byte < rowBytes; ++byte) {
      if (byte + 8 <= rowBytes) {
        uint64_t eight = 0;
        std::memcpy(&eight, row + byte, 8);
        if (eight == 0) {
          byte += 7;
          continue;
        }
      }
      // Only the ink bits, the first pixel in the high bit.
      for (unsigned bits = row[byte]; bits != 0;) {
        const int bit = std::countl_zero(static_cast<uint8_t>(bits));
        bits &= ~(0x80u >> bit);
        const int x = static_cast<int>(byte) * 8 + bit;
        if (x >= width) break;
        const auto at = static_cast<size_t>(left) + static_cast<size_t>(x);
        switch (bpp) {
          case 8:
            out[at] = bytes[0];
            break;
          case 24:
            std::memcpy(out + 3 * at, bytes, 3);
            break;
          case 32:
            std::memcpy(out + 4 * at, bytes, 4);
            break;
          default:
            surface_->SetPixel(left + x, top + y, *pixel);
        }
      }
    }
  }
  return 1;
}
