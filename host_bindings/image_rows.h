// Row kernels of the image operations: a row's grey levels or colours read straight from its
// bytes, and two-level rows packed from grey levels, so that conversions and combinations
// touch each pixel once instead of going through pixel values one at a time.
#pragma once

#include <array>
#include <cstdint>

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

// Copies n pixels of 1 bit from bit sx of one row to bit dx of another, keeping the other
// bits of the destination; the rows do not overlap.
void CopyBits(const uint8_t* from, int64_t sx, uint8_t* to, int64_t dx, int64_t n);

}  // namespace uao::image
