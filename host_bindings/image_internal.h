// Pixel rules shared by the image object's operations (see host_bindings/image.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host_bindings/codecs/dib.h"
#include "platform/gdi/surface.h"
#include "platform/win/gdi_constants.h"
#include "platform/win/types.h"

namespace uao::image {

// The cap on a new image's sides: the surfaces' side limit. Its pixels are capped by the
// process-wide pixel limit (platform/win/pixel_limit.h).
constexpr LONG kMaxSide = gdi::Surface::kMaxDimension;

// Grey level of a colour: (77 R + 150 G + 29 B + 128) / 256, so white stays 255.
constexpr uint32_t Luminance(COLORREF c) {
  return (77u * GetRValue(c) + 150u * GetGValue(c) + 29u * GetBValue(c) + 128u) >> 8;
}

// The image type code of host_bindings/image.h.
int TypeOf(const gdi::Surface& surface);

// Turns colours into the pixel values of one surface, by the rules of image.h.
class PixelMapper {
 public:
  explicit PixelMapper(const gdi::Surface& surface);
  uint32_t operator()(COLORREF color) const;

 private:
  const gdi::Surface& surface_;
  int type_;
  // Types 0, 4 and 5 map through the grey level.
  std::vector<uint32_t> byGrey_;
};

// Whether Clear and DrawTextA take a value on every image (see image.h).
constexpr bool ValueAccepted(LONGLONG value) { return value >= 0 && value <= 0x00FFFFFF; }

// A Clear or DrawTextA value as a pixel of the surface; empty when the value is refused.
std::optional<uint32_t> PixelOfValue(const gdi::Surface& surface, LONGLONG value);

// Turns pixel values of one surface into those of another: unchanged between equal formats,
// through each pixel's colour otherwise.
class PixelConverter {
 public:
  PixelConverter(const gdi::Surface& from, const gdi::Surface& to);
  bool Identity() const { return identity_; }
  uint32_t operator()(uint32_t pixel) const;

 private:
  const gdi::Surface& from_;
  PixelMapper to_;
  bool identity_;
  std::vector<uint32_t> byIndex_;  // for indexed sources
};

// A grey level for every pixel value of a surface (the mask rule of CombineImage and the
// threshold of VEM_UConvertImage).
class GreyReader {
 public:
  explicit GreyReader(const gdi::Surface& surface);
  uint32_t operator()(uint32_t pixel) const;

 private:
  const gdi::Surface& surface_;
  std::vector<uint8_t> byIndex_;
};

// A new moveable packed DIB: 40-byte header, full colour table (the `count` entries of
// `table` first, the rest black; a null table gives black and white or a grey ramp), pixels
// zeroed or left for the caller to write. Null when an argument or the size breaks the caps;
// raises CMemoryException when memory is exhausted.
HGLOBAL NewImageBlock(int bitCount, LONG width, LONG height, const RGBQUAD* table, int count, LONG dpmX, LONG dpmY,
                      codecs::DibPixels pixels = codecs::DibPixels::kZeroed);
// A block of description's bit count, colour table and resolution (CreateImage format 11);
// null when the description is compressed or the size breaks the caps.
HGLOBAL NewBlockLike(const BITMAPINFO& description, LONG width, LONG height, codecs::DibPixels pixels);

// The entries of the standard palette: a 6 x 6 x 6 colour cube of levels 0, 51, ..., 255,
// red changing slowest.
std::vector<PALETTEENTRY> CubeEntries();
// A new palette of the entries (at most 65535); null for none.
HPALETTE NewPalette(const std::vector<PALETTEENTRY>& entries);

// Reports progress after each of `rows` rows; false when the callback asks to stop.
class Progress {
 public:
  Progress(int (*callback)(int), int first, int last, int rows)
      : callback_(callback), first_(first), last_(last), rows_(rows) {}
  bool Row(int done) const {
    if (callback_ == nullptr || rows_ <= 0) return true;
    const int64_t percent = first_ + (int64_t{last_} - first_) * done / rows_;
    return callback_(static_cast<int>(percent)) != 0;
  }

 private:
  int (*callback_)(int);
  int first_;
  int last_;
  int rows_;
};

}  // namespace uao::image
