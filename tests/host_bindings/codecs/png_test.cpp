// PNG inputs are written with libpng itself from rows given here, so every colour type, depth,
// transparency form and interlacing can be shown with a few pixels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include "host_bindings/codecs/image_io.h"
#include "tests/host_bindings/codecs/test_support.h"

namespace uao::codecs {
namespace {

using testing::ByteString;
using testing::kBlack;
using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::kWhite;
using testing::Owned;
using testing::Pixels;
using Rows = std::vector<std::vector<COLORREF>>;

// Describes one PNG for MakePng. Each row must hold width x channels x depth bits, rounded up to
// whole bytes, because libpng takes the row length from the header fields and not from the vector.
struct PngLayout {
  uint32_t width;
  uint32_t height;
  int depth;
  int colourType;
  std::vector<ByteString> rows;  // packed samples as stored, big-endian for 16 bits
  std::vector<png_color> palette;
  ByteString trnsAlpha;  // palette alpha values
  png_color_16 trnsColour{};
  // A separate flag is needed because an all-zero colour is a valid transparent colour.
  bool trnsColourSet = false;
  bool interlaced = false;
  // Zero leaves the pHYs chunk out.
  uint32_t pelsPerMeter = 0;
};

// Write callback for libpng: the io pointer is the output vector that MakePng registered, and each
// call adds to its end.
void Append(png_structp png, png_bytep data, size_t size) {
  auto* out = static_cast<ByteString*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Builds the file in memory. The header, palette, transparency and resolution must be set before
// png_write_info, which writes them out ahead of the pixels.
ByteString MakePng(const PngLayout& s) {
  ByteString out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, Append, nullptr);
  png_set_IHDR(png, info, s.width, s.height, s.depth, s.colourType,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
  // Palette images carry a list of alpha values and grey or RGB images a single colour, so one of
  // the two is passed and the other stays null.
  if (!s.trnsAlpha.empty() || s.trnsColourSet) {
    png_set_tRNS(png, info, s.trnsAlpha.empty() ? nullptr : s.trnsAlpha.data(), static_cast<int>(s.trnsAlpha.size()),
                 s.trnsColourSet ? &s.trnsColour : nullptr);
  }
  if (s.pelsPerMeter != 0) png_set_pHYs(png, info, s.pelsPerMeter, s.pelsPerMeter, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  // png_write_image wants pointers to mutable rows while the layout is const, so it gets pointers
  // into a copy. The copy must live until that call returns.
  std::vector<ByteString> copies = s.rows;
  rows.reserve(copies.size());
  for (ByteString& r : copies) rows.push_back(r.data());
  // Takes complete rows even for Adam7; libpng goes over them once per pass and picks the pixels
  // itself.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The expected depth can differ from the PNG's: 2-bit images come back as 8 bits, since a DIB has
// no 2-bit form, and 16-bit samples are cut to 8.
struct PngCase {
  const char* name;
  PngLayout layout;
  uint16_t bits;
  Rows pixels;
};

// A case prints as its name; its bytes would say nothing.
void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

// Serves the table of cases; the plain PngReader tests further down do not use this fixture.
class PngReader : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngReader, DecodesEveryColourType) {
  ByteString file = MakePng(GetParam().layout);
  std::string why;
  Owned dib(ReadImage(file.data(), file.size(), &why));
  // Stops here on failure, because the checks below lock the handle.
  ASSERT_TRUE(dib) << why;
  EXPECT_EQ(testing::HeaderOf(dib.Get()).biBitCount, GetParam().bits);
  EXPECT_EQ(Pixels(dib.Get()), GetParam().pixels);
}

const png_color kPngRed{255, 0, 0}, kPngGreen{0, 255, 0}, kPngBlue{0, 0, 255}, kPngWhite{255, 255, 255};

PngLayout Layout(uint32_t w, uint32_t h, int depth, int type, std::vector<ByteString> rows) {
  PngLayout s{};
  s.width = w;
  s.height = h;
  s.depth = depth;
  s.colourType = type;
  s.rows = std::move(rows);
  return s;
}

// The alpha list may be shorter than the palette; entries past its end are opaque. An alpha of {0}
// therefore hides entry 0 and leaves the others as they are.
PngLayout WithPalette(PngLayout s, std::vector<png_color> palette, ByteString alpha = {}) {
  s.palette = std::move(palette);
  s.trnsAlpha = std::move(alpha);
  return s;
}

// The level is given in the image's own depth and compared with the stored samples: at 8 bits,
// 0x80 makes each pixel of value 0x80 transparent.
PngLayout WithTransparentGrey(PngLayout s, uint16_t grey) {
  s.trnsColour.gray = grey;
  s.trnsColourSet = true;
  return s;
}

PngLayout Interlaced(PngLayout s) {
  s.interlaced = true;
  return s;
}

COLORREF Grey(uint8_t v) { return RGB(v, v, v); }

// A 3 x 3 picture whose every pixel differs, so any misplaced Adam7 pass shows.
std::vector<ByteString> NinePixels() {
  std::vector<ByteString> rows;
  for (uint8_t y = 0; y < 3; ++y) {
    ByteString row;
    // Red carries the column and green the row, so the pixel at x = 2, y = 1 is (160, 80, 7). The
    // largest product, 160, still fits a byte.
    for (uint8_t x = 0; x < 3; ++x) row.insert(row.end(), {uint8_t(x * 80), uint8_t(y * 80), 7});
    rows.push_back(row);
  }
  return rows;
}

// The same formula as NinePixels in COLORREF form, with rows from the top as Pixels returns them.
Rows NineExpected() {
  Rows rows(3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) rows[y].push_back(RGB(x * 80, y * 80, 7));
  }
  return rows;
}

// Samples are packed from the high bit down, and unused low bits pad the row. 0xA0 at one bit is
// 1, 0, 1 and then padding; 0x1B at two bits is 0, 1, 2, 3; 0x0F 0x80 at four bits is 0, 15, 8,
// and level 8 becomes 8 x 17 = 136. Transparent pixels are expected as white, whether the
// transparency comes from an alpha channel, a palette entry or a single grey level.
INSTANTIATE_TEST_SUITE_P(
    Types, PngReader,
    ::testing::Values(
        PngCase{"Grey1", Layout(3, 1, 1, PNG_COLOR_TYPE_GRAY, {{0xA0}}), 1, {{kWhite, kBlack, kWhite}}},
        // Two-bit grey levels 0..3 are 0, 85, 170, 255 in eight bits.
        PngCase{
            "Grey2", Layout(4, 1, 2, PNG_COLOR_TYPE_GRAY, {{0x1B}}), 8, {{Grey(0), Grey(85), Grey(170), Grey(255)}}},
        PngCase{"Grey4", Layout(3, 1, 4, PNG_COLOR_TYPE_GRAY, {{0x0F, 0x80}}), 4, {{Grey(0), Grey(255), Grey(136)}}},
        PngCase{"Grey8",
                Layout(2, 2, 8, PNG_COLOR_TYPE_GRAY, {{0x00, 0x80}, {0xFF, 0x40}}),
                8,
                {{Grey(0), Grey(0x80)}, {Grey(0xFF), Grey(0x40)}}},
        // 16-bit samples scale by 255/65535: 0x1234 = 4660 gives 18.13, so 18.
        PngCase{
            "Grey16", Layout(2, 1, 16, PNG_COLOR_TYPE_GRAY, {{0x12, 0x34, 0xFF, 0xFF}}), 8, {{Grey(18), Grey(255)}}},
        PngCase{"Palette1",
                WithPalette(Layout(2, 1, 1, PNG_COLOR_TYPE_PALETTE, {{0x80}}), {kPngRed, kPngBlue}),
                1,
                {{kBlue, kRed}}},
        // Entry 0 is fully transparent, so it shows white.
        PngCase{"Palette2WithAlpha",
                WithPalette(Layout(4, 1, 2, PNG_COLOR_TYPE_PALETTE, {{0x1B}}),
                            {kPngRed, kPngGreen, kPngBlue, kPngWhite}, {0}),
                8,
                {{kWhite, kGreen, kBlue, kWhite}}},
        PngCase{"Rgb8", Layout(2, 1, 8, PNG_COLOR_TYPE_RGB, {{255, 0, 0, 10, 20, 30}}), 24, {{kRed, RGB(10, 20, 30)}}},
        PngCase{
            "Rgb16", Layout(1, 1, 16, PNG_COLOR_TYPE_RGB, {{0xFF, 0xFF, 0x12, 0x34, 0, 0}}), 24, {{RGB(255, 18, 0)}}},
        // Black at alpha 128 on white: 255 * 127 / 255 = 127.
        PngCase{"RgbaOnWhite",
                Layout(3, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, {{255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 128}}),
                24,
                {{kRed, kWhite, Grey(127)}}},
        PngCase{"GreyAlpha", Layout(2, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {{0, 0, 0, 255}}), 8, {{kWhite, kBlack}}},
        PngCase{"GreyWithTransparentLevel",
                WithTransparentGrey(Layout(2, 1, 8, PNG_COLOR_TYPE_GRAY, {{0x80, 0x00}}), 0x80),
                8,
                {{kWhite, kBlack}}},
        PngCase{"Adam7", Interlaced(Layout(3, 3, 8, PNG_COLOR_TYPE_RGB, NinePixels())), 24, NineExpected()}),
    [](const ::testing::TestParamInfo<PngCase>& info) { return std::string(info.param.name); });

TEST(PngReader, TakesTheResolution) {
  PngLayout s = Layout(1, 1, 8, PNG_COLOR_TYPE_GRAY, {{0}});
  // Both pHYs and the DIB header count pixels per metre, so the number must arrive unchanged.
  s.pelsPerMeter = 11811;
  ByteString file = MakePng(s);
  Owned dib(ReadImage(file.data(), file.size()));
  ASSERT_TRUE(dib);
  EXPECT_EQ(testing::HeaderOf(dib.Get()).biXPelsPerMeter, 11811);
  EXPECT_EQ(testing::HeaderOf(dib.Get()).biYPelsPerMeter, 11811);
}

TEST(PngReader, RefusesDamagedFiles) {
  ByteString good = MakePng(Layout(2, 2, 8, PNG_COLOR_TYPE_GRAY, {{0x00, 0x80}, {0xFF, 0x40}}));
  std::string why;

  // The IHDR checksum takes offsets 29 to 32: the signature has 8 bytes, the chunk length 4, the
  // type 4 and the data 13. One flipped bit there leaves the header data intact and breaks the
  // check alone.
  ByteString badCrc = good;
  badCrc[29] ^= 1;  // last byte of the IHDR checksum
  EXPECT_EQ(ReadImage(badCrc.data(), badCrc.size(), &why), nullptr);
  EXPECT_THAT(why, ::testing::StartsWith("PNG: IHDR: CRC error"));

  // 70000 one-bit pixels need 8750 bytes a row, so the file is well formed and its width is the
  // reason for the refusal.
  ByteString wide = MakePng(Layout(70000, 1, 1, PNG_COLOR_TYPE_GRAY, {ByteString(8750, 0)}));
  EXPECT_EQ(ReadImage(wide.data(), wide.size(), &why), nullptr);
  EXPECT_EQ(why, "PNG: Invalid IHDR data (Image width exceeds user limit in IHDR)");

  // The closing IEND chunk is 12 bytes: length, type and checksum without data. Cutting it off
  // leaves the pixel data complete, and the file still counts as truncated.
  EXPECT_EQ(ReadImage(good.data(), good.size() - 12, &why), nullptr);
  EXPECT_EQ(why, "PNG: file is truncated");
}

}  // namespace
}  // namespace uao::codecs
