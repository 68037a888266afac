// Packed device-independent bitmaps: a BITMAPINFOHEADER, its bit masks and colour table and the
// pixel rows in one global memory block. ValidateDib is the gate every block passes before its
// bytes are trusted: all sizes are checked against the block and against the caps below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/types.h"

namespace uao::codecs {

// The cap that keeps a hostile header from asking for more memory than any page needs; the
// pixel count is capped by the process-wide pixel limit (platform/win/pixel_limit.h).
constexpr int32_t kMaxDibSide = 65535;

struct DibLayout {
  uint32_t headerSize;
  int32_t width;
  int32_t height;  // negative when the rows are stored top-down
  uint32_t rows;   // |height|
  uint16_t bitCount;
  uint32_t compression;
  uint32_t colorCount;  // entries in the colour table
  size_t maskBytes;     // the three DWORD masks after a 40-byte header of a BI_BITFIELDS block
  size_t tableBytes;
  size_t stride;  // bytes of one row as drawn, padded to four bytes
  size_t pixelOffset;
  size_t pixelBytes;  // stride * rows, or biSizeImage of run-length data

  bool TopDown() const { return height < 0; }
  size_t TotalBytes() const { return pixelOffset + pixelBytes; }
};

// Bytes of one row of `width` pixels at `bitCount` bits, padded to a DWORD.
constexpr size_t DibStride(uint32_t width, uint32_t bitCount) {
  return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
}

std::optional<DibLayout> ValidateDib(const void* block, size_t size, std::string* why = nullptr);
// Locks the global memory block for the check; a null or empty handle is invalid.
std::optional<DibLayout> ValidateDib(HGLOBAL dib, std::string* why = nullptr);

// Whether a new block's pixels are zeroed, or left unwritten for a caller that writes every
// byte of them itself (rows and their padding) and so need not pay for zeroing them first.
enum class DibPixels { kZeroed, kUnwritten };

// A new bottom-up BI_RGB block in GMEM_MOVEABLE memory: header filled, colour table of
// `colors` entries zeroed and the pixels as `pixels` says. Null (with the reason) when the
// size breaks a cap or memory is exhausted.
HGLOBAL AllocateDib(int32_t width, int32_t height, uint16_t bitCount, uint32_t colors, std::string* why = nullptr,
                    DibPixels pixels = DibPixels::kZeroed);

// The colour masks of a 16- or 32-bit block: those stored for BI_BITFIELDS, else the
// defaults of BI_RGB (5-5-5 and 8-8-8). Red, green, blue.
struct DibMasks {
  uint32_t red;
  uint32_t green;
  uint32_t blue;
};
DibMasks MasksOf(const uint8_t* block, const DibLayout& layout);

// The colour table and pixel rows of a validated, uncompressed block; `y` counts from the top
// of the picture whichever way the rows are stored.
inline RGBQUAD* DibColors(uint8_t* block, const DibLayout& layout) {
  return reinterpret_cast<RGBQUAD*>(block + layout.headerSize + layout.maskBytes);
}
inline const RGBQUAD* DibColors(const uint8_t* block, const DibLayout& layout) {
  return reinterpret_cast<const RGBQUAD*>(block + layout.headerSize + layout.maskBytes);
}
inline uint8_t* DibRow(uint8_t* block, const DibLayout& layout, uint32_t y) {
  uint32_t stored = layout.TopDown() ? y : layout.rows - 1 - y;
  return block + layout.pixelOffset + stored * layout.stride;
}
inline const uint8_t* DibRow(const uint8_t* block, const DibLayout& layout, uint32_t y) {
  uint32_t stored = layout.TopDown() ? y : layout.rows - 1 - y;
  return block + layout.pixelOffset + stored * layout.stride;
}

// The colour-table index of pixel x in a row of 1, 4 or 8 bits, the leftmost pixel in the
// highest bits.
inline uint32_t DibIndex(const uint8_t* row, uint32_t x, uint32_t bitCount) {
  switch (bitCount) {
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4:
      return (row[x >> 1] >> ((x & 1) != 0 ? 0 : 4)) & 0xFu;
    default:
      return row[x];
  }
}

}  // namespace uao::codecs
