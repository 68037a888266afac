#include "page/mask_merge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "host_bindings/codecs/dib.h"
#include "host_bindings/image_rows.h"
#include "page/merge_pixels.h"

namespace uao::page {
namespace {

using codecs::DibColors;
using codecs::DibLayout;
using codecs::DibRow;

// The ink covers the page as far as the mask reaches.
uint8_t Channel(uint32_t page, uint32_t ink, uint32_t m) {
  const uint32_t a = 255 - m;
  return static_cast<uint8_t>((page * m + ink * a + 127) / 255);
}

RGBQUAD Mix(RGBQUAD page, Ink ink, uint32_t m) {
  return RGBQUAD{Channel(page.rgbBlue, GetBValue(ink.color), m), Channel(page.rgbGreen, GetGValue(ink.color), m),
                 Channel(page.rgbRed, GetRValue(ink.color), m), page.rgbReserved};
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

// Walks the mask over the page row by row: each run of level 0 (the ink in full) goes to
// full(row, x, n) and each level from 1 to 254 to part(row, x, m), with x on the page; runs
// of 255 leave the page and are skipped eight levels at a time.
template <typename Full, typename Part>
void ForEachCovered(Pixels& page, const Pixels& mask, const Overlap& o, Full&& full, Part&& part) {
  for (uint32_t y = o.y0; y < o.y1; ++y) {
    const uint8_t* levels = DibRow(mask.bytes, mask.layout, y);
    uint8_t* row = DibRow(page.bytes, page.layout, static_cast<uint32_t>(y + o.dy));
    const auto dx = static_cast<uint32_t>(o.dx);  // wraps back for masks that start left of the page
    for (uint32_t x = RunEnd(levels, o.x0, o.x1, 255); x < o.x1; x = RunEnd(levels, x, o.x1, 255)) {
      if (levels[x] != 0) {
        part(row, x + dx, uint32_t{levels[x]});
        ++x;
        continue;
      }
      const uint32_t end = RunEnd(levels, x, o.x1, 0);
      full(row, x + dx, end - x);
      x = end;
    }
  }
}

void MergeTwoLevel(Pixels& page, const Pixels& mask, const Overlap& o) {
  const RGBQUAD* table = DibColors(page.bytes, page.layout);
  const uint32_t black = GreyLevel(table[0]) < 128 ? 0 : 1;
  ForEachCovered(
      page, mask, o, [&](uint8_t* row, uint32_t x, uint32_t n) { SetBits(row, x, n, black != 0); },
      [&](uint8_t* row, uint32_t x, uint32_t m) {
        if (m < 128) WriteIndex(row, x, 1, black);
      });
}

void MergeTrueColour(Pixels& page, const Pixels& mask, const Overlap& o, Ink ink) {
  const size_t step = page.layout.bitCount / 8;
  const std::array<uint8_t, 3> full = {GetBValue(ink.color), GetGValue(ink.color), GetRValue(ink.color)};
  ForEachCovered(
      page, mask, o,
      [&](uint8_t* row, uint32_t x, uint32_t n) {
        // Laid in full, the ink replaces the pixels.
        for (uint8_t* p = row + x * step; n > 0; --n, p += step) std::memcpy(p, full.data(), full.size());
      },
      [&](uint8_t* row, uint32_t x, uint32_t m) {
        uint8_t* p = row + x * step;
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
  const uint16_t bits = page.layout.bitCount;
  // Laid in full, the ink is its own colour over every entry.
  const uint32_t inkEntry = nearest(RGBQUAD{GetBValue(ink.color), GetGValue(ink.color), GetRValue(ink.color), 0});
  // Masks hold few levels between blank and full, so each (level, entry) pair is worked out
  // once; most masks hold none, and the table is made when the first one comes.
  std::vector<int16_t> memo;
  ForEachCovered(
      page, mask, o,
      [&](uint8_t* row, uint32_t x, uint32_t n) {
        if (bits == 8) {
          std::memset(row + x, static_cast<int>(inkEntry), n);
        } else if (bits == 1) {
          SetBits(row, x, n, inkEntry != 0);
        } else {
          for (const uint32_t end = x + n; x < end; ++x) WriteIndex(row, x, bits, inkEntry);
        }
      },
      [&](uint8_t* row, uint32_t x, uint32_t m) {
        if (memo.empty()) memo.assign(size_t{256} * count, -1);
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

// The table entries of a note's drawing: the fill's entry for the fill, the ink's or the
// nearest entry for the rest.
class NoteEntries {
 public:
  NoteEntries(const DibLayout& l, const RGBQUAD* table, int type, COLORREF fill, COLORREF text)
      : nearest_(table, l.colorCount, IsGreyTable(type)), fill_(fill), text_(text) {
    fillEntry_ = nearest_(Quad(fill));
    inkEntry_ = nearest_(Quad(text));
    const auto [darkest, lightest] = DarkestAndLightest(table, l.colorCount);
    const int apart = static_cast<int>(GreyLevel(table[fillEntry_])) - static_cast<int>(GreyLevel(table[inkEntry_]));
    if (std::abs(apart) < 128) {
      forced_ = true;
      fillEntry_ = lightest;
      inkEntry_ = darkest;
    }
    // No colour of three bytes has its fourth byte set, so no slot holds one yet.
    colours_.fill(0xFFFFFFFFu);
  }

  // The entries of n pixels of a drawing's row, as bytes. A note's drawing has few colours, in
  // runs: a run is found by comparing the row's bytes with themselves one pixel further on.
  void Map(const uint8_t* bgr, size_t n, uint8_t* out) {
    const size_t bytes = 3 * n;
    size_t x = 0;
    while (x < n) {
      const uint8_t* c = bgr + 3 * x;
      const uint8_t entry = EntryOf(c);
      size_t b = 3 * x + 3;
      for (uint64_t here = 0, before = 0; b + 8 <= bytes; b += 8) {
        std::memcpy(&here, bgr + b, 8);
        std::memcpy(&before, bgr + b - 3, 8);
        if (here != before) break;
      }
      while (b < bytes && bgr[b] == bgr[b - 3]) ++b;
      const size_t end = b / 3;
      std::memset(out + x, entry, end - x);
      x = end;
    }
  }

 private:
  // The fill and the text alternate along a row, so the entries of recent colours are kept,
  // each in the slot its colour's hash gives.
  uint8_t EntryOf(const uint8_t* c) {
    const uint32_t key = c[0] | (uint32_t{c[1]} << 8) | (uint32_t{c[2]} << 16);
    const size_t slot = (key * 0x9E3779B1u) >> (32 - kSlotBits);
    if (colours_[slot] != key) {
      const RGBQUAD colour{c[0], c[1], c[2], 0};
      const int64_t toFill = Distance(colour, fill_);
      const bool isFill = toFill < Distance(colour, text_) && toFill < Distance(colour, 0);
      entries_[slot] = static_cast<uint8_t>(isFill ? fillEntry_ : forced_ ? inkEntry_ : nearest_(colour));
      colours_[slot] = key;
    }
    return entries_[slot];
  }

  static constexpr int kSlotBits = 6;
  NearestEntry nearest_;
  COLORREF fill_;
  COLORREF text_;
  uint32_t fillEntry_ = 0;
  uint32_t inkEntry_ = 0;
  bool forced_ = false;
  std::array<uint32_t, size_t{1} << kSlotBits> colours_{};
  std::array<uint8_t, size_t{1} << kSlotBits> entries_{};
};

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
  const auto width = static_cast<size_t>(area->right - area->left);
  auto drawnRow = [&](LONG y) {
    return drawing.bits + stride * static_cast<size_t>(drawing.size.cy - 1 - (y - at.y)) +
           3 * static_cast<size_t>(area->left - at.x);
  };
  if (l.bitCount > 8) {
    const size_t step = l.bitCount / 8u;
    for (LONG y = area->top; y < area->bottom; ++y) {
      const uint8_t* from = drawnRow(y);
      uint8_t* to = DibRow(pixels->bytes, l, static_cast<uint32_t>(y)) + static_cast<size_t>(area->left) * step;
      if (step == 3) {
        std::memcpy(to, from, 3 * width);
        continue;
      }
      for (size_t x = 0; x < width; ++x) std::memcpy(to + x * step, from + 3 * x, 3);
    }
    return true;
  }
  NoteEntries entries(l, DibColors(pixels->bytes, l), page.GetImageType(), fill, text);
  std::vector<uint8_t> indices(width);
  const uint8_t* previous = nullptr;
  for (LONG y = area->top; y < area->bottom; ++y) {
    const uint8_t* from = drawnRow(y);
    // Rows of the fill alone repeat, and so do their entries.
    if (previous == nullptr || std::memcmp(from, previous, 3 * width) != 0) entries.Map(from, width, indices.data());
    previous = from;
    uint8_t* row = DibRow(pixels->bytes, l, static_cast<uint32_t>(y));
    if (l.bitCount == 8) {
      std::memcpy(row + area->left, indices.data(), width);
      continue;
    }
    if (l.bitCount == 1) {
      image::PackTwoLevel(indices.data(), static_cast<int>(width), 1, true, row, area->left);
      continue;
    }
    for (size_t x = 0; x < width; ++x)
      WriteIndex(row, static_cast<uint32_t>(area->left + static_cast<LONG>(x)), l.bitCount, indices[x]);
  }
  return true;
}

namespace {

// A mark's tint over true-colour rows: each byte ANDed with keep and ORed with set, by its
// place in a pattern of 24 bytes, which holds whole pixels of three and of four bytes.
class TrueColourTint {
 public:
  TrueColourTint(COLORREF colour, bool white, size_t step) {
    const std::array<uint8_t, 3> channels = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    for (size_t i = 0; i < kPattern; ++i) {
      const size_t channel = i % step;
      if (channel == 3) {
        keep_[i] = 0xFF;
      } else {
        keep_[i] = white ? 0 : channels[channel];
        set_[i] = white ? 0xFF : 0;
      }
    }
  }

  void Row(uint8_t* p, size_t bytes) const {
    size_t i = 0;
    for (; i + kPattern <= bytes; i += kPattern) {
      for (size_t k = 0; k < kPattern; k += 8) {
        uint64_t word = 0, keep = 0, set = 0;
        std::memcpy(&word, p + i + k, 8);
        std::memcpy(&keep, keep_.data() + k, 8);
        std::memcpy(&set, set_.data() + k, 8);
        word = (word & keep) | set;
        std::memcpy(p + i + k, &word, 8);
      }
    }
    for (size_t k = 0; i < bytes; ++i, ++k) p[i] = static_cast<uint8_t>((p[i] & keep_[k]) | set_[k]);
  }

 private:
  static constexpr size_t kPattern = 24;
  std::array<uint8_t, kPattern> keep_{};
  std::array<uint8_t, kPattern> set_{};
};

}  // namespace

bool MergeMark(Vemo& page, const RECT& place, COLORREF colour) {
  auto pixels = PixelsOf(page);
  if (!pixels) return false;
  const DibLayout& l = pixels->layout;
  const auto area = OnPage(l, place);
  if (!area) return true;
  if (l.bitCount <= 8 && l.colorCount == 0) return false;
  const bool white = colour == 0x00FFFFFF;
  const auto width = static_cast<size_t>(area->right - area->left);
  if (l.bitCount > 8) {
    const size_t step = l.bitCount / 8u;
    const TrueColourTint tint(colour, white, step);
    for (LONG y = area->top; y < area->bottom; ++y)
      tint.Row(DibRow(pixels->bytes, l, static_cast<uint32_t>(y)) + static_cast<size_t>(area->left) * step,
               width * step);
    return true;
  }
  auto tinted = [colour, white](RGBQUAD p) {
    if (white) return RGBQUAD{255, 255, 255, 0};
    return RGBQUAD{static_cast<uint8_t>(p.rgbBlue & GetBValue(colour)),
                   static_cast<uint8_t>(p.rgbGreen & GetGValue(colour)),
                   static_cast<uint8_t>(p.rgbRed & GetRValue(colour)), 0};
  };
  const RGBQUAD* table = DibColors(pixels->bytes, l);
  const uint32_t count = l.colorCount;
  const NearestEntry nearest(table, count, IsGreyTable(page.GetImageType()));
  // On two levels every tint but black is white, so only white marks are laid as tints there.
  const bool readableTint =
      white || (page.GetImageType() != 0 && GreyLevel(table[nearest(tinted(RGBQUAD{255, 255, 255, 0}))]) >= 128);
  if (readableTint) {
    // Each entry's tint is worked out once, when it first appears.
    std::array<int16_t, 256> memo{};
    memo.fill(-1);
    auto entry = [&](uint32_t index) {
      index = std::min(index, count - 1);
      if (memo[index] < 0) memo[index] = static_cast<int16_t>(nearest(tinted(table[index])));
      return static_cast<uint32_t>(memo[index]);
    };
    for (LONG y = area->top; y < area->bottom; ++y) {
      uint8_t* row = DibRow(pixels->bytes, l, static_cast<uint32_t>(y));
      if (l.bitCount == 8) {
        for (uint8_t* p = row + area->left; p < row + area->right; ++p) *p = static_cast<uint8_t>(entry(*p));
        continue;
      }
      for (auto x = static_cast<uint32_t>(area->left); x < static_cast<uint32_t>(area->right); ++x)
        WriteIndex(row, x, l.bitCount, entry(ReadIndex(row, x, l.bitCount)));
    }
    return true;
  }
  // The outline, then the dots, whose x and y are 2 modulo 4, so the page shows between them.
  const uint32_t darkest = DarkestAndLightest(table, count).first;
  auto put = [&](uint8_t* row, LONG x) {
    if (x >= area->left && x < area->right) WriteIndex(row, static_cast<uint32_t>(x), l.bitCount, darkest);
  };
  for (LONG y = area->top; y < area->bottom; ++y) {
    uint8_t* row = DibRow(pixels->bytes, l, static_cast<uint32_t>(y));
    if (y == place.top || y == place.bottom - 1) {
      for (LONG x = area->left; x < area->right; ++x) put(row, x);
      continue;
    }
    put(row, place.left);
    put(row, place.right - 1);
    if (y % 4 != 2) continue;
    for (LONG x = area->left + ((6 - area->left % 4) % 4); x < area->right; x += 4) put(row, x);
  }
  return true;
}

}  // namespace uao::page
