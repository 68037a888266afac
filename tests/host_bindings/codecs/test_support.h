// Helpers of the codec tests: hand-built BMP files, pixel dumps and block ownership.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host_bindings/codecs/dib.h"
#include "platform/win/global_memory.h"

namespace uao::codecs::testing {

using ByteString = std::vector<uint8_t>;

// Appends the low 16 bits in little-endian order and drops the rest, so callers may pass wider
// values.
inline void Put16(ByteString& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first. A height of -2 cast to unsigned is 0xFFFFFFFE and is stored as FE FF FF FF.
inline void Put32(ByteString& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// Tests fill this by position, as in {40, 1, 1, 16, BI_BITFIELDS, 0, masks, table, pixels}, so a
// new field belongs at the end.
struct BmpLayout {
  uint32_t headerSize = 40;
  int32_t width = 1;
  // Negative for top-down rows.
  int32_t height = 1;
  uint16_t bits = 24;
  uint32_t compression = BI_RGB;
  // Written as given and not derived from the table, so a test can make the two disagree.
  uint32_t colorsUsed = 0;
  ByteString masks;  // inside a v2+ header, or after a 40-byte one
  ByteString table;  // BGR0 quads, or BGR triples for a core header
  // Rows in stored order with their padding, or run-length data.
  ByteString pixels;
};

// The info block (header, masks, table) followed by the pixels, as in a packed DIB.
inline ByteString PackedDib(const BmpLayout& s) {
  ByteString b;
  Put32(b, s.headerSize);
  // A core header has 16-bit sides and no compression, size, resolution or colour count, so those
  // fields and the masks are left out.
  if (s.headerSize == 12) {
    Put16(b, static_cast<uint32_t>(s.width));
    Put16(b, static_cast<uint32_t>(s.height));
    Put16(b, 1);
    Put16(b, s.bits);
  } else {
    Put32(b, static_cast<uint32_t>(s.width));
    Put32(b, static_cast<uint32_t>(s.height));
    Put16(b, 1);
    Put16(b, s.bits);
    Put32(b, s.compression);
    // biSizeImage is the number of pixel bytes given.
    Put32(b, static_cast<uint32_t>(s.pixels.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, s.colorsUsed);
    Put32(b, 0);
    ByteString rest = s.masks;
    if (s.headerSize > 40) {
      // Longer headers have their masks at offset 40. Zeros fill the remainder: a 124-byte header
      // gets 84 bytes here, the first 12 of them masks when they are given.
      rest.resize(s.headerSize - 40, 0);
      b.insert(b.end(), rest.begin(), rest.end());
    } else {
      b.insert(b.end(), s.masks.begin(), s.masks.end());
    }
  }
  b.insert(b.end(), s.table.begin(), s.table.end());
  b.insert(b.end(), s.pixels.begin(), s.pixels.end());
  return b;
}

inline ByteString BmpFile(const BmpLayout& s) {
  ByteString dib = PackedDib(s);
  ByteString f = {'B', 'M'};
  Put32(f, static_cast<uint32_t>(14 + dib.size()));
  Put32(f, 0);
  // Pixel offset: everything before the pixels plus the 14-byte file header. A 56-byte block with
  // 8 pixel bytes gives 14 + 56 - 8 = 62.
  Put32(f, static_cast<uint32_t>(14 + dib.size() - s.pixels.size()));
  f.insert(f.end(), dib.begin(), dib.end());
  return f;
}

// Frees a block at the end of a test.
class Owned {
 public:
  explicit Owned(HGLOBAL h = nullptr) : h_(h) {}
  ~Owned() {
    if (h_ != nullptr) GlobalFree(h_);
  }
  // A copy would free the same block twice.
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  // Lends the handle; the block is still freed here, so callers must not free it.
  HGLOBAL Get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HGLOBAL h_;
};

// Copies the first 40 bytes, also from a longer header. The handle must be valid and the block at
// least that long.
inline BITMAPINFOHEADER HeaderOf(HGLOBAL dib) {
  BITMAPINFOHEADER h;
  std::memcpy(&h, GlobalLock(dib), sizeof h);
  GlobalUnlock(dib);
  return h;
}

// Every pixel of a plain block as a COLORREF, rows from the top.
inline std::vector<std::vector<COLORREF>> Pixels(HGLOBAL dib) {
  std::vector<std::vector<COLORREF>> rows;
  auto* block = static_cast<uint8_t*>(GlobalLock(dib));
  auto layout = ValidateDib(block, GlobalSize(dib));
  // A block that fails validation gives an empty result.
  if (layout) {
    const RGBQUAD* table = DibColors(block, *layout);
    for (uint32_t y = 0; y < layout->rows; ++y) {
      const uint8_t* row = DibRow(block, *layout, y);
      std::vector<COLORREF> out;
      for (int32_t x = 0; x < layout->width; ++x) {
        uint32_t index = 0;
        switch (layout->bitCount) {
          case 1:
            // The leftmost pixel is the highest bit: 0xA0 gives 1, 0, 1.
            index = (row[x / 8] >> (7 - x % 8)) & 1;
            break;
          case 4:
            // Even columns sit in the high half of the byte: 0x01 gives 0, then 1.
            index = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
            break;
          case 8:
            index = row[x];
            break;
          default: {
            const uint8_t* p = row + static_cast<size_t>(x) * (layout->bitCount / 8);
            out.push_back(RGB(p[2], p[1], p[0]));
            // Goes on to the next pixel, past the table lookup below, because 24- and 32-bit
            // pixels hold their colour themselves as blue, green, red.
            continue;
          }
        }
        const RGBQUAD& q = table[index];
        out.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
      }
      rows.push_back(out);
    }
  }
  GlobalUnlock(dib);
  return rows;
}

inline ByteString ReadInput(const std::string& name) {
  // Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty result and
  // no error.
  std::ifstream in(std::string(UAO_SOURCE_DIR) + "/tests/host_bindings/codecs/inputs/" + name, std::ios::binary);
  return ByteString((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A COLORREF has red in its lowest byte, so kRed is 0x0000FF and kBlue 0xFF0000, the reverse of
// the byte order in DIB pixels.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

}  // namespace uao::codecs::testing
