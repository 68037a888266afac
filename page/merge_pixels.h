// What the merges of burn.h share: a page image's pixels in place, the grey level and nearest
// table entry of a colour as the image object converts colours, and indices in rows of 1, 4
// or 8 bits.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "host_bindings/codecs/dib.h"
#include "host_bindings/image.h"
#include "platform/win/types.h"

namespace uao::page {

struct Pixels {
  uint8_t* bytes;
  codecs::DibLayout layout;
};

// An uncompressed image's block and layout; empty for other images.
std::optional<Pixels> PixelsOf(const Vemo& image);

inline uint32_t GreyLevel(RGBQUAD c) { return (77u * c.rgbRed + 150u * c.rgbGreen + 29u * c.rgbBlue + 128) >> 8; }

// The table entry a colour becomes, as the image object converts colours: by grey level in a
// grey table, else by least squared distance, the lowest index on ties.
class NearestEntry {
 public:
  NearestEntry(const RGBQUAD* table, uint32_t count, bool greyTable) : table_(table), count_(count), grey_(greyTable) {}
  uint32_t operator()(RGBQUAD c) const;

 private:
  const RGBQUAD* table_;
  uint32_t count_;
  bool grey_;
};

inline uint32_t ReadIndex(const uint8_t* row, uint32_t x, uint16_t bits) { return codecs::DibIndex(row, x, bits); }

inline void WriteIndex(uint8_t* row, uint32_t x, uint16_t bits, uint32_t index) {
  switch (bits) {
    case 1: {
      const auto bit = static_cast<uint8_t>(0x80u >> (x & 7));
      row[x >> 3] = static_cast<uint8_t>(index != 0 ? row[x >> 3] | bit : row[x >> 3] & ~bit);
      break;
    }
    case 4: {
      const int shift = (x & 1) != 0 ? 0 : 4;
      row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & ~(0xFu << shift)) | (index << shift));
      break;
    }
    default:
      row[x] = static_cast<uint8_t>(index);
  }
}

// Sets pixels [x, x + n) of a row of 1 bit to `on`.
void SetBits(uint8_t* row, uint32_t x, uint32_t n, bool on);

// The first position in [x, end) whose byte is not `value`; runs are compared eight bytes at a
// time, since the masks and drawings merged are mostly long runs of one value.
inline uint32_t RunEnd(const uint8_t* bytes, uint32_t x, uint32_t end, uint8_t value) {
  static_assert(std::endian::native == std::endian::little, "the first differing byte is the lowest");
  const uint64_t run = uint64_t{value} * 0x0101010101010101ull;
  for (; x + 8 <= end; x += 8) {
    uint64_t eight = 0;
    std::memcpy(&eight, bytes + x, 8);
    if (eight != run) return x + static_cast<uint32_t>(std::countr_zero(eight ^ run)) / 8;
  }
  while (x < end && bytes[x] == value) ++x;
  return x;
}

}  // namespace uao::page
