// Shared pieces of the readers and writers. Everything here reports failure by throwing
// CodecError (through Fail); the public entry points turn that into a reason string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "host_bindings/codecs/dib.h"
#include "platform/win/global_memory.h"

namespace uao::codecs {

using Bytes = std::span<const uint8_t>;

// Owns a global memory block until it is released to the caller.
class DibHandle {
 public:
  DibHandle() = default;
  explicit DibHandle(HGLOBAL h) : h_(h) {}
  DibHandle(DibHandle&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
  DibHandle& operator=(DibHandle&& other) noexcept {
    std::swap(h_, other.h_);
    return *this;
  }
  DibHandle(const DibHandle&) = delete;
  DibHandle& operator=(const DibHandle&) = delete;
  ~DibHandle() {
    if (h_ != nullptr) GlobalFree(h_);
  }
  HGLOBAL Get() const { return h_; }
  HGLOBAL Release() { return std::exchange(h_, nullptr); }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HGLOBAL h_ = nullptr;
};

// Locks a block for its lifetime and validates it; throws when it is not a valid DIB.
class LockedDib {
 public:
  explicit LockedDib(HGLOBAL dib);
  ~LockedDib();
  LockedDib(const LockedDib&) = delete;
  LockedDib& operator=(const LockedDib&) = delete;

  uint8_t* bytes = nullptr;
  DibLayout layout{};

 private:
  HGLOBAL handle_;
};

void CheckDimensions(int64_t width, int64_t rows, uint64_t maxPixels);
void CheckMasks(const DibMasks& masks, uint16_t bitCount);
DibLayout CheckDib(const uint8_t* block, size_t size);

// A bottom-up BI_RGB block with zeroed table and the pixels as `pixels` says (see AllocateDib).
DibHandle NewDib(int32_t width, int32_t height, uint16_t bitCount, uint32_t colors, uint64_t maxPixels,
                 DibPixels pixels = DibPixels::kZeroed);

// Converts a BMP info block (any header version the BMP reader knows, its masks and colour
// table, then the pixels at `pixelOffset` from its start, or right after the table when
// `pixelOffset` is 0) into a bottom-up BI_RGB block of 1, 4, 8, 24 or 32 bits.
DibHandle DecodeBmpInfo(Bytes info, size_t pixelOffset, uint64_t maxPixels);

DibHandle DecodeBmp(Bytes file, uint64_t maxPixels);
DibHandle DecodePng(Bytes file, uint64_t maxPixels);
DibHandle DecodeJpeg(Bytes file, uint64_t maxPixels);
// Page `pageIndex` (0 first) of a TIFF file.
DibHandle DecodeTiff(Bytes file, uint64_t maxPixels, size_t pageIndex = 0);
// The number of pages (directories) of a TIFF file.
size_t CountTiffPages(Bytes file);

// A block in the plain form the writers consume: BI_RGB, 1/4/8/24/32 bits, 40-byte header.
// Other valid blocks (run-length, bit fields, 16 bits, top-down, v4/v5 headers) are
// converted into an owned copy first.
class PlainDib {
 public:
  explicit PlainDib(HGLOBAL dib);
  // The block's converted copy, taken over by the caller; null when the block was plain.
  HGLOBAL ReleaseConverted() { return converted_.Release(); }
  const uint8_t* Row(uint32_t y) const { return DibRow(bytes_, layout_, y); }
  const RGBQUAD* Colors() const { return DibColors(bytes_, layout_); }
  // The block's start (header and table) and its pixel rows as stored.
  const uint8_t* Data() const { return bytes_; }
  const uint8_t* Bits() const { return bytes_ + layout_.pixelOffset; }
  const DibLayout& Layout() const { return layout_; }
  const BITMAPINFOHEADER& Header() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(bytes_); }

 private:
  DibHandle converted_;
  std::unique_ptr<LockedDib> lock_;
  const uint8_t* bytes_ = nullptr;
  DibLayout layout_{};
};

// True when a block of this layout is in the plain form and PlainDib reads it in place.
bool ReadInPlace(const DibLayout& layout);
// How many blocks PlainDib has converted on this thread.
uint64_t ConversionCount();

// True when the table is the full grey ramp of the depth (black to white in equal steps).
bool IsGreyRamp(const PlainDib& dib);
// The highest colour index any pixel of an indexed picture uses.
uint32_t HighestIndex(const PlainDib& dib);

// The file header of a BMP file holding the block.
BITMAPFILEHEADER BmpFileHeader(const DibLayout& layout);
std::vector<uint8_t> EncodeBmp(const uint8_t* block, const DibLayout& layout);
std::vector<uint8_t> EncodePng(const PlainDib& dib);
std::vector<uint8_t> EncodeJpeg(const PlainDib& dib, int quality);
std::vector<uint8_t> EncodeTiff(const PlainDib& dib);
std::vector<uint8_t> EncodeTiff(std::span<const PlainDib* const> pages);

// Pixels per metre from a resolution in dots per inch or per centimetre.
int32_t PelsPerMeterFromInch(double dpi);
int32_t PelsPerMeterFromCm(double dpcm);

}  // namespace uao::codecs
