/*
 * Checks that a memory block holds a well-formed packed DIB, and allocates new ones. CheckDib
 * turns the header into a DibLayout of sizes and offsets; ValidateDib wraps it for raw bytes and,
 * through LockedDib, for handles. NewDib builds a block under a pixel cap its caller picks, while
 * CheckDib and AllocateDib take theirs from PixelLimit. Inside, a refusal travels as a CodecError,
 * which ValidateDib and AllocateDib turn into an empty result and a reason.
 */
#include "host_bindings/codecs/dib.h"

#include <bit>
#include <cstring>

#include "host_bindings/codecs/codec_internal.h"
#include "host_bindings/codecs/error.h"
#include "platform/win/global_memory.h"
#include "platform/win/pixel_limit.h"

namespace uao::codecs {

namespace {

// Assembles the value low byte first, so the pointer needs no alignment. The top byte is widened
// before its shift because 0x80 and above would not fit a signed int.
uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// The mask must not be zero: countr_zero would give 32, and shifting by that is undefined.
bool IsContiguous(uint32_t mask) {
  uint32_t shifted = mask >> std::countr_zero(mask);
  // A run of ones plus one shares no bit with the run: 0x03E0 shifts down to 0x1F, and 0x1F & 0x20
  // is 0. A gap, as in 0x05, leaves 0x05 & 0x06 = 0x04.
  return (shifted & (shifted + 1)) == 0;
}

}  // namespace

void CheckMasks(const DibMasks& m, uint16_t bitCount) {
  // Computed in 64 bits because bitCount may be 32, a shift a 32-bit value cannot take.
  uint64_t limit = (uint64_t{1} << bitCount) - 1;
  for (uint32_t mask : {m.red, m.green, m.blue}) {
    if (mask == 0 || !IsContiguous(mask) || mask > limit) {
      Fail("bit masks must be non-zero runs of bits within " + std::to_string(bitCount) + " bits");
    }
  }
  if ((m.red & m.green) != 0 || (m.red & m.blue) != 0 || (m.green & m.blue) != 0) Fail("bit masks overlap");
}

// Callers refuse zero and negative sizes first; a negative side would pass the side cap and turn
// huge in the unsigned product.
void CheckDimensions(int64_t width, int64_t rows, uint64_t maxPixels) {
  if (width > kMaxDibSide || rows > kMaxDibSide) {
    Fail(std::to_string(width) + " x " + std::to_string(rows) + " exceeds the cap of 65535 pixels a side");
  }
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(rows) > maxPixels) {
    Fail(std::to_string(width) + " x " + std::to_string(rows) + " exceeds the cap of " + std::to_string(maxPixels) +
         " pixels");
  }
}

