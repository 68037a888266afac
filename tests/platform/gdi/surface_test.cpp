#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi.h"

namespace uao::gdi {
namespace {

struct LayoutCase {
  int bpp;
  int stride;        // for width 3
  int byte;          // offset within the row of pixel x = 2
  uint8_t expected;  // that byte after setting pixel 2 to the value below
  uint32_t value;
};

TEST(Surface, PackedRowLayoutPerDepth) {
  const LayoutCase cases[] = {
      {1, 4, 0, 0x20, 1},          {4, 4, 1, 0xA0, 0xA},
      {8, 4, 2, 0x7F, 0x7F},       {24, 12, 6, 0x33, 0x112233},  // blue byte first
      {32, 12, 8, 0x33, 0x112233},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.bpp);
    auto s = Surface::Create(3, 2, c.bpp);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->StrideBytes(), c.stride);
    s->SetPixel(2, 0, c.value);
    // Bottom-up: the top row is the last row of the block.
    EXPECT_EQ(s->Bits()[c.stride + c.byte], c.expected);
    EXPECT_EQ(s->GetPixel(2, 0), c.value);
    EXPECT_EQ(s->GetPixel(1, 0), 0u);
  }
}

TEST(Surface, NegativeHeightIsTopDown) {
  auto s = Surface::Create(2, -2, 8);
  s->SetPixel(1, 0, 9);
  EXPECT_EQ(s->Bits()[1], 9);
}

TEST(Surface, WrapsCallerBlockWithoutCopying) {
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[2];
  } info{{sizeof(BITMAPINFOHEADER), 9, 2, 1, 1, BI_RGB, 0, 0, 0, 0, 0}, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
  std::vector<uint8_t> bits(8, 0);
  auto s = Surface::Wrap(&info.h, bits.data());
  ASSERT_NE(s, nullptr);
  s->SetPixel(8, 1, 1);  // bottom row, ninth pixel: second byte's top bit
  EXPECT_EQ(bits[1], 0x80);
  EXPECT_EQ(s->PixelToColor(1), RGB(255, 255, 255));
  info.h.biCompression = BI_RLE8;
  EXPECT_EQ(Surface::Wrap(&info.h, bits.data()), nullptr);
}

TEST(Surface, RejectsBadSizes) {
  EXPECT_EQ(Surface::Create(0, 5, 8), nullptr);
  EXPECT_EQ(Surface::Create(5, 5, 16), nullptr);
  EXPECT_EQ(Surface::Create(Surface::kMaxDimension + 1, 1, 1), nullptr);
  // Both sides allowed, but 2^30 pixels are more than a surface may hold.
  EXPECT_EQ(Surface::Create(Surface::kMaxDimension, Surface::kMaxDimension, 32), nullptr);
  EXPECT_EQ(CreateBitmap(Surface::kMaxDimension, Surface::kMaxDimension, 1, 32, nullptr), nullptr);
}

TEST(Surface, NearestIndexTakesLowestOnTies) {
  RGBQUAD table[3] = {{0, 0, 100, 0}, {0, 0, 200, 0}, {0, 0, 100, 0}};
  auto s = Surface::Create(1, 1, 8, table, 3);
  EXPECT_EQ(s->ColorToPixel(RGB(150, 0, 0)), 0u);  // 100 and 200 equally far
  EXPECT_EQ(s->ColorToPixel(RGB(190, 0, 0)), 1u);
  EXPECT_EQ(s->ColorToPixel(RGB(0, 0, 0)), 3u);  // padded black entries
}

}  // namespace
}  // namespace uao::gdi
