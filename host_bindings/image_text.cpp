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

// Draws the text straight on the image in a colour that becomes the pixel, where one does;
// DrawText clips it to the rectangle. The glyphs are unsmoothed on every target: indexed
// targets never smooth them, and the others are given a copy of the font without smoothing.
bool DrawInPlace(Surface& image, const char* text, RECT rect, CFont& font, UINT flags, uint32_t pixel) {
  const COLORREF colour = image.PixelToColor(pixel);
  if (image.ColorToPixel(colour) != pixel) return false;
  CFont unsmoothed;
  if (!image.Indexed()) {
    LOGFONTA lf{};
    if (font.GetLogFont(&lf) == 0) return false;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    if (!unsmoothed.CreateFontIndirect(&lf)) return false;
  }
  HDC dc = uao::gdi::CreateSurfaceDC(&image);
  HGDIOBJ oldFont = SelectObject(dc, image.Indexed() ? font.GetSafeHandle() : unsmoothed.GetSafeHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  ::DrawTextA(dc, text, -1, &rect, flags);
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  return true;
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

  if (DrawInPlace(*surface_, text, *rect, *font, DrawTextFormat(format), *pixel)) return 1;

  // Where no colour gives the value (an indexed image whose table holds the value's colour
  // at a lower index too), the glyphs are rendered into a two-level scratch of the visible
  // part (index 1 is ink) and stored as the value.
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
  // 8-bit pixels are stored as their bytes.
  const int width = ink->Width();
  const bool bytes = surface_->Bpp() == 8;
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
        if (bytes) {
          out[at] = static_cast<uint8_t>(*pixel);
        } else {
          surface_->SetPixel(left + x, top + y, *pixel);
        }
      }
    }
  }
  return 1;
}
