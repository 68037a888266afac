#include "page/mask_merge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "host_bindings/codecs/dib.h"

namespace uao::page {
namespace {

using codecs::DibColors;
using codecs::DibLayout;
using codecs::DibRow;

struct Pixels {
  uint8_t* bytes;
  DibLayout layout;
};

std::optional<Pixels> PixelsOf(const Vemo& image) {
  if (image.GetHandle() == nullptr) return std::nullopt;
  const auto layout = codecs::ValidateDib(image.GetHandle());
  if (!layout || layout->compression != BI_RGB) return std::nullopt;
  // The image keeps its block locked, and GetBI points at its start.
  return Pixels{reinterpret_cast<uint8_t*>(image.GetBI()), *layout};
}

uint8_t Channel(uint32_t page, uint32_t ink, uint32_t m, InkMode mode) {
  const uint32_t a = 255 - m;
  if (mode == InkMode::kLay) return static_cast<uint8_t>((page * m + ink * a + 127) / 255);
  return static_cast<uint8_t>((page * (65025 - a * (255 - ink)) + 32512) / 65025);
}

RGBQUAD Mix(RGBQUAD page, Ink ink, uint32_t m) {
  return RGBQUAD{Channel(page.rgbBlue, GetBValue(ink.color), m, ink.mode),
                 Channel(page.rgbGreen, GetGValue(ink.color), m, ink.mode),
                 Channel(page.rgbRed, GetRValue(ink.color), m, ink.mode), page.rgbReserved};
}

uint32_t GreyLevel(RGBQUAD c) { return (77u * c.rgbRed + 150u * c.rgbGreen + 29u * c.rgbBlue + 128) >> 8; }

// The table entry a colour becomes, as the image object converts colours.
class NearestEntry {
 public:
  NearestEntry(const RGBQUAD* table, uint32_t count, bool greyTable) : table_(table), count_(count), grey_(greyTable) {}

  uint32_t operator()(RGBQUAD c) const {
    uint32_t best = 0;
    int64_t bestDistance = INT64_MAX;
    const int g = static_cast<int>(GreyLevel(c));
    for (uint32_t i = 0; i < count_; ++i) {
      const RGBQUAD& e = table_[i];
      int64_t d = 0;
      if (grey_) {
        d = std::abs(static_cast<int>(e.rgbRed) - g);
      } else {
        const int dr = e.rgbRed - c.rgbRed, dg = e.rgbGreen - c.rgbGreen, db = e.rgbBlue - c.rgbBlue;
        d = int64_t{dr} * dr + int64_t{dg} * dg + int64_t{db} * db;
      }
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
        if (d == 0) break;
      }
    }
    return best;
  }

