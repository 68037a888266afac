// The burn's merges against their rules worked pixel by pixel, on pages of every type: masks
// and drawings made of runs that start and end anywhere within eight pixels, and places that
// the page's edges clip. A bitmap stamp's picture is compared with the general way, through
// images of the picture's and the page's formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host_bindings/image.h"
#include "page/mask_merge.h"
#include "page/picture_merge.h"

namespace uao::page {
namespace {

// Runs each merge on a small page and compares the complete image bytes with a second page that
// began with the same pixels. For masks, marks and note drawings the expected page is worked out
// pixel by pixel through the slow accessors of a wrapper class; for pictures the library's general
// route supplies it. The test parameter is an index into a table of page formats, so every test
// runs on each format. All random data comes from fixed seeds, so both pages of a pair start equal
// and a failure can be repeated.
constexpr LONG kWidth = 64;
constexpr LONG kHeight = 24;

RGBQUAD Rgb(int r, int g, int b) {
  return RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0};
}

// The weights add up to 256 and the 128 rounds, so the result stays within 0 to 255: white gives
// 65408 >> 8 = 255, pure red 19763 >> 8 = 77.
int Level(RGBQUAD c) { return (77 * c.rgbRed + 150 * c.rgbGreen + 29 * c.rgbBlue + 128) >> 8; }

// The table is empty for 24 and 32 bits, where a pixel value is the colour itself and not an
// index.
struct Format {
  std::string name;
  int bits;
  std::vector<RGBQUAD> table;
  bool greyTable;  // colours map to entries by grey level
};

// Spreads the levels evenly from black to white: 16 entries lie 17 apart, 2 entries are 0 and 255.
// The count must be at least 2, as it is reduced by one for the division.
std::vector<RGBQUAD> Greys(int count) {
  std::vector<RGBQUAD> t(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int level = i * 255 / (count - 1);
    t[static_cast<size_t>(i)] = Rgb(level, level, level);
  }
  return t;
}

// The fixed entries come first on purpose: black at 0 is the darkest entry the mark test relies
// on, and the last two are the fill and text colours of the first note drawing, which tables made
// here therefore hold exactly.
std::vector<RGBQUAD> Colours(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<RGBQUAD> t = {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(255, 240, 120), Rgb(120, 40, 0)};
  while (static_cast<int>(t.size()) < count)
    t.push_back(
        Rgb(static_cast<int>(random() % 256), static_cast<int>(random() % 256), static_cast<int>(random() % 256)));
  t.resize(static_cast<size_t>(count));
  return t;
}

// Built on first use, so the table is ready when the suite is set up at program start, and
// references to its formats stay valid.
const std::vector<Format>& PageFormats() {
  static const std::vector<Format> formats = {
      {"TwoLevel", 1, Greys(2), true}, {"Colour4", 4, Colours(16, 1), false},  {"Grey4", 4, Greys(16), true},
      {"Grey8", 8, Greys(256), true},  {"Colour8", 8, Colours(256, 2), false}, {"Rgb24", 24, {}, false},
      {"Rgb32", 32, {}, false},
  };
  return formats;
}

// A picture or page of the format with pixels of `seed`, in runs of `run` that start at a
// different column on each row, read and written by pixel value (an entry, or blue, green and
// red bytes in the low three bytes).
class Image {
 public:
  Image(const Format& format, LONG width, LONG height, unsigned seed, LONG run = 1) : format_(format) {
    std::vector<RGBQUAD> table = format.table;
    if (!image_.CreateImage(format.bits, width, height, static_cast<int>(table.size()),
                            table.empty() ? nullptr : table.data(), 3780, 3780, 15, 0, 0)) {
      // A constructor cannot use the ASSERT macros, so a failure leaves by an exception, which
      // ends the running test.
      throw std::runtime_error("cannot make an image");
    }
    std::mt19937 random(seed);
    for (LONG y = 0; y < height; ++y) {
      uint32_t v = 0;
      for (LONG x = 0; x < width; ++x) {
        // A new value is drawn at column 0 and wherever x + y is a multiple of the run. With a run
        // of 11, row 0 changes at 11 and 22 and row 1 at 10 and 21, so runs meet byte borders at
        // varying places; a run of 1 draws each pixel anew.
        if (x == 0 || (x + y) % run == 0) v = table.empty() ? random() & 0xFFFFFFu : random() % table.size();
        Set(x, y, v);
      }
    }
  }

