/*
 * Gives merges an image's pixels in place, finds the table entry for a colour by a linear search,
 * and fills runs in one-bit rows by whole bytes.
 */
#include "page/merge_pixels.h"

#include <cstdlib>

namespace uao::page {

std::optional<Pixels> PixelsOf(const Vemo& image) {
  if (image.GetHandle() == nullptr) return std::nullopt;
  const auto layout = codecs::ValidateDib(image.GetHandle());
  if (!layout || layout->compression != BI_RGB) return std::nullopt;
  // The image keeps its block locked, and GetBI points at its start.
  return Pixels{reinterpret_cast<uint8_t*>(image.GetBI()), *layout};
}

uint32_t NearestEntry::operator()(RGBQUAD c) const {
  uint32_t best = 0;
  int64_t bestDistance = INT64_MAX;
  const int g = static_cast<int>(GreyLevel(c));
  for (uint32_t i = 0; i < count_; ++i) {
    const RGBQUAD& e = table_[i];
    int64_t d = 0;
    // A grey entry's red channel stands for its level. With no entries the loop never runs and the
    // result is 0, which is then no valid index.
    if (grey_) {
      d = std::abs(static_cast<int>(e.rgbRed) - g);
    } else {
      const int dr = e.rgbRed - c.rgbRed, dg = e.rgbGreen - c.rgbGreen, db = e.rgbBlue - c.rgbBlue;
      d = int64_t{dr} * dr + int64_t{dg} * dg + int64_t{db} * db;
    }
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return best;
}

void SetBits(uint8_t* row, uint32_t x, uint32_t n, bool on) {
  const uint32_t end = x + n;
  auto setByte = [row, on](uint32_t at, uint8_t bits) {
    row[at] = static_cast<uint8_t>(on ? row[at] | bits : row[at] & ~bits);
  };
  // Must precede the line below: with n 0, end - 1 would name the pixel before x, or wrap at x 0.
  if (n == 0) return;
  const uint32_t first = x >> 3, last = (end - 1) >> 3;
  // For x 3 and n 7, head is 0x1F (pixels 3 to 7) and tail 0xC0 (pixels 8 and 9).
  const auto head = static_cast<uint8_t>(0xFFu >> (x & 7));
  const auto tail = static_cast<uint8_t>(0xFFu << (7 - ((end - 1) & 7)));
  if (first == last) {
    setByte(first, static_cast<uint8_t>(head & tail));
    return;
  }
  setByte(first, head);
  if (last > first + 1) std::memset(row + first + 1, on ? 0xFF : 0x00, last - first - 1);
  setByte(last, tail);
}

}  // namespace uao::page
