// BMP files of every header version (core 12, 40, 52, 56, 108, 124 bytes), 1 to 32 bits,
// run-length and bit-field data, stored either way up, into plain bottom-up DIBs.
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "host_bindings/codecs/codec_internal.h"
#include "host_bindings/codecs/error.h"

namespace uao::codecs {

namespace {

constexpr DWORD kBiAlphaBitfields = 6;

// Little-endian reads without a bounds check of their own: callers compare the size with the end
// of the field first.
uint16_t U16(Bytes b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t U32(Bytes b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// What ParseInfo has read and checked. The offsets count from the start of the bitmap header, not
// of the file.
struct BmpInfo {
  uint32_t headerSize = 0;
  int64_t width = 0;
  int64_t rows = 0;
  bool topDown = false;
  uint16_t bits = 0;
  uint32_t compression = BI_RGB;
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t colors = 0;
  size_t entryBytes = 4;  // 3 for the RGB triples of core headers
  size_t tableOffset = 0;
  size_t pixelsAt = 0;               // offset of the pixels from the start of the header
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
};

// A pixelOffset of 0 means none was given, and the pixels then follow the colour table directly.
BmpInfo ParseInfo(Bytes info, size_t pixelOffset) {
  if (info.size() < 4) Fail("file ends before the bitmap header");
  BmpInfo bi;
  bi.headerSize = U32(info, 0);
  uint32_t hs = bi.headerSize;
  if (hs != 12 && hs != 40 && hs != 52 && hs != 56 && hs != 108 && hs != 124) {
    Fail("bitmap header size " + std::to_string(hs) + " is not 12, 40, 52, 56, 108 or 124");
  }
  if (info.size() < hs) Fail("file ends inside the " + std::to_string(hs) + "-byte bitmap header");

  uint16_t planes;
  // Core headers hold unsigned 16-bit sizes and no compression field, so these pictures stay
  // bottom-up and BI_RGB by the defaults.
  if (hs == 12) {
    bi.width = U16(info, 4);
    bi.rows = U16(info, 6);
    planes = U16(info, 8);
    bi.bits = U16(info, 10);
    bi.entryBytes = 3;
  } else {
    bi.width = static_cast<int32_t>(U32(info, 4));
    auto height = static_cast<int32_t>(U32(info, 8));
    bi.topDown = height < 0;
    // Widened before the sign change, because -2147483648 has no positive counterpart in 32 bits.
    bi.rows = height < 0 ? -static_cast<int64_t>(height) : height;
    planes = U16(info, 12);
    bi.bits = U16(info, 14);
    bi.compression = U32(info, 16);
    bi.sizeImage = U32(info, 20);
    bi.xPelsPerMeter = static_cast<int32_t>(U32(info, 24));
    bi.yPelsPerMeter = static_cast<int32_t>(U32(info, 28));
    bi.colors = U32(info, 32);
  }
  if (bi.width <= 0) Fail("width " + std::to_string(bi.width) + " is not positive");
  if (bi.rows == 0) Fail("height is zero");
  if (planes != 1) Fail("planes is " + std::to_string(planes) + ", not 1");
  uint16_t bits = bi.bits;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    Fail("bit count " + std::to_string(bits) + " is not 1, 4, 8, 16, 24 or 32");
  }

  size_t tableOffset = hs;
  switch (bi.compression) {
    case BI_RGB:
      break;
    case BI_RLE8:
    case BI_RLE4:
      if (bits != (bi.compression == BI_RLE8 ? 8 : 4)) {
        Fail("run-length compression " + std::to_string(bi.compression) + " does not fit " + std::to_string(bits) +
             " bits per pixel");
      }
      if (bi.topDown) Fail("run-length data cannot be stored top-down");
      break;
    case BI_BITFIELDS:
    case kBiAlphaBitfields: {
      if (bits != 16 && bits != 32) Fail("bit fields need 16 or 32 bits per pixel, not " + std::to_string(bits));
      size_t maskCount = bi.compression == kBiAlphaBitfields ? 4 : 3;
      // After a 40-byte header the masks are extra data and push the colour table back, to 40 + 12
      // = 52 for three masks. Longer headers contain the masks, also from offset 40, so one loop
      // reads both layouts.
      if (hs == 40) {
        if (info.size() < 40 + maskCount * 4) Fail("file ends inside the bit masks");
        tableOffset += maskCount * 4;
      } else {
        // A 52-byte header ends after the blue mask. A fourth read there would take the bytes
        // behind the header for an alpha mask.
        maskCount = hs >= 56 ? 4 : 3;
      }
      for (size_t i = 0; i < maskCount; ++i) bi.masks[i] = U32(info, 40 + i * 4);
      CheckMasks({bi.masks[0], bi.masks[1], bi.masks[2]}, bits);
      break;
    }
    case 4:
    case 5:
      Fail("BMP files holding embedded JPEG or PNG data are not supported");
    default:
      Fail("compression " + std::to_string(bi.compression) + " is not BI_RGB, BI_RLE8, BI_RLE4 or BI_BITFIELDS");
  }

  uint64_t maxColors = bits <= 8 ? 1u << bits : 0;
  // A declared count of 0 stands for the full table, for example 16 entries at 4 bits.
  uint64_t colors = bits > 8 ? 0 : (bi.colors == 0 ? maxColors : bi.colors);
  if (bits <= 8 && bi.colors > maxColors) {
    Fail("colour table of " + std::to_string(bi.colors) + " entries exceeds the " + std::to_string(maxColors) +
         " colours of " + std::to_string(bits) + " bits");
  }
  // Core-header files often carry fewer triples than their depth allows; the pixel offset says how many.
  if (hs == 12 && pixelOffset != 0 && pixelOffset >= tableOffset) {
    colors = std::min<uint64_t>(colors, (pixelOffset - tableOffset) / 3);
    if (colors == 0) Fail("the colour table is empty");
  }
  // Colour tables of deeper pictures are only hints for palette devices; they are skipped.
  uint64_t tableBytes = bits > 8 ? uint64_t{bi.colors} * 4 : colors * bi.entryBytes;
  // Summed in 64 bits, so a huge declared colour count fails here instead of wrapping to a small
  // size.
  if (tableOffset + tableBytes > info.size()) Fail("file ends inside the colour table");
  if (pixelOffset != 0 && pixelOffset < tableOffset + tableBytes) {
    Fail("pixel offset lies inside the header or colour table");
  }
  // Replaces the declared count only now, since tableBytes above needed it for deeper pictures.
  // From here on it is the number of entries to copy, 0 above 8 bits.
  bi.colors = static_cast<uint32_t>(colors);
  bi.tableOffset = tableOffset;
  bi.pixelsAt = pixelOffset != 0 ? pixelOffset : static_cast<size_t>(tableOffset + tableBytes);
  // An offset equal to the size passes and leaves an empty pixel span; the decoders then report
  // the missing data.
  if (bi.pixelsAt > info.size()) Fail("pixel offset lies beyond the end of the file");
  return bi;
}

// Scales the channel under `mask` to eight bits, rounding to nearest.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
  // A zero mask would make max zero and the division below fail.
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  uint32_t max = mask >> shift;
  uint32_t value = (pixel & mask) >> shift;
  // With mask 0x7C00 max is 31, so a channel value of 16 gives (4080 + 15) / 31 = 132, and 31
  // gives 255.
  return static_cast<uint8_t>((value * 255 + max / 2) / max);
}

// Handles 8 and 4 bits only. At 4 bits the even pixel is the high half of the byte, so x = 5
// changes the low half of byte 2 and keeps its neighbour. The index must be below 16 there.
void PutPixel(uint8_t* row, uint16_t bits, int64_t x, uint8_t index) {
  if (bits == 8) {
    row[x] = index;
  } else {
    uint8_t& byte = row[x / 2];
    byte =
        (x % 2 == 0) ? static_cast<uint8_t>((byte & 0x0F) | (index << 4)) : static_cast<uint8_t>((byte & 0xF0) | index);
  }
}

// Run-length data: pairs (count, value), escapes 0-0 end of line, 0-1 end of bitmap, 0-2
// delta, 0-n absolute run padded to a word. Pixels outside the picture are dropped; skipped
// pixels keep index 0.
void DecodeRle(Bytes data, const BmpInfo& bi, uint8_t* out, size_t stride) {
  const bool rle8 = bi.compression == BI_RLE8;
  int64_t x = 0;
  int64_t y = 0;
  size_t i = 0;
  // The column advances even when the pixel is dropped, so a run past the right edge stays outside
  // until an end of line resets x.
  auto put = [&](uint8_t index) {
    if (x < bi.width && y < bi.rows) PutPixel(out + static_cast<size_t>(y) * stride, bi.bits, x, index);
    ++x;
  };
  // Reaching the top row's end is enough to finish; an end-of-bitmap mark after it is not
  // required.
  while (y < bi.rows) {
    if (i + 2 > data.size()) Fail("run-length data ends without an end-of-bitmap mark");
    uint8_t count = data[i];
    uint8_t value = data[i + 1];
    i += 2;
    if (count > 0) {
      // A 4-bit run alternates the two halves of its value: count 3 with 0x5A gives 5, 10, 5.
      for (int k = 0; k < count; ++k) put(rle8 ? value : (k % 2 == 0 ? value >> 4 : value & 0x0F));
      continue;
    }
    switch (value) {
      case 0:
        x = 0;
        ++y;
        break;
      case 1:
        return;
      case 2:
        if (i + 2 > data.size()) Fail("run-length data ends inside a delta");
        x += data[i];
        // This may move y past the last row, which ends the loop.
        y += data[i + 1];
        i += 2;
        break;
      default: {
        // Here value is a pixel count of at least 3. Five 4-bit pixels take 3 bytes, padded to 4,
        // and the padding must be present too.
        size_t bytes = rle8 ? value : (value + 1u) / 2;
        size_t padded = (bytes + 1) & ~size_t{1};
        if (i + padded > data.size()) Fail("run-length data ends inside an absolute run");
        for (int k = 0; k < value; ++k) {
          uint8_t b = data[i + (rle8 ? k : k / 2)];
          put(rle8 ? b : (k % 2 == 0 ? b >> 4 : b & 0x0F));
        }
        i += padded;
      }
    }
  }
}

void DecodeRows(Bytes data, const BmpInfo& bi, uint8_t* out, size_t outStride) {
  size_t stride = DibStride(static_cast<uint32_t>(bi.width), bi.bits);
  // The last row must be present with its padding, like the others.
  uint64_t needed = static_cast<uint64_t>(stride) * static_cast<uint64_t>(bi.rows);
  if (needed > data.size()) {
    Fail("pixel data is truncated: " + std::to_string(needed) + " bytes needed, " + std::to_string(data.size()) +
         " present");
  }
  uint32_t red = bi.masks[0], green = bi.masks[1], blue = bi.masks[2], alpha = bi.masks[3];
  // 16-bit pixels without masks of their own are read as five bits per channel.
  if (bi.compression == BI_RGB && bi.bits == 16) red = 0x7C00, green = 0x03E0, blue = 0x001F;
  // These masks match the byte order of a 32-bit DIB, so such rows need no conversion. With no
  // alpha mask the fourth byte is copied as it stands.
  const bool plain32 = red == 0xFF0000 && green == 0xFF00 && blue == 0xFF && (alpha == 0 || alpha == 0xFF000000);
  const bool copy = bi.bits != 16 && (bi.bits != 32 || bi.compression == BI_RGB || plain32);
  const auto width = static_cast<size_t>(bi.width);
  for (int64_t y = 0; y < bi.rows; ++y) {
    // Output rows run from the bottom up. For a top-down picture of 3 rows, output row 0 therefore
    // comes from stored row 2.
    const uint8_t* src = data.data() + static_cast<size_t>(bi.topDown ? bi.rows - 1 - y : y) * stride;
    uint8_t* dst = out + static_cast<size_t>(y) * outStride;
    if (copy) {
      std::memcpy(dst, src, std::min(stride, outStride));
      continue;
    }
    for (size_t x = 0; x < width; ++x) {
      uint32_t p =
          bi.bits == 16 ? static_cast<uint32_t>(src[2 * x] | (src[2 * x + 1] << 8)) : U32(Bytes(src + 4 * x, 4), 0);
      // 16-bit pixels widen to three bytes, while 32-bit ones keep four.
      uint8_t* d = dst + x * (bi.bits == 16 ? 3 : 4);
      d[0] = Channel(p, blue);
      d[1] = Channel(p, green);
      d[2] = Channel(p, red);
      if (bi.bits == 32) d[3] = Channel(p, alpha);
    }
  }
}

}  // namespace

// Takes the data from the bitmap header on, without a file header. The header is parsed and the
// size checked before the block is allocated and filled.
DibHandle DecodeBmpInfo(Bytes info, size_t pixelOffset, uint64_t maxPixels) {
  BmpInfo bi = ParseInfo(info, pixelOffset);
  // Must precede the casts to int32_t below: a stored height of -2147483648 gives 2147483648 rows,
  // one more than that type holds.
  CheckDimensions(bi.width, bi.rows, maxPixels);
  Bytes pixels = info.subspan(bi.pixelsAt);

  // 16-bit pictures come out as 24-bit ones; other depths are kept.
  const uint16_t outBits = bi.bits == 16 ? 24 : bi.bits;
  DibHandle dib = NewDib(static_cast<int32_t>(bi.width), static_cast<int32_t>(bi.rows), outBits,
                         bi.bits <= 8 ? bi.colors : 0, maxPixels);
  auto* block = static_cast<uint8_t*>(GlobalLock(dib.Get()));
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block);
  header->biXPelsPerMeter = bi.xPelsPerMeter;
  header->biYPelsPerMeter = bi.yPelsPerMeter;
  auto* table = reinterpret_cast<RGBQUAD*>(block + sizeof(BITMAPINFOHEADER));
  for (uint32_t c = 0; c < (bi.bits <= 8 ? bi.colors : 0); ++c) {
    const uint8_t* e = info.data() + bi.tableOffset + c * bi.entryBytes;
    // File entries are in blue, green, red order, as in RGBQUAD. The fourth byte, which core
    // triples lack, is set to 0.
    table[c] = RGBQUAD{e[0], e[1], e[2], 0};
  }
  // The pixels start behind as many entries as NewDib was asked for; the two counts must agree.
  uint8_t* out = block + sizeof(BITMAPINFOHEADER) + (bi.bits <= 8 ? size_t{bi.colors} * 4 : 0);
  size_t outStride = DibStride(static_cast<uint32_t>(bi.width), outBits);
  try {
    if (bi.compression == BI_RLE8 || bi.compression == BI_RLE4) {
      if (bi.sizeImage > pixels.size()) {
        Fail("run-length data is truncated: " + std::to_string(bi.sizeImage) + " bytes declared, " +
             std::to_string(pixels.size()) + " present");
      }
      // A declared size of 0 lets the decoder read up to the end of the data; otherwise bytes
      // after the declared size are ignored.
      DecodeRle(bi.sizeImage != 0 ? pixels.first(bi.sizeImage) : pixels, bi, out, outStride);
    } else {
      DecodeRows(pixels, bi, out, outStride);
    }
  } catch (...) {
    // The block was locked by hand, so the lock has to be released before the exception moves on.
    GlobalUnlock(dib.Get());
    throw;
  }
  GlobalUnlock(dib.Get());
  return dib;
}

DibHandle DecodeBmp(Bytes file, uint64_t maxPixels) {
  // Also makes the offset field at bytes 10 to 13 readable below.
  if (file.size() < sizeof(BITMAPFILEHEADER)) Fail("file of " + std::to_string(file.size()) + " bytes is no BMP file");
  if (file[0] != 'B' || file[1] != 'M') Fail("not a BMP file (no BM signature)");
  uint32_t offBits = U32(file, 10);
  if (offBits != 0 && offBits < sizeof(BITMAPFILEHEADER)) Fail("pixel offset lies inside the file header");
  // Rebases the offset from the file to the bitmap header: 54 becomes 40. Zero is passed on
  // unchanged because it means no offset was given.
  return DecodeBmpInfo(file.subspan(sizeof(BITMAPFILEHEADER)), offBits == 0 ? 0 : offBits - sizeof(BITMAPFILEHEADER),
                       maxPixels);
}

}  // namespace uao::codecs