  Vemo& Get() { return image_; }
  const Format& Kind() const { return format_; }
  LONG Width() const { return image_.GetImageWidth(); }
  LONG Height() const { return image_.GetImageHeight(); }

  // The leftmost pixel sits in the highest bits of its byte: at 1 bit, column 10 is bit 5 of byte
  // 1; at 4 bits, even columns take the upper half. For 32 bits the fourth byte is left out.
  uint32_t At(LONG x, LONG y) const {
    const uint8_t* row = Row(y);
    switch (format_.bits) {
      case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1u;
      case 4:
        return x % 2 != 0 ? row[x / 2] & 0xFu : row[x / 2] >> 4;
      case 8:
        return row[x];
      default: {
        const uint8_t* p = row + static_cast<size_t>(x) * (format_.bits / 8);
        return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
      }
    }
  }

  // The value must fit the format, because at 1 and 4 bits a larger one would spill into
  // neighbouring pixels. Only the pixel's own bits are cleared and set.
  void Set(LONG x, LONG y, uint32_t v) {
    uint8_t* row = Row(y);
    switch (format_.bits) {
      case 1:
        row[x / 8] = static_cast<uint8_t>((row[x / 8] & ~(0x80 >> (x % 8))) | (v << (7 - x % 8)));
        break;
      case 4:
        row[x / 2] = static_cast<uint8_t>(x % 2 != 0 ? (row[x / 2] & 0xF0) | v : (row[x / 2] & 0x0F) | (v << 4));
        break;
      case 8:
        row[x] = static_cast<uint8_t>(v);
        break;
      default:
        // Copies the low three bytes, blue first on a little-endian machine. At 32 bits the fourth
        // byte keeps what it held.
        std::memcpy(row + static_cast<size_t>(x) * (format_.bits / 8), &v, 3);
    }
  }

  RGBQUAD Colour(uint32_t v) const {
    if (!format_.table.empty()) return format_.table[v];
    return RGBQUAD{static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), 0};
  }

