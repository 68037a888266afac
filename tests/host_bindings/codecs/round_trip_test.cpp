// Blocks written by our writers and read back: lossless formats give the same pixels and
// resolution; JPEG stays within a tolerance given with its reason.
#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host_bindings/codecs/image_io.h"
#include "tests/host_bindings/codecs/test_support.h"

namespace uao::codecs {
namespace {

using testing::BmpLayout;
using testing::ByteString;
using testing::Owned;
using testing::PackedDib;
using testing::Pixels;

// Puts a packed DIB's bytes into a fresh global memory block.
HGLOBAL Block(const ByteString& bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
  GlobalUnlock(h);
  return h;
}

ByteString Quads(std::initializer_list<std::array<uint8_t, 3>> rgb) {
  ByteString t;
  for (const auto& c : rgb) t.insert(t.end(), {c[2], c[1], c[0], 0});
  return t;
}

ByteString GreyRamp(int count) {
  ByteString t;
  for (int i = 0; i < count; ++i) {
    auto v = static_cast<uint8_t>(i * 255 / (count - 1));
    t.insert(t.end(), {v, v, v, 0});
  }
  return t;
}

struct RoundTrip {
  const char* name;
  BmpLayout layout;
};

// A case prints as its name; its bytes would say nothing.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class LosslessRoundTrip : public ::testing::TestWithParam<std::tuple<RoundTrip, ImageFormat>> {};

TEST_P(LosslessRoundTrip, KeepsPixelsAndResolution) {
  const auto& [c, format] = GetParam();
  Owned source(Block(PackedDib(c.layout)));
  std::vector<uint8_t> file;
  std::string why;
  ASSERT_TRUE(WriteImage(source.Get(), format, &file, &why)) << why;
  EXPECT_EQ(SniffFormat(file.data(), file.size()), format);
  Owned back(ReadImage(file.data(), file.size(), &why));
  ASSERT_TRUE(back) << why;
  // Pixels of the source are read through the BMP reader's conversion of the same block.
  std::vector<uint8_t> bmpFile;
  ASSERT_TRUE(WriteImage(source.Get(), ImageFormat::kBmp, &bmpFile));
  Owned expected(ReadImage(bmpFile.data(), bmpFile.size()));
  ASSERT_TRUE(expected);
  EXPECT_EQ(Pixels(back.Get()), Pixels(expected.Get()));
  EXPECT_EQ(testing::HeaderOf(back.Get()).biXPelsPerMeter, 2835);
  EXPECT_EQ(testing::HeaderOf(back.Get()).biYPelsPerMeter, 2835);
}

const RoundTrip kBlocks[] = {
    {"BlackWhite",
     {40, 10, 2, 1, BI_RGB, 2, {}, Quads({{0, 0, 0}, {255, 255, 255}}), {0xA5, 0xC0, 0, 0, 0x3C, 0x40, 0, 0}}},
    {"WhiteBlack",
     {40, 10, 2, 1, BI_RGB, 2, {}, Quads({{255, 255, 255}, {0, 0, 0}}), {0xA5, 0xC0, 0, 0, 0x3C, 0x40, 0, 0}}},
    {"TwoColours", {40, 3, 1, 1, BI_RGB, 2, {}, Quads({{255, 0, 0}, {0, 0, 255}}), {0xA0, 0, 0, 0}}},
    {"FourBitPalette", {40, 3, 1, 4, BI_RGB, 3, {}, Quads({{255, 0, 0}, {0, 255, 0}, {9, 8, 7}}), {0x01, 0x20, 0, 0}}},
    {"FourBitGrey", {40, 3, 1, 4, BI_RGB, 0, {}, GreyRamp(16), {0x0F, 0x70, 0, 0}}},
    {"EightBitGrey", {40, 3, 1, 8, BI_RGB, 0, {}, GreyRamp(256), {0, 0x80, 0xFF, 0}}},
    {"EightBitPalette", {40, 2, 2, 8, BI_RGB, 2, {}, Quads({{1, 2, 3}, {200, 100, 50}}), {1, 0, 0, 0, 0, 1, 0, 0}}},
    {"TwentyFour", {40, 2, 2, 24, BI_RGB, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}}},
    {"ThirtyTwo", {40, 2, 1, 32, BI_RGB, 0, {}, {}, {1, 2, 3, 0, 4, 5, 6, 0}}},
    // Blocks that are not plain are converted before they are written.
    {"TopDown", {40, 1, -2, 24, BI_RGB, 0, {}, {}, {1, 2, 3, 0, 4, 5, 6, 0}}},
    {"Rle8", {40, 4, 2, 8, BI_RLE8, 2, {}, Quads({{0, 0, 0}, {255, 0, 0}}), {3, 1, 0, 0, 2, 1, 0, 1}}},
    {"Bitfields565",
     {40,
      2,
      1,
      16,
      BI_BITFIELDS,
      0,
      {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0},
      {},
      {0x00, 0xF8, 0x1F, 0x00}}},
    {"V5Header", {124, 2, 1, 24, BI_RGB, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0}}},
};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<RoundTrip, ImageFormat>>& info) {
  const char* formats[] = {"", "Bmp", "Png", "Jpeg", "Tiff"};
  return std::string(std::get<0>(info.param).name) + formats[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Blocks, LosslessRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kBlocks),
                                            ::testing::Values(ImageFormat::kPng, ImageFormat::kTiff,
                                                              ImageFormat::kBmp)),
                         CaseName);

