// Row kernels: the inner loops of fills, inversions and same-format blits, working on the bytes
// of a row so that they run at memory speed rather than pixel by pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/gdi/surface.h"

namespace uao::gdi {

// One pixel value of a depth, repeated over 48 bytes: a whole number of pixels at 8, 24 and
// 32 bits, so a span of any length starts on the pattern's first byte.
struct RowPattern {
  RowPattern(int bpp, uint32_t pixel);
  int bpp;
  uint32_t pixel;
  alignas(8) uint8_t bytes[48];
};

// Pixels [x0, x1) of row y set to the pattern's pixel, or XORed with it; every depth.
void FillPixelRun(Surface& s, int y, int x0, int x1, const RowPattern& p);
// Short spans of whole bytes, as glyphs and strokes make them, are stored here directly.
inline void FillPixels(Surface& s, int y, int x0, int x1, const RowPattern& p) {
  if (x1 - x0 <= 8 && x0 < x1) {
    if (p.bpp == 32) {
      uint8_t* out = s.Row(y) + 4 * static_cast<size_t>(x0);
      for (int x = x0; x < x1; ++x, out += 4) std::memcpy(out, p.bytes, 4);
      return;
    }
    if (p.bpp == 8) {
      uint8_t* out = s.Row(y);
      for (int x = x0; x < x1; ++x) out[x] = p.bytes[0];
      return;
    }
  }
  FillPixelRun(s, y, x0, x1, p);
}
void XorPixels(Surface& s, int y, int x0, int x1, const RowPattern& p);
// n bytes from p set to the pattern's pixels, n a whole number of pixels; 8 bits and more.
void FillBlock(uint8_t* p, size_t n, const RowPattern& pattern);

// Byte-wise combinations of a source row into a destination row of the same format (at 8 bits
// and more, where byte-wise is pixel-wise). Source and destination do not overlap.
void AndBytes(uint8_t* d, const uint8_t* s, size_t n);
void OrBytes(uint8_t* d, const uint8_t* s, size_t n);
void XorBytes(uint8_t* d, const uint8_t* s, size_t n);

}  // namespace uao::gdi