  // The pixel value of a colour by the rules of the image object.
  uint32_t ValueOf(RGBQUAD c) const {
    if (format_.table.empty()) return c.rgbBlue | (uint32_t{c.rgbGreen} << 8) | (uint32_t{c.rgbRed} << 16);
    uint32_t best = 0;
    int64_t bestDistance = INT64_MAX;
    for (uint32_t i = 0; i < format_.table.size(); ++i) {
      const RGBQUAD& e = format_.table[i];
      const int dr = e.rgbRed - c.rgbRed, dg = e.rgbGreen - c.rgbGreen, db = e.rgbBlue - c.rgbBlue;
      const int64_t d =
          format_.greyTable ? std::abs(e.rgbRed - Level(c)) : int64_t{dr} * dr + int64_t{dg} * dg + int64_t{db} * db;
      // The strict comparison keeps the first of several equally near entries.
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    return best;
  }

  // Takes the header, the table and the rows with their padding, so a merge that writes into any
  // of these by mistake fails the comparison too.
  std::vector<uint8_t> Bytes() const {
    const auto* start = reinterpret_cast<const uint8_t*>(image_.GetBI());
    return {start, start + Offset() + Stride() * static_cast<size_t>(Height())};
  }

 private:
  // Rows are filled up to whole 32-bit words: 64 pixels at 1 bit take 8 bytes, 53 pixels at 8 bits
  // take 56.
  size_t Stride() const { return (static_cast<size_t>(Width()) * format_.bits + 31) / 32 * 4; }
  size_t Offset() const { return sizeof(BITMAPINFOHEADER) + format_.table.size() * sizeof(RGBQUAD); }
  uint8_t* Row(LONG y) const {
    // Rows are stored bottom-up, so row 0 is the last in memory. The pointer is writable although
    // the method is const, which lets reading and writing share it.
    return reinterpret_cast<uint8_t*>(image_.GetBI()) + Offset() + Stride() * static_cast<size_t>(Height() - 1 - y);
  }

  Format format_;
  Vemo image_;
};

// Runs of random lengths (1 to 20) of values drawn from `values`, over n places.
std::vector<uint32_t> Runs(std::mt19937& random, size_t n, const std::vector<uint32_t>& values) {
  // A value listed twice is drawn twice as often, and neighbouring runs that draw the same value
  // join into a longer one.
  std::vector<uint32_t> out;
  while (out.size() < n) out.insert(out.end(), 1 + random() % 20, values[random() % values.size()]);
  // The last run may go past n and is cut here.
  out.resize(n);
  return out;
}

class MergeKernels : public ::testing::TestWithParam<size_t> {
 protected:
  const Format& PageFormat() const { return PageFormats()[GetParam()]; }
};

TEST_P(MergeKernels, AGreyMaskLaysItsInkByItsLevels) {
  const Format grey{"Mask", 8, Greys(256), true};
  const COLORREF ink = RGB(20, 140, 60);
  // The 53 by 17 mask loses 5 columns and 3 rows at the first place, fits whole at the second, and
  // at the third keeps only 20 columns and 6 rows.
  for (const POINT at : {POINT{-5, -3}, POINT{3, 2}, POINT{kWidth - 20, kHeight - 6}}) {
    Image page(PageFormat(), kWidth, kHeight, 7);
    Image expected(PageFormat(), kWidth, kHeight, 7);
    Image mask(grey, 53, 17, 0);
    std::mt19937 random(11);
    for (LONG y = 0; y < mask.Height(); ++y) {
      // Full ink and no ink are listed twice to get long plain stretches; 127 and 128 lie on
      // either side of the limit for two-level pages.
      const std::vector<uint32_t> levels =
          Runs(random, static_cast<size_t>(mask.Width()), {255, 255, 0, 0, 127, 128, 40});
      for (LONG x = 0; x < mask.Width(); ++x) mask.Set(x, y, levels[static_cast<size_t>(x)]);
    }
    for (LONG y = 0; y < mask.Height(); ++y) {
      for (LONG x = 0; x < mask.Width(); ++x) {
        const LONG px = x + at.x, py = y + at.y;
        const uint32_t m = mask.At(x, y);
        // Level 255 means no ink, so the page keeps its pixel there.
        if (px < 0 || py < 0 || px >= kWidth || py >= kHeight || m == 255) continue;
        // A two-level page cannot blend: levels below 128 set entry 0, which is black in its
        // table, whatever the ink's colour, and the others change nothing.
        if (PageFormat().bits == 1) {
          if (m < 128) expected.Set(px, py, 0);
          continue;
        }
        const RGBQUAD p = expected.Colour(expected.At(px, py));
        // The mask level is the page's share and the rest is the ink's, rounded to nearest. Level
        // 40 over white with an ink channel of 20 gives (255 * 40 + 20 * 215 + 127) / 255 = 57.
        auto mix = [m](int page, int c) { return static_cast<int>((page * m + c * (255 - m) + 127) / 255); };
        expected.Set(px, py,
                     expected.ValueOf(Rgb(mix(p.rgbRed, GetRValue(ink)), mix(p.rgbGreen, GetGValue(ink)),
                                          mix(p.rgbBlue, GetBValue(ink)))));
      }
    }
    ASSERT_TRUE(MergeGreyMask(page.Get(), mask.Get(), at, Ink{ink}));
    EXPECT_EQ(page.Bytes(), expected.Bytes()) << "mask at " << at.x << ", " << at.y;
  }
}

// No rule is worked out here: the same picture goes onto two equal pages, once by the direct merge
// and once by the general way, and the bytes must agree for every pairing of picture format, place
// and run length.
TEST_P(MergeKernels, APictureMergesAsThroughImagesOfBothFormats) {
  const std::vector<Format> pictures = {
      {"BlackWhite", 1, Greys(2), true},
      {"WhiteBlack", 1, {Rgb(255, 255, 255), Rgb(0, 0, 0)}, true},
      {"Colour4", 4, Colours(16, 3), false},
      {"Grey8", 8, Greys(256), true},
      {"Colour8", 8, Colours(256, 2), false},
      {"Rgb24", 24, {}, false},
      {"Rgb32", 32, {}, false},
  };
  // The right and bottom edges are exclusive: a place of -3, 5, 27, 14 is 30 by 9 pixels, the
  // picture's own size, with 3 columns off the page.
  struct Placing {
    SIZE picture;
    RECT place;
  };
  // Stretched past the top-left corner, shrunk, at its own size, only taller, and stretched
  // past the bottom-right corner.
  const std::vector<Placing> placings = {{{7, 5}, {-4, -3, 19, 8}},
                                         {{40, 30}, {9, 4, 22, 13}},
                                         {{30, 9}, {-3, 5, 27, 14}},
                                         {{30, 9}, {20, 2, 50, 21}},
                                         {{6, 4}, {kWidth - 9, kHeight - 5, kWidth + 12, kHeight + 9}}};
  for (const Format& format : pictures) {
    for (const Placing& placing : placings) {
      // Runs of 1 change the value at nearly every pixel, while runs of 11 give stretches longer
      // than a byte's eight pixels.
      for (const LONG run : {1, 11}) {
        Image picture(format, placing.picture.cx, placing.picture.cy, 5, run);
        Image page(PageFormat(), kWidth, kHeight, 9);
        Image general(PageFormat(), kWidth, kHeight, 9);
        ASSERT_TRUE(MergePicture(page.Get(), picture.Get(), placing.place));
        ASSERT_TRUE(MergePictureThroughImages(general.Get(), picture.Get(), placing.place));
        EXPECT_EQ(page.Bytes(), general.Bytes())
            << format.name << " into " << placing.place.left << ", runs of " << run;
      }
    }
  }
}

TEST_P(MergeKernels, AMarkTintsThePageOrDrawsItsOutlineAndDots) {
  // Leaves the page on the left and at the bottom. Those two sides of the outline, at column -3
  // and row 29, are therefore not visible, while the top row 2 and the right column 40 are.
  const RECT place{-3, 2, 41, 30};
  for (const COLORREF colour : {RGB(255, 255, 0), RGB(0, 0, 128), RGB(255, 255, 255)}) {
    Image page(PageFormat(), kWidth, kHeight, 13);
    Image expected(PageFormat(), kWidth, kHeight, 13);
    const bool white = colour == RGB(255, 255, 255);
    // A tint keeps only the bits that the page and the mark's colour share, so yellow removes
    // blue. White is a case of its own: keeping shared bits would change nothing, but a white mark
    // is expected to blank the page.
    auto tint = [&](RGBQUAD p) {
      return white ? Rgb(255, 255, 255)
                   : Rgb(p.rgbRed & GetRValue(colour), p.rgbGreen & GetGValue(colour), p.rgbBlue & GetBValue(colour));
    };
    const bool indexed = !PageFormat().table.empty();
    // On a page with a table a colour may be tinted only if white paper stays light under it.
    // Yellow has level 226 and passes on the grey tables of 4 and 8 bits; the dark blue has level
    // 15 and gets an outline and dots. Two-level pages tint for white alone.
    const bool readable =
        !indexed || white ||
        (PageFormat().bits != 1 && Level(expected.Colour(expected.ValueOf(tint(Rgb(255, 255, 255))))) >= 128);
    for (LONG y = std::max<LONG>(place.top, 0); y < std::min(place.bottom, kHeight); ++y) {
      for (LONG x = std::max<LONG>(place.left, 0); x < std::min(place.right, kWidth); ++x) {
        const uint32_t v = expected.At(x, y);
        if (readable) {
          expected.Set(x, y, expected.ValueOf(tint(expected.Colour(v))));
          continue;
        }
        // The outline is tested against the uncut rectangle, so the page's edge does not get a
        // line where the mark is clipped.
        const bool outline = x == place.left || y == place.top || x == place.right - 1 || y == place.bottom - 1;
        // The darkest entry of these tables is the first.
        if (outline || (x % 4 == 2 && y % 4 == 2)) expected.Set(x, y, 0);
      }
    }
    ASSERT_TRUE(MergeMark(page.Get(), place, colour));
    EXPECT_EQ(page.Bytes(), expected.Bytes()) << "colour " << std::hex << colour;
  }
}

// On pages without a table the drawing is copied as it is. On the others, pixels nearest to the
// fill take one fixed entry, and the rest take the entry nearest to their own colour, or the ink's
// entry when fill and text would be hard to tell apart.
TEST_P(MergeKernels, ANoteDrawingTakesTheFillTheInkOrTheNearestEntries) {
  const SIZE size{50, 19};
  const POINT at{-4, 9};
  struct Colours {
    COLORREF fill, text;
  };
  // Far apart, and too close to read on any table (both become the lightest and the darkest).
  for (const Colours c :
       {Colours{RGB(255, 240, 120), RGB(120, 40, 0)}, Colours{RGB(200, 200, 200), RGB(190, 190, 190)}}) {
    // Fill and text are listed twice, but the 150 random colours added below still make up most of
    // the runs.
    std::mt19937 random(17);
    std::vector<uint32_t> values = {0xFFFFFFu, 0, c.fill, c.text, c.fill, c.text};
    // Colours enough to share the slots of the colours it keeps.
    for (int i = 0; i < 150; ++i) values.push_back(random() & 0xFFFFFFu);
    const size_t stride = (static_cast<size_t>(size.cx) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> bits(stride * static_cast<size_t>(size.cy));
    for (LONG y = 0; y < size.cy; ++y) {
      // Bottom-up rows; some rows repeat the one above them.
      uint8_t* row = bits.data() + stride * static_cast<size_t>(size.cy - 1 - y);
      // Rows 2, 7, 12 and 17 copy the row above, which lies one stride higher in memory and is
      // already filled, since y counts upwards. Row 0, which has none above it, is never chosen.
      if (y % 5 == 2) {
        std::memcpy(row, row + stride, stride);
        continue;
      }
      const std::vector<uint32_t> colours = Runs(random, static_cast<size_t>(size.cx), values);
      for (LONG x = 0; x < size.cx; ++x) {
        const COLORREF v = colours[static_cast<size_t>(x)];
        uint8_t* p = row + size_t{3} * static_cast<size_t>(x);
        p[0] = GetBValue(v);
        p[1] = GetGValue(v);
        p[2] = GetRValue(v);
      }
    }
    Image page(PageFormat(), kWidth, kHeight, 21);
    Image expected(PageFormat(), kWidth, kHeight, 21);
    const bool indexed = !PageFormat().table.empty();
    uint32_t fillEntry = expected.ValueOf(Rgb(GetRValue(c.fill), GetGValue(c.fill), GetBValue(c.fill)));
    uint32_t inkEntry = expected.ValueOf(Rgb(GetRValue(c.text), GetGValue(c.text), GetBValue(c.text)));
    // Compares the levels of the chosen table entries, not of the colours asked for. The first
    // pair has levels 231 and 60 and is kept where the table holds both; the greys of 200 and 190
    // are too close.
    const bool forced = indexed && std::abs(Level(expected.Colour(fillEntry)) - Level(expected.Colour(inkEntry))) < 128;
    if (forced) {
      const auto& t = PageFormat().table;
      auto byLevel = [](RGBQUAD a, RGBQUAD b) { return Level(a) < Level(b); };
      // Takes the first darkest and the first lightest entry of the table, replacing both nearest
      // matches at once.
      inkEntry = static_cast<uint32_t>(std::min_element(t.begin(), t.end(), byLevel) - t.begin());
      fillEntry = static_cast<uint32_t>(std::max_element(t.begin(), t.end(), byLevel) - t.begin());
    }
    auto distance = [](RGBQUAD a, COLORREF b) {
      const int dr = a.rgbRed - GetRValue(b), dg = a.rgbGreen - GetGValue(b), db = a.rgbBlue - GetBValue(b);
      return dr * dr + dg * dg + db * db;
    };
    // The drawing is 50 by 19 at -4, 9, so its first 4 columns and its last 4 rows fall outside
    // the page and are skipped.
    for (LONG y = std::max<LONG>(at.y, 0); y < std::min(at.y + size.cy, kHeight); ++y) {
      for (LONG x = std::max<LONG>(at.x, 0); x < std::min(at.x + size.cx, kWidth); ++x) {
        const uint8_t* p = bits.data() + stride * static_cast<size_t>(size.cy - 1 - (y - at.y)) +
                           size_t{3} * static_cast<size_t>(x - at.x);
        const RGBQUAD colour{p[0], p[1], p[2], 0};
        // A pixel counts as fill only if it is strictly nearer to the fill than to the text and to
        // black; a tie goes to the ink's side.
        const bool isFill =
            distance(colour, c.fill) < distance(colour, c.text) && distance(colour, c.fill) < distance(colour, 0);
        if (!indexed) {
          expected.Set(x, y, expected.ValueOf(colour));
        } else {
          // The order matters: fill is decided first, and only the remaining pixels depend on
          // whether the entries were forced.
          expected.Set(x, y, isFill ? fillEntry : forced ? inkEntry : expected.ValueOf(colour));
        }
      }
    }
    ASSERT_TRUE(MergeNoteDrawing(page.Get(), Drawing{bits.data(), size}, at, c.fill, c.text));
    EXPECT_EQ(page.Bytes(), expected.Bytes()) << "fill " << std::hex << c.fill;
  }
}

// The range stops before its end value, so the indexes run over exactly the formats in the table,
// and each test name ends with its format's name.
INSTANTIATE_TEST_SUITE_P(PageTypes, MergeKernels, ::testing::Range(size_t{0}, PageFormats().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return PageFormats()[info.param].name; });

}  // namespace
}  // namespace uao::page