TEST(BmpWriter, WritesTheBlockBehindAFileHeader) {
  ByteString dib = PackedDib(kBlocks[0].layout);
  Owned source(Block(dib));
  std::vector<uint8_t> file;
  ASSERT_TRUE(WriteImage(source.Get(), ImageFormat::kBmp, &file));
  // "BM", file size, two reserved words, pixel offset 14 + 40 + 8.
  ByteString header = {'B', 'M', uint8_t(14 + dib.size()), 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0};
  EXPECT_EQ(ByteString(file.begin(), file.begin() + 14), header);
  EXPECT_EQ(ByteString(file.begin() + 14, file.end()), dib);
}

// Reads the compression and photometric tags of a TIFF written to a temporary file.
std::pair<int, int> TiffTags(const std::vector<uint8_t>& file) {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("codecs_tags_" + std::to_string(getpid()) + ".tif");
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
  }
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  uint16_t compression = 0, photometric = 0;
  TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFClose(tif);
  std::filesystem::remove(path);
  return {compression, photometric};
}

TEST(TiffWriter, StoresBilevelPagesAsG4WithWhiteAsZero) {
  Owned source(Block(PackedDib(kBlocks[0].layout)));
  std::vector<uint8_t> file;
  ASSERT_TRUE(WriteImage(source.Get(), ImageFormat::kTiff, &file));
  EXPECT_EQ(TiffTags(file), std::make_pair(COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE));
  // Read back as white = 1: the first row from the top is the second one stored, 0x3C 0x40.
  Owned back(ReadImage(file.data(), file.size()));
  auto* bytes = static_cast<const uint8_t*>(GlobalLock(back.Get()));
  EXPECT_EQ(bytes[48 + 4], 0x3C);
  EXPECT_EQ(bytes[48 + 5], 0x40);
  GlobalUnlock(back.Get());

  Owned colour(Block(PackedDib(kBlocks[7].layout)));
  ASSERT_TRUE(WriteImage(colour.Get(), ImageFormat::kTiff, &file));
  EXPECT_EQ(TiffTags(file), std::make_pair(COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB));
}

// 16 x 16 in four flat 8 x 8 quadrants, aligned to the JPEG blocks.
HGLOBAL Quadrants(uint16_t bits) {
  std::string why;
  HGLOBAL dib = AllocateDib(16, 16, bits, bits == 8 ? 256 : 0, &why);
  auto* b = static_cast<uint8_t*>(GlobalLock(dib));
  auto layout = ValidateDib(b, GlobalSize(dib));
  const COLORREF colours[4] = {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200), RGB(230, 230, 230)};
  const uint8_t greys[4] = {20, 90, 160, 230};
  if (bits == 8) {
    for (int i = 0; i < 256; ++i) DibColors(b, *layout)[i] = RGBQUAD{uint8_t(i), uint8_t(i), uint8_t(i), 0};
  }
  for (uint32_t y = 0; y < 16; ++y) {
    uint8_t* row = DibRow(b, *layout, y);
    for (size_t x = 0; x < 16; ++x) {
      size_t q = size_t{y / 8} * 2 + x / 8;
      if (bits == 8) {
        row[x] = greys[q];
      } else {
        row[3 * x] = GetBValue(colours[q]);
        row[3 * x + 1] = GetGValue(colours[q]);
        row[3 * x + 2] = GetRValue(colours[q]);
      }
    }
  }
  GlobalUnlock(dib);
  return dib;
}

int Distance(COLORREF a, COLORREF b) {
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

TEST(JpegRoundTrip, StaysCloseToTheSource) {
  for (uint16_t bits : {8, 24}) {
    Owned source(Quadrants(bits));
    std::vector<uint8_t> file;
    std::string why;
    ASSERT_TRUE(WriteImage(source.Get(), ImageFormat::kJpeg, &file, &why, 100)) << why;
    Owned back(ReadImage(file.data(), file.size(), &why));
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(testing::HeaderOf(back.Get()).biBitCount, bits);
    auto want = Pixels(source.Get());
    auto got = Pixels(back.Get());
    // Grey: each block is flat, so at quality 100 only the integer DCT's rounding remains (1).
    // Colour: chroma is kept at half resolution and upsampled smoothly, which blurs the two
    // pixels either side of a quadrant edge; the quadrant centres keep within 4.
    int tolerance = bits == 8 ? 1 : 4;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        bool nearEdge = (x >= 6 && x <= 9) || (y >= 6 && y <= 9);
        if (bits == 24 && nearEdge) continue;
        EXPECT_LE(Distance(got[y][x], want[y][x]), tolerance) << bits << " bits at " << x << "," << y;
      }
    }
  }
}

TEST(WriteImage, RefusesAnInvalidBlock) {
  Owned bad(Block(ByteString(10, 0)));
  std::vector<uint8_t> file;
  std::string why;
  EXPECT_FALSE(WriteImage(bad.Get(), ImageFormat::kPng, &file, &why));
  EXPECT_EQ(why, "header size 0 is not 40, 108 or 124");
  EXPECT_FALSE(WriteImage(nullptr, ImageFormat::kTiff, &file, &why));
  EXPECT_EQ(why, "no picture (null handle)");
}

}  // namespace
}  // namespace uao::codecs