 private:
  const RGBQUAD* table_;
  uint32_t count_;
  bool grey_;
};

uint32_t ReadIndex(const uint8_t* row, uint32_t x, uint16_t bits) { return codecs::DibIndex(row, x, bits); }

void WriteIndex(uint8_t* row, uint32_t x, uint16_t bits, uint32_t index) {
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

// The part of the mask that lies on the page, in mask coordinates.
struct Overlap {
  uint32_t x0, y0, x1, y1;
  int64_t dx, dy;  // page = mask + (dx, dy)
};

std::optional<Overlap> OverlapOf(const DibLayout& page, const DibLayout& mask, POINT at) {
  const int64_t x0 = std::max<int64_t>(0, -int64_t{at.x});
  const int64_t y0 = std::max<int64_t>(0, -int64_t{at.y});
  const int64_t x1 = std::min<int64_t>(mask.width, int64_t{page.width} - at.x);
  const int64_t y1 = std::min<int64_t>(mask.rows, int64_t{page.rows} - at.y);
  if (x0 >= x1 || y0 >= y1) return std::nullopt;
  return Overlap{static_cast<uint32_t>(x0),
                 static_cast<uint32_t>(y0),
                 static_cast<uint32_t>(x1),
                 static_cast<uint32_t>(y1),
                 at.x,
                 at.y};
}

template <typename PixelFn>
void ForEachCovered(Pixels& page, const Pixels& mask, const Overlap& o, PixelFn&& fn) {
  for (uint32_t y = o.y0; y < o.y1; ++y) {
    const uint8_t* levels = DibRow(mask.bytes, mask.layout, y);
    uint8_t* row = DibRow(page.bytes, page.layout, static_cast<uint32_t>(y + o.dy));
    for (uint32_t x = o.x0; x < o.x1; ++x) {
      const uint32_t m = levels[x];
      if (m != 255) fn(row, static_cast<uint32_t>(x + o.dx), m);
    }
  }
}

void MergeTwoLevel(Pixels& page, const Pixels& mask, const Overlap& o) {
  const RGBQUAD* table = DibColors(page.bytes, page.layout);
  const uint32_t black = GreyLevel(table[0]) < 128 ? 0 : 1;
  ForEachCovered(page, mask, o, [&](uint8_t* row, uint32_t x, uint32_t m) {
    if (m < 128) WriteIndex(row, x, 1, black);
  });
}

void MergeTrueColour(Pixels& page, const Pixels& mask, const Overlap& o, Ink ink) {
  const size_t step = page.layout.bitCount / 8;
  const std::array<uint8_t, 3> full = {GetBValue(ink.color), GetGValue(ink.color), GetRValue(ink.color)};
  ForEachCovered(page, mask, o, [&](uint8_t* row, uint32_t x, uint32_t m) {
    uint8_t* p = row + x * step;
    // Most masks are drawn in black and white: laid in full, the ink replaces the pixel.
    if (m == 0 && ink.mode == InkMode::kLay) {
      std::memcpy(p, full.data(), full.size());
      return;
    }
    const RGBQUAD mixed = Mix(RGBQUAD{p[0], p[1], p[2], 0}, ink, m);
    p[0] = mixed.rgbBlue;
    p[1] = mixed.rgbGreen;
    p[2] = mixed.rgbRed;
  });
}

void MergeIndexed(Pixels& page, const Pixels& mask, const Overlap& o, Ink ink, bool greyTable) {
  const RGBQUAD* table = DibColors(page.bytes, page.layout);
  const uint32_t count = page.layout.colorCount;
  const NearestEntry nearest(table, count, greyTable);
  // Masks hold few levels, so each (level, entry) pair is worked out once.
  std::vector<int16_t> memo(size_t{256} * count, -1);
  const uint16_t bits = page.layout.bitCount;
  ForEachCovered(page, mask, o, [&](uint8_t* row, uint32_t x, uint32_t m) {
    const uint32_t index = std::min(ReadIndex(row, x, bits), count - 1);
    int16_t& known = memo[m * count + index];
    if (known < 0) known = static_cast<int16_t>(nearest(Mix(table[index], ink, m)));
    WriteIndex(row, x, bits, static_cast<uint32_t>(known));
  });
}

}  // namespace

bool MergeGreyMask(Vemo& page, const Vemo& mask, POINT at, Ink ink) {
  if (mask.GetImageType() != 5) return false;
  const int type = page.GetImageType();
  auto pagePixels = PixelsOf(page);
  const auto maskPixels = PixelsOf(mask);
  if (!pagePixels || !maskPixels) return false;
  const auto overlap = OverlapOf(pagePixels->layout, maskPixels->layout, at);
  if (!overlap) return true;
  if (pagePixels->layout.bitCount <= 8 && pagePixels->layout.colorCount == 0) return false;
  switch (type) {
    case 0:
      MergeTwoLevel(*pagePixels, *maskPixels, *overlap);
      return true;
    case 24:
    case 32:
      MergeTrueColour(*pagePixels, *maskPixels, *overlap, ink);
      return true;
    case 2:
    case 3:
    case 10:
      MergeIndexed(*pagePixels, *maskPixels, *overlap, ink, false);
      return true;
    case 4:
    case 5:
      MergeIndexed(*pagePixels, *maskPixels, *overlap, ink, true);
      return true;
    default:
      return false;
  }
}

bool MergePicture(Vemo& page, const Vemo& picture, const RECT& place) {
  const int64_t width = int64_t{place.right} - place.left;
  const int64_t height = int64_t{place.bottom} - place.top;
  if (width < 1 || height < 1) return false;
  const int64_t left = std::max<int64_t>(place.left, 0);
  const int64_t top = std::max<int64_t>(place.top, 0);
  const int64_t right = std::min<int64_t>(place.right, page.GetImageWidth());
  const int64_t bottom = std::min<int64_t>(place.bottom, page.GetImageHeight());
  if (left >= right || top >= bottom) return true;
  const auto source = PixelsOf(picture);
  if (!source) return false;
  // The visible part, sampled in the picture's own format, then converted in one pass.
  Vemo part;
  if (!part.CreateImage(picture.GetBI(), static_cast<LONG>(right - left), static_cast<LONG>(bottom - top), 11, 15, 0,
                        0)) {
    return false;
  }
  auto target = PixelsOf(part);
  if (!target) return false;
  const uint16_t bits = source->layout.bitCount;
  const int64_t sw = source->layout.width;
  const int64_t sh = source->layout.rows;
  std::vector<uint32_t> columns(static_cast<size_t>(right - left));
  for (int64_t x = left; x < right; ++x) {
    columns[static_cast<size_t>(x - left)] = static_cast<uint32_t>((2 * (x - place.left) + 1) * sw / (2 * width));
  }
  const size_t step = bits / 8u;
  for (int64_t y = top; y < bottom; ++y) {
    const auto sy = static_cast<uint32_t>((2 * (y - place.top) + 1) * sh / (2 * height));
    const uint8_t* from = DibRow(source->bytes, source->layout, sy);
    uint8_t* to = DibRow(target->bytes, target->layout, static_cast<uint32_t>(y - top));
    for (size_t x = 0; x < columns.size(); ++x) {
      if (bits <= 8) {
        WriteIndex(to, static_cast<uint32_t>(x), bits, ReadIndex(from, columns[x], bits));
      } else {
        std::memcpy(to + x * step, from + size_t{columns[x]} * step, step);
      }
    }
  }
  Vemo converted;
  if (!converted.CreateImage(page.GetBI(), part.GetImageWidth(), part.GetImageHeight(), 11, 15, 0, 0) ||
      !converted.RescaleImage(&part, nullptr, 0, 100)) {
    return false;
  }
  POINT at{static_cast<LONG>(left), static_cast<LONG>(top)};
  return page.CopyRect(&converted, &at, nullptr, 0) != 0;
}

}  // namespace uao::page
