// The page's pixels at a zoom: area averaging when shrinking, nearest pixels when enlarging.
#include "apps/viewer/page_raster.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using uao::viewer::kBackground;
using uao::viewer::PageRaster;

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlack = 0x00000000;

std::vector<uint32_t> Fill(const PageRaster& raster, RECT view) {
  std::vector<uint32_t> out(static_cast<size_t>((view.right - view.left) * (view.bottom - view.top)));
  raster.Fill(view, out.data(), static_cast<size_t>(view.right - view.left));
  return out;
}

TEST(PageRasterTest, AOnePixelRuleAtAQuarterIsAGreyLineNotAGap) {
  // 16 x 16 white with a black vertical rule in column 5 and a horizontal one in row 10.
  std::vector<uint32_t> pixels(size_t{16} * 16, kWhite);
  for (size_t i = 0; i < 16; ++i) {
    pixels[i * 16 + 5] = kBlack;
    pixels[size_t{10} * 16 + i] = kBlack;
  }
  PageRaster raster(16, 16, pixels);
  raster.SetZoom(1, 4);
  const std::vector<uint32_t> out = Fill(raster, RECT{0, 0, 4, 4});
  // Column 1 covers page columns 4..7: one of four is black, so 255 * 3 / 4 = 191.25 -> 191.
  EXPECT_EQ(out[0 * 4 + 1], 0x00BFBFBFu);
  // Row 2 covers page rows 8..11; (2, 1) covers the crossing: 7 of its 16 pixels are black,
  // 255 * 9 / 16 = 143.4 -> 143.
  EXPECT_EQ(out[2 * 4 + 1], 0x008F8F8Fu);
  EXPECT_EQ(out[2 * 4 + 0], 0x00BFBFBFu);
  EXPECT_EQ(out[0], kWhite);
}

TEST(PageRasterTest, ShrinkingByAFractionWeighsPartlyCoveredPixels) {
  // Three pixels red, green, blue shrunk to two: each screen pixel covers 1.5 page pixels.
  PageRaster raster(3, 1, {0x00FF0000, 0x0000FF00, 0x000000FF});
  raster.SetZoom(2, 3);
  const std::vector<uint32_t> out = Fill(raster, RECT{0, 0, 2, 1});
  // Pixel 0: all of red, half of green: red 255 / 1.5 = 170, green 127.5 / 1.5 = 85.
  EXPECT_EQ(out[0], 0x00AA5500u);
  EXPECT_EQ(out[1], 0x000055AAu);
}

TEST(PageRasterTest, EnlargingRepeatsTheNearestPixelAsTheMappingRoundsIt) {
  PageRaster raster(3, 1, {0x00000001, 0x00000002, 0x00000003});
  // At 150 % page pixel p covers screen [round(1.5 p), round(1.5 (p + 1))): 0 -> [0, 2),
  // 1 -> [2, 3), 2 -> [3, 5).
  raster.SetZoom(3, 2);
  const std::vector<uint32_t> out = Fill(raster, RECT{-1, 0, 6, 1});
  EXPECT_EQ(out, (std::vector<uint32_t>{kBackground, 1, 1, 2, 3, 3, kBackground}));
}

}  // namespace
