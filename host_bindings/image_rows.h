// Row kernels of the image operations: a row's grey levels or colours read straight from its
// bytes, and two-level rows packed from grey levels, so that conversions and combinations
// touch each pixel once instead of going through pixel values one at a time.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/gdi/surface.h"

namespace uao::image {

// The grey levels of a surface's pixels by the rule of Luminance.
class GreyRows {
 public:
  explicit GreyRows(const gdi::Surface& surface);
  // Levels of the n pixels of row y from x, one byte each.
  void Read(int y, int x, int n, uint8_t* out) const;

 private:
  const gdi::Surface& surface_;
  std::array<uint8_t, 256> byIndex_{};
};

// The colours of a surface's pixels as blue, green and red bytes, as 24-bit rows hold them.
class ColourRows {
 public:
  explicit ColourRows(const gdi::Surface& surface);
  // Colours of the n pixels of row y from x, three bytes each.
  void Read(int y, int x, int n, uint8_t* out) const;

 private:
  const gdi::Surface& surface_;
  std::array<std::array<uint8_t, 3>, 256> byIndex_{};
};

// Sets pixels [x, x + n) of a two-level row to `high` where the level is at least threshold
// and to the other value elsewhere, keeping the row's other bits.
void PackTwoLevel(const uint8_t* levels, int n, uint32_t threshold, bool high, uint8_t* row, int x);

// The level of blue, green and red bytes, as Luminance gives it for their colour.
inline uint8_t LevelOf(const uint8_t* bgr) {
  return static_cast<uint8_t>((77u * bgr[2] + 150u * bgr[1] + 29u * bgr[0] + 128u) >> 8);
}

// Whether the eight pixels of kStep bytes from p are of one colour: their bytes from the
// second pixel on equal those one pixel before, compared eight at a time. Documents and stamps
// hold wide areas of one colour, whose pixels can then be taken eight at a time.
template <size_t kStep>
bool EightOfOneColour(const uint8_t* p) {
  uint64_t here = 0, before = 0;
  if constexpr (kStep == 1) {
    std::memcpy(&here, p, 8);
    return here == (here & 0xFF) * 0x0101010101010101ull;
  }
  // The last comparison ends with the eighth pixel and may overlap the one before.
  for (size_t b = kStep; b < 8 * kStep; b += 8) {
    const size_t at = std::min(b, 8 * kStep - 8);
    std::memcpy(&here, p + at, 8);
    std::memcpy(&before, p + at - kStep, 8);
    if (here != before) return false;
  }
  return true;
}

// Copies n pixels of 1 bit from bit sx of one row to bit dx of another, keeping the other
// bits of the destination; the rows do not overlap.
void CopyBits(const uint8_t* from, int64_t sx, uint8_t* to, int64_t dx, int64_t n);

}  // namespace uao::image
