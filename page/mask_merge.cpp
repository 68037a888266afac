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

// The ink covers the page as far as the mask reaches.
uint8_t Channel(uint32_t page, uint32_t ink, uint32_t m) {
  const uint32_t a = 255 - m;
  return static_cast<uint8_t>((page * m + ink * a + 127) / 255);
}

RGBQUAD Mix(RGBQUAD page, Ink ink, uint32_t m) {
  return RGBQUAD{Channel(page.rgbBlue, GetBValue(ink.color), m), Channel(page.rgbGreen, GetGValue(ink.color), m),
                 Channel(page.rgbRed, GetRValue(ink.color), m), page.rgbReserved};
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
    if (m == 0) {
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

namespace {

int64_t Distance(RGBQUAD a, COLORREF b) {
  const int dr = a.rgbRed - GetRValue(b), dg = a.rgbGreen - GetGValue(b), db = a.rgbBlue - GetBValue(b);
  return int64_t{dr} * dr + int64_t{dg} * dg + int64_t{db} * db;
}

RGBQUAD Quad(COLORREF c) { return RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0}; }

bool IsGreyTable(int type) { return type == 0 || type == 4 || type == 5; }

// The entries of lowest and highest grey level.
std::pair<uint32_t, uint32_t> DarkestAndLightest(const RGBQUAD* table, uint32_t count) {
  uint32_t darkest = 0;
  uint32_t lightest = 0;
  for (uint32_t i = 1; i < count; ++i) {
    if (GreyLevel(table[i]) < GreyLevel(table[darkest])) darkest = i;
    if (GreyLevel(table[i]) > GreyLevel(table[lightest])) lightest = i;
  }
  return {darkest, lightest};
}

// The part of `place` on the page.
std::optional<RECT> OnPage(const DibLayout& page, const RECT& place) {
  const RECT r{std::max<LONG>(place.left, 0), std::max<LONG>(place.top, 0),
               static_cast<LONG>(std::min<int64_t>(place.right, page.width)),
               static_cast<LONG>(std::min<int64_t>(place.bottom, page.rows))};
  if (r.left >= r.right || r.top >= r.bottom) return std::nullopt;
  return r;
}

}  // namespace

namespace {

// Copies the area pixel by pixel through copy, or, on a 24-bit page, whose rows hold the
// drawing's bytes, row by row through copyRow.
template <typename Copy, typename CopyRow>
bool CopyRows(const Vemo& page, const RECT& area, Copy&& copy, CopyRow&& copyRow) {
  auto pixels = PixelsOf(page);
  if (!pixels || pixels->layout.bitCount < 24) return false;
  const DibLayout& l = pixels->layout;
  const size_t step = l.bitCount / 8u;
  const auto width = static_cast<size_t>(area.right - area.left);
  const size_t stride = (width * 3 + 3) & ~size_t{3};
  const auto rows = static_cast<size_t>(area.bottom - area.top);
  for (size_t y = 0; y < rows; ++y) {
    uint8_t* row = DibRow(pixels->bytes, l, static_cast<uint32_t>(area.top + static_cast<LONG>(y)));
    if (step == 3) {
      copyRow(row + static_cast<size_t>(area.left) * 3, (rows - 1 - y) * stride, width * 3);
      continue;
    }
    for (size_t x = 0; x < width; ++x)
      copy(row + (static_cast<size_t>(area.left) + x) * step, (rows - 1 - y) * stride + 3 * x);
  }
  return true;
}

}  // namespace

bool CopyPageToDrawing(const Vemo& page, const RECT& area, uint8_t* bits) {
  return CopyRows(
      page, area, [bits](const uint8_t* p, size_t at) { std::memcpy(bits + at, p, 3); },
      [bits](const uint8_t* p, size_t at, size_t n) { std::memcpy(bits + at, p, n); });
}

bool CopyDrawingToPage(Vemo& page, const RECT& area, const uint8_t* bits) {
  return CopyRows(
      page, area, [bits](uint8_t* p, size_t at) { std::memcpy(p, bits + at, 3); },
      [bits](uint8_t* p, size_t at, size_t n) { std::memcpy(p, bits + at, n); });
}

bool MergeNoteDrawing(Vemo& page, const Drawing& drawing, POINT at, COLORREF fill, COLORREF text) {
  auto pixels = PixelsOf(page);
  if (!pixels) return false;
  const DibLayout& l = pixels->layout;
  const auto area = OnPage(l, RECT{at.x, at.y, static_cast<LONG>(int64_t{at.x} + drawing.size.cx),
                                   static_cast<LONG>(int64_t{at.y} + drawing.size.cy)});
  if (!area) return true;
  if (l.bitCount <= 8 && l.colorCount == 0) return false;
  const size_t stride = (static_cast<size_t>(drawing.size.cx) * 3 + 3) & ~size_t{3};
  const RGBQUAD* table = l.bitCount <= 8 ? DibColors(pixels->bytes, l) : nullptr;
  const NearestEntry nearest(table, l.colorCount, IsGreyTable(page.GetImageType()));
  uint32_t fillEntry = 0;
  uint32_t inkEntry = 0;
  bool forced = false;
  if (table != nullptr) {
    fillEntry = nearest(Quad(fill));
    inkEntry = nearest(Quad(text));
    const auto [darkest, lightest] = DarkestAndLightest(table, l.colorCount);
    const int apart = static_cast<int>(GreyLevel(table[fillEntry])) - static_cast<int>(GreyLevel(table[inkEntry]));
    if (std::abs(apart) < 128) {
      forced = true;
      fillEntry = lightest;
      inkEntry = darkest;
    }
  }
  // A note's drawing has few colours, in runs: the entry of the last colour is kept.
  uint32_t lastColour = 0xFFFFFFFFu;
  uint32_t lastEntry = 0;
  for (LONG y = area->top; y < area->bottom; ++y) {
    const uint8_t* from = drawing.bits + stride * static_cast<size_t>(drawing.size.cy - 1 - (y - at.y));
    uint8_t* row = DibRow(pixels->bytes, l, static_cast<uint32_t>(y));
    for (LONG x = area->left; x < area->right; ++x) {
      const uint8_t* c = from + 3 * static_cast<size_t>(x - at.x);
      if (table == nullptr) {
        std::memcpy(row + static_cast<size_t>(x) * (l.bitCount / 8), c, 3);
        continue;
      }
      const uint32_t key = c[0] | (uint32_t{c[1]} << 8) | (uint32_t{c[2]} << 16);
      if (key != lastColour) {
        const RGBQUAD colour{c[0], c[1], c[2], 0};
        const int64_t toFill = Distance(colour, fill);
        const bool isFill = toFill < Distance(colour, text) && toFill < Distance(colour, 0);
        lastEntry = isFill ? fillEntry : forced ? inkEntry : nearest(colour);
        lastColour = key;
      }
      WriteIndex(row, static_cast<uint32_t>(x), l.bitCount, lastEntry);
    }
  }
  return true;
}

bool MergeMark(Vemo& page, const RECT& place, COLORREF colour) {
  auto pixels = PixelsOf(page);
  if (!pixels) return false;
  const DibLayout& l = pixels->layout;
  const auto area = OnPage(l, place);
  if (!area) return true;
  if (l.bitCount <= 8 && l.colorCount == 0) return false;
  const bool white = colour == 0x00FFFFFF;
  auto tinted = [colour, white](RGBQUAD p) {
    if (white) return RGBQUAD{255, 255, 255, 0};
    return RGBQUAD{static_cast<uint8_t>(p.rgbBlue & GetBValue(colour)),
                   static_cast<uint8_t>(p.rgbGreen & GetGValue(colour)),
                   static_cast<uint8_t>(p.rgbRed & GetRValue(colour)), 0};
  };
  if (l.bitCount > 8) {
    const size_t step = l.bitCount / 8u;
    for (LONG y = area->top; y < area->bottom; ++y) {
      uint8_t* row = DibRow(pixels->bytes, l, static_cast<uint32_t>(y));
      for (LONG x = area->left; x < area->right; ++x) {
        uint8_t* p = row + static_cast<size_t>(x) * step;
        const RGBQUAD t = tinted(RGBQUAD{p[0], p[1], p[2], 0});
        p[0] = t.rgbBlue;
        p[1] = t.rgbGreen;
        p[2] = t.rgbRed;
      }
    }
    return true;
  }
  const RGBQUAD* table = DibColors(pixels->bytes, l);
  const uint32_t count = l.colorCount;
  const NearestEntry nearest(table, count, IsGreyTable(page.GetImageType()));
  // On two levels every tint but black is white, so only white marks are laid as tints there.
  const bool readableTint =
      white || (page.GetImageType() != 0 && GreyLevel(table[nearest(tinted(RGBQUAD{255, 255, 255, 0}))]) >= 128);
  const uint32_t darkest = DarkestAndLightest(table, count).first;
  std::vector<int16_t> memo(count, -1);
  for (LONG y = area->top; y < area->bottom; ++y) {
    uint8_t* row = DibRow(pixels->bytes, l, static_cast<uint32_t>(y));
    for (LONG x = area->left; x < area->right; ++x) {
      if (readableTint) {
        const uint32_t index = std::min(ReadIndex(row, static_cast<uint32_t>(x), l.bitCount), count - 1);
        if (memo[index] < 0) memo[index] = static_cast<int16_t>(nearest(tinted(table[index])));
        WriteIndex(row, static_cast<uint32_t>(x), l.bitCount, static_cast<uint32_t>(memo[index]));
        continue;
      }
      const bool outline = x == place.left || y == place.top || x == place.right - 1 || y == place.bottom - 1;
      if (outline || (x % 4 == 2 && y % 4 == 2)) WriteIndex(row, static_cast<uint32_t>(x), l.bitCount, darkest);
    }
  }
  return true;
}

}  // namespace uao::page
