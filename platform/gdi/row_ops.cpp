#include "platform/gdi/row_ops.h"

#include <algorithm>
#include <cstring>

namespace uao::gdi {
namespace {

// Whole 8-byte words through memcpy, which compilers turn into plain (often vector) moves
// without alignment or aliasing concerns.
uint64_t Load(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
void Store(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

void FillBytes(uint8_t* p, size_t n, const uint8_t* pattern) {
  for (; n >= 48; p += 48, n -= 48) std::memcpy(p, pattern, 48);
  // The tail is shorter than 48 bytes, so it never reads past the pattern: 100 bytes go as 48, 48
  // and 4.
  std::memcpy(p, pattern, n);
}

void XorPattern(uint8_t* p, size_t n, const uint8_t* pattern) {
  // The pattern is read once up front; stores through a byte pointer could alias it and force a
  // reload in every block.
  const uint64_t w0 = Load(pattern), w1 = Load(pattern + 8), w2 = Load(pattern + 16), w3 = Load(pattern + 24),
                 w4 = Load(pattern + 32), w5 = Load(pattern + 40);
  for (; n >= 48; p += 48, n -= 48) {
    Store(p, Load(p) ^ w0);
    Store(p + 8, Load(p + 8) ^ w1);
    Store(p + 16, Load(p + 16) ^ w2);
    Store(p + 24, Load(p + 24) ^ w3);
    Store(p + 32, Load(p + 32) ^ w4);
    Store(p + 40, Load(p + 40) ^ w5);
  }
  size_t i = 0;
  // At most 47 bytes are left, so the same index serves row and pattern without wrapping.
  for (; i + 8 <= n; i += 8) Store(p + i, Load(p + i) ^ Load(pattern + i));
  for (; i < n; ++i) p[i] ^= pattern[i];
}

// Below 8 bits a span covers whole bytes in its middle and parts of a byte at either end.
void PackedSpan(uint8_t* row, int bpp, int x0, int x1, uint32_t pixel, bool xor_mode) {
  const int per_byte = 8 / bpp;
  // The pixel is repeated across a byte: at 4 bits, 0xA times 0x11 gives 0xAA.
  const uint8_t fill = bpp == 1 ? ((pixel & 1) ? 0xFF : 0x00) : static_cast<uint8_t>((pixel & 0x0F) * 0x11);
  auto apply = [&](uint8_t& b, uint8_t mask) {
    b = xor_mode ? static_cast<uint8_t>(b ^ (fill & mask)) : static_cast<uint8_t>((b & ~mask) | (fill & mask));
  };
  // The bits of pixels [from, to) within one byte, the first pixel in the high bits.
  auto bits = [&](int from, int to) {
    // At 1 bit, pixels [2, 5) give shifts 6 and 3, so 0x3F without 0x07 leaves the mask 0x38.
    const int shift_hi = 8 - from * bpp, shift_lo = 8 - to * bpp;
    return static_cast<uint8_t>(((1u << shift_hi) - 1) & ~((1u << shift_lo) - 1));
  };
  const int first = x0 / per_byte, last = (x1 - 1) / per_byte;
  // A span inside one byte needs a single mask; the two end masks below would together reach
  // pixels outside it.
  if (first == last) {
    apply(row[first], bits(x0 % per_byte, (x1 - 1) % per_byte + 1));
    return;
  }
  apply(row[first], bits(x0 % per_byte, per_byte));
  if (xor_mode) {
    for (int i = first + 1; i < last; ++i) row[i] ^= fill;
  } else if (last > first + 1) {
    std::memset(row + first + 1, fill, static_cast<size_t>(last - first - 1));
  }
  // Taking the remainder of x1 - 1 and adding one makes a span ending on a byte boundary cover the
  // full last byte: at 1 bit, x1 = 16 gives 8, not 0.
  apply(row[last], bits(0, (x1 - 1) % per_byte + 1));
}

}  // namespace

RowPattern::RowPattern(int depth, uint32_t value) : bpp(depth), pixel(value), bytes{} {
  const size_t size = static_cast<size_t>(depth / 8);
  // Depths 1 and 4 leave the bytes zero, as packed spans work from the pixel value instead.
  if (size == 0) return;
  if (size == 1) {
    std::memset(bytes, static_cast<int>(value & 0xFF), sizeof bytes);
    return;
  }
  // Low byte first. The fourth byte is zero, so at 32 bits a fill clears the top byte while an XOR
  // leaves it as it was.
  const uint8_t one[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                          static_cast<uint8_t>(value >> 16), 0};
  for (size_t i = 0; i < sizeof bytes; i += size) std::memcpy(bytes + i, one, size);
}

void FillPixelRun(Surface& s, int y, int x0, int x1, const RowPattern& p) {
  // Empty and reversed spans must stop here, because a negative length would turn into a huge
  // size_t below.
  if (x0 >= x1) return;
  uint8_t* row = s.Row(y);
  switch (p.bpp) {
    case 8:
      std::memset(row + x0, static_cast<int>(p.pixel & 0xFF), static_cast<size_t>(x1 - x0));
      return;
    case 32:
      FillBytes(row + 4 * static_cast<size_t>(x0), 4 * static_cast<size_t>(x1 - x0), p.bytes);
      return;
    case 24:
      FillBytes(row + 3 * static_cast<size_t>(x0), 3 * static_cast<size_t>(x1 - x0), p.bytes);
      return;
    default:
      PackedSpan(row, p.bpp, x0, x1, p.pixel, false);
  }
}

void FillBlock(uint8_t* p, size_t n, const RowPattern& pattern) {
  // A grey at 24 bits is one byte value too, which memset writes fastest.
  const bool oneByte = pattern.bpp == 8 || (pattern.bpp == 24 && pattern.bytes[0] == pattern.bytes[1] &&
                                            pattern.bytes[1] == pattern.bytes[2]);
  if (oneByte) {
    std::memset(p, pattern.bytes[0], n);
    return;
  }
  // A run of patterns that stays in the first-level cache, copied along the block, lets the
  // library's copy write with its widest stores; shorter or longer runs measured slower.
  constexpr size_t kRun = size_t{48} * 1000;
  FillBytes(p, std::min(n, kRun), pattern.bytes);
  for (size_t done = kRun; done < n; done += kRun) std::memcpy(p + done, p, std::min(kRun, n - done));
}

void XorPixels(Surface& s, int y, int x0, int x1, const RowPattern& p) {
  if (x0 >= x1) return;
  uint8_t* row = s.Row(y);
  if (p.bpp >= 8) {
    const size_t size = static_cast<size_t>(p.bpp / 8);
    XorPattern(row + size * static_cast<size_t>(x0), size * static_cast<size_t>(x1 - x0), p.bytes);
    return;
  }
  PackedSpan(row, p.bpp, x0, x1, p.pixel, true);
}

// Four words at a time, which the compiler's block vectoriser turns into vector operations.
template <class Op>
void CombineBytes(uint8_t* d, const uint8_t* s, size_t n, Op op) {
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const uint64_t a0 = op(Load(d + i), Load(s + i)), a1 = op(Load(d + i + 8), Load(s + i + 8)),
                   a2 = op(Load(d + i + 16), Load(s + i + 16)), a3 = op(Load(d + i + 24), Load(s + i + 24));
    Store(d + i, a0);
    Store(d + i + 8, a1);
    Store(d + i + 16, a2);
    Store(d + i + 24, a3);
  }
  for (; i + 8 <= n; i += 8) Store(d + i, op(Load(d + i), Load(s + i)));
  // The operators passed in are bitwise, so widening a byte to 64 bits and cutting it back gives
  // the same result as the word path.
  for (; i < n; ++i) d[i] = static_cast<uint8_t>(op(d[i], s[i]));
}

void AndBytes(uint8_t* d, const uint8_t* s, size_t n) {
  CombineBytes(d, s, n, [](uint64_t a, uint64_t b) { return a & b; });
}

void OrBytes(uint8_t* d, const uint8_t* s, size_t n) {
  CombineBytes(d, s, n, [](uint64_t a, uint64_t b) { return a | b; });
}

void XorBytes(uint8_t* d, const uint8_t* s, size_t n) {
  CombineBytes(d, s, n, [](uint64_t a, uint64_t b) { return a ^ b; });
}

}  // namespace uao::gdi
