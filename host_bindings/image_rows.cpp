#include "host_bindings/image_rows.h"

#include <algorithm>
#include <cstring>

#include "host_bindings/image_internal.h"

using uao::gdi::Surface;

namespace uao::image {
namespace {

// The palette index of pixel x of an indexed row.
uint32_t IndexAt(const uint8_t* row, int bpp, int x) {
  switch (bpp) {
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4:
      return (x & 1) != 0 ? row[x >> 1] & 0x0Fu : row[x >> 1] >> 4;
    default:
      return row[x];
  }
}

// The bits of eight levels that are at least the threshold (at most 255), the first level in
// the highest bit. Each byte is compared without a borrow into the next: with its high bit
// set first, its low seven bits reach the threshold (or what is left of it above 128) exactly
// when the high bit stays set after the subtraction.
uint8_t AtLeast(const uint8_t* levels, uint32_t threshold) {
  constexpr uint64_t kHigh = 0x8080808080808080ull, kOnes = 0x0101010101010101ull;
  uint64_t w = 0;
  std::memcpy(&w, levels, 8);
  const uint64_t low = threshold <= 128 ? threshold : threshold - 128;
  const uint64_t lowReached = (w | kHigh) - low * kOnes;
  const uint64_t reached = (threshold <= 128 ? lowReached | w : lowReached & w) & kHigh;
  // Byte k's bit moves to bit 63 - k, and no two products meet.
  return static_cast<uint8_t>(((reached >> 7) * 0x8040201008040201ull) >> 56);
}

}  // namespace

GreyRows::GreyRows(const Surface& surface) : surface_(surface) {
  if (!surface.Indexed()) return;
  for (size_t i = 0; i < surface.Colors().size(); ++i)
    byIndex_[i] = static_cast<uint8_t>(Luminance(surface.PixelToColor(static_cast<uint32_t>(i))));
}

void GreyRows::Read(int y, int x, int n, uint8_t* out) const {
  const uint8_t* row = surface_.Row(y);
  const int bpp = surface_.Bpp();
  if (bpp >= 24) {
    const size_t step = static_cast<size_t>(bpp / 8);
    const uint8_t* p = row + static_cast<size_t>(x) * step;
    for (int i = 0; i < n; ++i, p += step) out[i] = LevelOf(p);
    return;
  }
  if (bpp == 8) {
    for (int i = 0; i < n; ++i) out[i] = byIndex_[row[x + i]];
    return;
  }
  for (int i = 0; i < n; ++i) out[i] = byIndex_[IndexAt(row, bpp, x + i)];
}

ColourRows::ColourRows(const Surface& surface) : surface_(surface) {
  if (!surface.Indexed()) return;
  for (size_t i = 0; i < surface.Colors().size(); ++i) {
    const RGBQUAD& q = surface.Colors()[i];
    byIndex_[i] = {q.rgbBlue, q.rgbGreen, q.rgbRed};
  }
}

void ColourRows::Read(int y, int x, int n, uint8_t* out) const {
  const uint8_t* row = surface_.Row(y);
  const int bpp = surface_.Bpp();
  if (bpp == 24) {
    std::memcpy(out, row + size_t{3} * static_cast<size_t>(x), size_t{3} * static_cast<size_t>(n));
    return;
  }
  if (bpp == 32) {
    const uint8_t* p = row + size_t{4} * static_cast<size_t>(x);
    for (int i = 0; i < n; ++i, p += 4, out += 3) std::memcpy(out, p, 3);
    return;
  }
  for (int i = 0; i < n; ++i, out += 3) std::memcpy(out, byIndex_[IndexAt(row, bpp, x + i)].data(), 3);
}

void PackTwoLevel(const uint8_t* levels, int n, uint32_t threshold, bool high, uint8_t* row, int x) {
  const uint8_t flip = high ? 0x00 : 0xFF;
  int i = 0;
  // The pixels before the first whole byte, then whole bytes, then the pixels after the last.
  auto setBit = [&](int at, bool on) {
    const auto bit = static_cast<uint8_t>(0x80 >> (at & 7));
    uint8_t& b = row[at >> 3];
    b = on != (flip != 0) ? static_cast<uint8_t>(b | bit) : static_cast<uint8_t>(b & ~bit);
  };
  for (; i < n && ((x + i) & 7) != 0; ++i) setBit(x + i, levels[i] >= threshold);
  if (threshold <= 255) {
    for (; i + 8 <= n; i += 8) row[(x + i) >> 3] = static_cast<uint8_t>(AtLeast(levels + i, threshold) ^ flip);
  }
  for (; i + 8 <= n; i += 8) row[(x + i) >> 3] = flip;
  for (; i < n; ++i) setBit(x + i, levels[i] >= threshold);
}

void CopyBits(const uint8_t* from, int64_t sx, uint8_t* to, int64_t dx, int64_t n) {
  if (n <= 0) return;
  // The source bit that lands on each destination bit, read a byte at a time.
  auto sourceByte = [&](int64_t bit) {
    // The eight source bits from `bit`, reading the following byte only when they reach it.
    const uint8_t* p = from + (bit >> 3);
    const int shift = static_cast<int>(bit & 7);
    if (shift == 0) return p[0];
    const int64_t lastBit = sx + n - 1;
    const uint32_t next = (bit >> 3) + 1 <= (lastBit >> 3) ? p[1] : 0u;
    return static_cast<uint8_t>((static_cast<uint32_t>(p[0]) << shift) | (next >> (8 - shift)));
  };
  int64_t i = 0;
  while (i < n) {
    const int64_t d = dx + i;
    const int offset = static_cast<int>(d & 7);
    const int64_t take = std::min<int64_t>(8 - offset, n - i);
    const auto mask = static_cast<uint8_t>((0xFFu >> offset) & ~(0xFFu >> (offset + take)));
    const auto bits = static_cast<uint8_t>(sourceByte(sx + i) >> offset);
    uint8_t& b = to[d >> 3];
    b = static_cast<uint8_t>((b & ~mask) | (bits & mask));
    i += take;
  }
}

}  // namespace uao::image
