// Pictures made by Debian's TIFF and JPEG tools from the netpbm files beside them (see
// inputs/README.md); the expected pixels are those of the netpbm files.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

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
using testing::ReadInput;
using Rows = std::vector<std::vector<COLORREF>>;

HGLOBAL Read(const std::string& name, std::string* why) {
  ByteString file = ReadInput(name);
  return ReadImage(file.data(), file.size(), why);
}

// bars.pbm: 1111000000 / 0000111111 / 1010101010, 1 being black.
Rows Bars() {
  const char* rows[] = {"1111000000", "0000111111", "1010101010"};
  Rows out;
  for (const char* r : rows) {
    std::vector<COLORREF> row;
    for (const char* c = r; *c != '\0'; ++c) row.push_back(*c == '1' ? kBlack : kWhite);
    out.push_back(row);
  }
  return out;
}

struct BilevelInput {
  const char* name;
  size_t rows;
};

// A case prints as its name; its bytes would say nothing.
void PrintTo(const BilevelInput& c, std::ostream* os) { *os << c.name; }

class BilevelTiff : public ::testing::TestWithParam<BilevelInput> {};

TEST_P(BilevelTiff, ReadsOneBitWithWhiteAsOne) {
  std::string why;
  Owned dib(Read(GetParam().name, &why));
  ASSERT_TRUE(dib) << why;
  BITMAPINFOHEADER h = testing::HeaderOf(dib.Get());
  EXPECT_EQ(h.biBitCount, 1);
  Rows bars = Bars();
  bars.resize(GetParam().rows);
  EXPECT_EQ(Pixels(dib.Get()), bars);
  // Table black, white: the top row 1111000000 is stored last (bottom-up) as 0000 1111 11.
  auto* b = static_cast<const uint8_t*>(GlobalLock(dib.Get()));
  EXPECT_EQ((ByteString(b + 40, b + 48)), (ByteString{0, 0, 0, 0, 255, 255, 255, 0}));
  size_t top = 48 + (GetParam().rows - 1) * 4;
  EXPECT_EQ(b[top], 0x0F);
  EXPECT_EQ(b[top + 1], 0xC0);
  GlobalUnlock(dib.Get());
}

// tiffdither leaves out the last row of this picture (see inputs/README.md).
INSTANTIATE_TEST_SUITE_P(Inputs, BilevelTiff,
                         ::testing::Values(BilevelInput{"bars_g4.tif", 3}, BilevelInput{"bars_g3.tif", 3},
                                           BilevelInput{"bars_minisblack_lsb.tif", 2}),
                         [](const ::testing::TestParamInfo<BilevelInput>& info) {
                           // A test name takes letters, digits and underscores only.
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
                           }
                           return name;
                         });

TEST(TiffReader, TakesTheResolutionInDotsPerInch) {
  std::string why;
  Owned dib(Read("bars_g4.tif", &why));
  ASSERT_TRUE(dib) << why;
  // 200 dpi = 200 / 0.0254 = 7874.0 pixels per metre.
  EXPECT_EQ(testing::HeaderOf(dib.Get()).biXPelsPerMeter, 7874);
  EXPECT_EQ(testing::HeaderOf(dib.Get()).biYPelsPerMeter, 7874);
}

COLORREF Grey(uint8_t v) { return RGB(v, v, v); }

TEST(TiffReader, ReadsGreyTilesColourAndPalettes) {
  std::string why;
  Owned grey(Read("grey_lzw_tiled.tif", &why));
  ASSERT_TRUE(grey) << why;
  EXPECT_EQ(testing::HeaderOf(grey.Get()).biBitCount, 8);
  EXPECT_EQ(Pixels(grey.Get()), (Rows{{Grey(0), Grey(0x80), Grey(0xFF)}, {Grey(0x10), Grey(0x20), Grey(0x30)}}));

  Owned colour(Read("colours_zip.tif", &why));
  ASSERT_TRUE(colour) << why;
  EXPECT_EQ(testing::HeaderOf(colour.Get()).biBitCount, 24);
  EXPECT_EQ(Pixels(colour.Get()), (Rows{{kRed, kGreen}, {kBlue, kWhite}}));

  // tiffmedian keeps five bits a channel, so full intensity 255 becomes 0xF8 = 248.
  Owned palette(Read("colours_palette.tif", &why));
  ASSERT_TRUE(palette) << why;
  EXPECT_EQ(testing::HeaderOf(palette.Get()).biBitCount, 8);
  EXPECT_EQ(Pixels(palette.Get()), (Rows{{RGB(248, 0, 0), RGB(0, 248, 0)}, {RGB(0, 0, 248), RGB(248, 248, 248)}}));
}

int Luma(COLORREF c) {
  return static_cast<int>(std::lround(0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c)));
}

TEST(JpegReader, ReadsGreyAndColourFiles) {
  std::string why;
  Owned grey(Read("grey.jpg", &why));
  ASSERT_TRUE(grey) << why;
  EXPECT_EQ(testing::HeaderOf(grey.Get()).biBitCount, 8);
  // Quality 100 quantises nothing; what remains is the rounding of the integer DCT and the
  // edge between very different neighbours in one block: within 3 levels.
  Rows want = {{Grey(0), Grey(0x80), Grey(0xFF)}, {Grey(0x10), Grey(0x20), Grey(0x30)}};
  Rows got = Pixels(grey.Get());
  ASSERT_EQ(got.size(), 2u);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_NEAR(GetRValue(got[y][x]), GetRValue(want[y][x]), 3) << x << "," << y;
  }

  // Chroma of a 2 x 2 picture is one shared sample (4:2:0), so only luminance is per pixel;
  // it is kept within 8 levels at quality 95.
  Owned colour(Read("colours.jpg", &why));
  ASSERT_TRUE(colour) << why;
  EXPECT_EQ(testing::HeaderOf(colour.Get()).biBitCount, 24);
  Rows c = Pixels(colour.Get());
  Rows source = {{kRed, kGreen}, {kBlue, kWhite}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) EXPECT_NEAR(Luma(c[y][x]), Luma(source[y][x]), 8) << x << "," << y;
  }
}

}  // namespace
}  // namespace uao::codecs