// The order of checks matters: four bytes must exist before the header size is read, and the whole
// header before it is copied. Later arithmetic relies on the size and depth checks.
DibLayout CheckDib(const uint8_t* block, size_t size) {
  if (block == nullptr || size < 4) Fail("block of " + std::to_string(size) + " bytes has no header");
  BITMAPINFOHEADER h;
  uint32_t headerSize = ReadU32(block);
  if (headerSize == 12) Fail("12-byte core headers are not used in packed DIBs");
  if (headerSize != 40 && headerSize != 108 && headerSize != 124) {
    Fail("header size " + std::to_string(headerSize) + " is not 40, 108 or 124");
  }
  if (size < headerSize) {
    Fail("header of " + std::to_string(headerSize) + " bytes does not fit in " + std::to_string(size) + " bytes");
  }
  std::memcpy(&h, block, sizeof h);

  if (h.biWidth <= 0) Fail("width " + std::to_string(h.biWidth) + " is not positive");
  if (h.biHeight == 0) Fail("height is zero");
  // Negative height marks a top-down picture. Widening before negating keeps the lowest 32-bit
  // value from overflowing.
  int64_t rows = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
  CheckDimensions(h.biWidth, rows, uao::win::PixelLimit());
  if (h.biPlanes != 1) Fail("planes is " + std::to_string(h.biPlanes) + ", not 1");
  uint16_t bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    Fail("bit count " + std::to_string(bits) + " is not 1, 4, 8, 16, 24 or 32");
  }

  DibLayout layout{};
  layout.headerSize = headerSize;
  layout.width = h.biWidth;
  layout.height = h.biHeight;
  layout.rows = static_cast<uint32_t>(rows);
  layout.bitCount = bits;
  layout.compression = h.biCompression;
  layout.stride = DibStride(static_cast<uint32_t>(h.biWidth), bits);

  switch (h.biCompression) {
    case BI_RGB:
      break;
    case BI_RLE8:
    case BI_RLE4: {
      uint16_t needed = h.biCompression == BI_RLE8 ? 8 : 4;
      if (bits != needed) {
        Fail("run-length compression " + std::to_string(h.biCompression) + " needs " + std::to_string(needed) +
             " bits per pixel, not " + std::to_string(bits));
      }
      if (h.biHeight < 0) Fail("run-length data cannot be stored top-down");
      // The length of run-length data does not follow from width and height, so the header has to
      // state it.
      if (h.biSizeImage == 0) Fail("run-length data needs its size in biSizeImage");
      break;
    }
    case BI_BITFIELDS:
      if (bits != 16 && bits != 32) Fail("BI_BITFIELDS needs 16 or 32 bits per pixel, not " + std::to_string(bits));
      // With a 40-byte header the three masks follow it and push the table back by 12 bytes.
      // Longer headers hold them inside, at the same offset 40.
      if (headerSize == 40) layout.maskBytes = 12;
      break;
    default:
      Fail("compression " + std::to_string(h.biCompression) + " is not BI_RGB, BI_RLE8, BI_RLE4 or BI_BITFIELDS");
  }

  uint64_t maxColors = bits <= 8 ? (uint64_t{1} << bits) : (uint64_t{1} << 32) - 1;
  // Zero means a full table up to 8 bits and no table above. A 4-bit block with a 40-byte header
  // and biClrUsed 0 has 16 entries, so its pixels start at 40 + 64 = 104.
  uint64_t colors = h.biClrUsed == 0 && bits <= 8 ? maxColors : h.biClrUsed;
  if (colors > maxColors) {
    Fail("colour table of " + std::to_string(colors) + " entries exceeds the " + std::to_string(maxColors) +
         " colours of " + std::to_string(bits) + " bits");
  }
  layout.colorCount = static_cast<uint32_t>(colors);
  layout.tableBytes = static_cast<size_t>(colors * 4);

  // Summed in 64 bits, so a huge biClrUsed cannot wrap round and slip past the size check below.
  uint64_t pixelOffset = uint64_t{headerSize} + layout.maskBytes + colors * 4;
  uint64_t pixelBytes = layout.compression == BI_RLE8 || layout.compression == BI_RLE4
                            ? uint64_t{h.biSizeImage}
                            : static_cast<uint64_t>(layout.stride) * layout.rows;
  if (pixelOffset + pixelBytes > size) {
    Fail("header, table and pixels need " + std::to_string(pixelOffset + pixelBytes) + " bytes, the block has " +
         std::to_string(size));
  }
  layout.pixelOffset = static_cast<size_t>(pixelOffset);
  layout.pixelBytes = static_cast<size_t>(pixelBytes);
  // Must come after the size check, which proves that the 12 mask bytes lie within the block.
  if (layout.compression == BI_BITFIELDS) CheckMasks(MasksOf(block, layout), bits);
  return layout;
}

std::optional<DibLayout> ValidateDib(const void* block, size_t size, std::string* why) {
  try {
    return CheckDib(static_cast<const uint8_t*>(block), size);
  } catch (const CodecError& e) {
    if (why != nullptr) *why = e.what();
    return std::nullopt;
  }
}

// The layout is copied out before the lock ends; it holds offsets, not pointers into the block.
std::optional<DibLayout> ValidateDib(HGLOBAL dib, std::string* why) {
  try {
    LockedDib locked(dib);
    return locked.layout;
  } catch (const CodecError& e) {
    if (why != nullptr) *why = e.what();
    return std::nullopt;
  }
}

