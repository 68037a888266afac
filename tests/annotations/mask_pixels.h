// Reading an image object's pixels, y counted from the top.
#pragma once

#include <gtest/gtest.h>

#include "host_bindings/image.h"

namespace uao::annotations::testing {

// The stored value of a pixel of a 1, 4 or 8-bit image (its colour-table index), or the
// colour of a 24-bit image's pixel as a COLORREF.
inline DWORD PixelValue(const Vemo& image, int x, int y) {
  const BITMAPINFO* bi = image.GetBI();
  const BITMAPINFOHEADER& h = bi->bmiHeader;
  const int bits = h.biBitCount;
  const DWORD colours = bits <= 8 ? (h.biClrUsed != 0 ? h.biClrUsed : 1u << bits) : 0;
  const auto* rows = reinterpret_cast<const BYTE*>(bi) + h.biSize + colours * sizeof(RGBQUAD);
  const size_t stride = (static_cast<size_t>(h.biWidth) * bits + 31) / 32 * 4;
  const BYTE* row = rows + static_cast<size_t>(h.biHeight - 1 - y) * stride;
  switch (bits) {
    case 1:
      return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
      return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
    case 8:
      return row[x];
    default: {
      const BYTE* p = row + static_cast<size_t>(x) * (bits / 8);
      return RGB(p[2], p[1], p[0]);
    }
  }
}

// Sets a pixel as PixelValue reads it: an index, or a COLORREF for 24 and 32 bits.
inline void SetPixelValue(Vemo& image, int x, int y, DWORD value) {
  BITMAPINFO* bi = image.GetBI();
  const BITMAPINFOHEADER& h = bi->bmiHeader;
  const int bits = h.biBitCount;
  const DWORD colours = bits <= 8 ? (h.biClrUsed != 0 ? h.biClrUsed : 1u << bits) : 0;
  auto* rows = reinterpret_cast<BYTE*>(bi) + h.biSize + colours * sizeof(RGBQUAD);
  const size_t stride = (static_cast<size_t>(h.biWidth) * bits + 31) / 32 * 4;
  BYTE* row = rows + static_cast<size_t>(h.biHeight - 1 - y) * stride;
  switch (bits) {
    case 1: {
      const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
      row[x / 8] = static_cast<BYTE>(value != 0 ? row[x / 8] | bit : row[x / 8] & ~bit);
      break;
    }
    case 4: {
      const int shift = x % 2 == 0 ? 4 : 0;
      row[x / 2] = static_cast<BYTE>((row[x / 2] & ~(0x0F << shift)) | ((value & 0x0F) << shift));
      break;
    }
    case 8:
      row[x] = static_cast<BYTE>(value);
      break;
    default: {
      BYTE* p = row + static_cast<size_t>(x) * (bits / 8);
      p[0] = GetBValue(value);
      p[1] = GetGValue(value);
      p[2] = GetRValue(value);
    }
  }
}

// The colour of a pixel, through the colour table when the image is indexed.
inline COLORREF ColourAt(const Vemo& image, int x, int y) {
  const DWORD value = PixelValue(image, x, y);
  if (image.GetBI()->bmiHeader.biBitCount > 8) return value;
  const RGBQUAD& entry = image.GetBI()->bmiColors[value];
  return RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
}

// The grey level of a pixel of an 8-bit grey mask.
inline int MaskLevel(const Vemo& mask, int x, int y) {
  EXPECT_EQ(mask.GetBI()->bmiHeader.biBitCount, 8);
  return static_cast<int>(PixelValue(mask, x, y));
}

}  // namespace uao::annotations::testing
