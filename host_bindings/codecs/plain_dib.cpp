/*
 * Brings blocks into the one layout the encoders handle. A block that already has it is read where
 * it lies; others are decoded into a new block, counted per thread. The helpers then examine
 * palette pictures through that common form.
 */
#include <algorithm>

#include "host_bindings/codecs/codec_internal.h"
#include "platform/win/pixel_limit.h"

namespace uao::codecs {

namespace {

thread_local uint64_t t_conversions = 0;

}  // namespace

bool ReadInPlace(const DibLayout& l) {
  return l.headerSize == sizeof(BITMAPINFOHEADER) && l.compression == BI_RGB && l.bitCount != 16 && !l.TopDown();
}

uint64_t ConversionCount() { return t_conversions; }

PlainDib::PlainDib(HGLOBAL dib) : lock_(std::make_unique<LockedDib>(dib)) {
  if (!ReadInPlace(lock_->layout)) {
    ++t_conversions;
    const DibLayout& l = lock_->layout;
    converted_ = DecodeBmpInfo(Bytes(lock_->bytes, l.TotalBytes()), l.pixelOffset, uao::win::PixelLimit());
    // The new lock is made before the old one goes. `l` refers into the old one and is dead from
    // here on.
    lock_ = std::make_unique<LockedDib>(converted_.Get());
  }
  bytes_ = lock_->bytes;
  layout_ = lock_->layout;
}

bool IsGreyRamp(const PlainDib& dib) {
  const DibLayout& l = dib.Layout();
  if (l.bitCount > 8 || l.colorCount != (1u << l.bitCount)) return false;
  const RGBQUAD* table = dib.Colors();
  for (uint32_t i = 0; i < l.colorCount; ++i) {
    // Spreads the indices over 0 to 255: steps of 17 at 4 bits, 0 and 255 at 1 bit.
    auto v = static_cast<uint8_t>(i * 255 / (l.colorCount - 1));
    if (table[i].rgbRed != v || table[i].rgbGreen != v || table[i].rgbBlue != v) return false;
  }
  return true;
}

uint32_t HighestIndex(const PlainDib& dib) {
  const DibLayout& l = dib.Layout();
  uint32_t highest = 0;
  const auto width = static_cast<uint32_t>(l.width);
  for (uint32_t y = 0; y < l.rows; ++y) {
    const uint8_t* row = dib.Row(y);
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t index = l.bitCount == 8   ? row[x]
                       : l.bitCount == 4 ? (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F
                                         : (row[x / 8] >> (7 - x % 8)) & 1;
      highest = std::max(highest, index);
    }
  }
  return highest;
}

}  // namespace uao::codecs