// Expects a layout CheckDib has accepted, or one whose mask bytes are known to be present. Without
// stored masks, 16 bits means five bits per channel, and other depths get eight.
DibMasks MasksOf(const uint8_t* block, const DibLayout& layout) {
  if (layout.compression == BI_BITFIELDS) {
    const uint8_t* m = block + 40;
    return {ReadU32(m), ReadU32(m + 4), ReadU32(m + 8)};
  }
  if (layout.bitCount == 16) return {0x7C00, 0x03E0, 0x001F};
  return {0xFF0000, 0xFF00, 0xFF};
}

DibHandle NewDib(int32_t width, int32_t height, uint16_t bitCount, uint32_t colors, uint64_t maxPixels,
                 DibPixels pixels) {
  if (width <= 0 || height <= 0) {
    Fail("picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is empty");
  }
  CheckDimensions(width, height, maxPixels);
  if (bitCount <= 8 && (colors == 0 || colors > (1u << bitCount))) {
    Fail(std::to_string(bitCount) + "-bit picture with a colour table of " + std::to_string(colors) + " entries");
  }
  size_t stride = DibStride(static_cast<uint32_t>(width), bitCount);
  size_t pixelBytes = stride * static_cast<size_t>(height);
  size_t total = sizeof(BITMAPINFOHEADER) + size_t{colors} * sizeof(RGBQUAD) + pixelBytes;
  const bool zeroed = pixels == DibPixels::kZeroed;
  DibHandle dib(GlobalAlloc(GMEM_MOVEABLE | (zeroed ? GMEM_ZEROINIT : 0), total));
  if (!dib) FailOutOfMemory("out of memory for a picture of " + std::to_string(total) + " bytes");
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = bitCount;
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(pixelBytes);
  // A full table is stored as 0, which CheckDib reads back as full: 256 colours at 8 bits become
  // 0, while 16 stay 16.
  h.biClrUsed = bitCount <= 8 && colors == (1u << bitCount) ? 0 : colors;
  auto* p = static_cast<uint8_t*>(GlobalLock(dib.Get()));
  // Clears just the colour table; the pixels stay undefined until the caller fills them.
  if (!zeroed) std::memset(p + sizeof h, 0, total - pixelBytes - sizeof h);
  std::memcpy(p, &h, sizeof h);
  GlobalUnlock(dib.Get());
  return dib;
}

HGLOBAL AllocateDib(int32_t width, int32_t height, uint16_t bitCount, uint32_t colors, std::string* why,
                    DibPixels pixels) {
  try {
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
      Fail("bit count " + std::to_string(bitCount) + " is not 1, 4, 8, 24 or 32");
    }
    // Above 8 bits a table is optional and capped at 256 entries. Zero colours at an indexed depth
    // pass here but are refused by NewDib.
    if (bitCount <= 8 ? colors > (1u << bitCount) : colors > 256) {
      Fail("colour table of " + std::to_string(colors) + " entries is too large for " + std::to_string(bitCount) +
           " bits");
    }
    // Release gives up ownership so that the handle's destructor does not free the block; the
    // caller must free it.
    return NewDib(width, height, bitCount, colors, uao::win::PixelLimit(), pixels).Release();
  } catch (const CodecError& e) {
    if (why != nullptr) *why = e.what();
    return nullptr;
  }
}

LockedDib::LockedDib(HGLOBAL dib) : handle_(dib) {
  if (dib == nullptr) Fail("no picture (null handle)");
  size_t size = GlobalSize(dib);
  auto* p = static_cast<uint8_t*>(GlobalLock(dib));
  if (p == nullptr) Fail("picture handle cannot be locked");
  bytes = p;
  try {
    layout = CheckDib(p, size);
  } catch (...) {
    // A constructor that throws never gets its destructor run, so the lock has to be undone here.
    GlobalUnlock(dib);
    throw;
  }
}

LockedDib::~LockedDib() { GlobalUnlock(handle_); }

}  // namespace uao::codecs
