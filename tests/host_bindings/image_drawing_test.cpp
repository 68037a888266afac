/*
 * Checks that making and filling an image in one call gives, byte for byte, the block that
 * creating and then clearing it gives, and that a device context made for an image draws straight
 * into its pixels. The comparison covers the whole global block, so header, colour table and row
 * padding count as much as the pixels. Freed memory is dirtied just before the one-call creation,
 * so that bytes it leaves unwritten are likely to differ from the expected ones.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host_bindings/image.h"
#include "platform/gdi/gdi.h"
#include "platform/win/global_memory.h"
#include "tests/host_bindings/image_test_support.h"

namespace {

using uao::image::CreateClearedImage;
using uao::image::CreateImageDC;
using uao::image::testing::Quad;
using uao::image::testing::Rows;
using uao::image::testing::Values;

// The length comes from the block's size and not from a terminator, so zero bytes inside the block
// are compared too.
std::string BlockBytes(const Vemo& image) {
  return {reinterpret_cast<const char*>(image.GetBI()), GlobalSize(image.GetHandle())};
}

// Leaves freed memory of about the block's size full of a pattern, so that a block whose
// table or padding is not written shows it.
void SoilTheHeap(size_t bytes) {
  std::vector<void*> blocks;
  // All four blocks are held before the first is freed, so the pattern covers four separate areas
  // instead of one area reused four times.
  for (int i = 0; i < 4; ++i) {
    blocks.push_back(std::malloc(bytes));
    std::memset(blocks.back(), 0xA5, bytes);
  }
  for (void* b : blocks) std::free(b);
}

TEST(CreateClearedImage, GivesTheBytesOfCreatingAndClearing) {
  const std::vector<RGBQUAD> two = {Quad(200, 0, 0), Quad(0, 0, 200)};
  struct Case {
    int bits;
    std::vector<RGBQUAD> table;  // of the image whose format is copied
    LONG width, height;
    LONGLONG value;
  };
  const Case cases[] = {
      {8, {}, 37, 5, 255},        {8, {}, 40, 3, 0xA0A0A0},     {8, two, 13, 4, 1},
      {1, {}, 29, 3, 0xFFFFFF},   {1, two, 70, 2, 1},           {4, {}, 9, 3, 11},
      {24, {}, 7, 5, 0x00112233}, {24, {}, 480, 150, 0x78F0FF}, {32, {}, 6, 2, 0x00445566},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.bits) + " bits, " + std::to_string(c.width) + " wide";
    RGBQUAD* colors = c.table.empty() ? nullptr : const_cast<RGBQUAD*>(c.table.data());
    // A 1 x 1 image is enough here: just its header and colour table serve as the description,
    // while the size comes from the case.
    Vemo format;
    ASSERT_TRUE(format.CreateImage(c.bits, 1, 1, static_cast<int>(c.table.size()), colors, 3780, 2835, 15, 0, 0));
    // A description may use fewer entries than its bit count allows; the rest become black.
    if (!c.table.empty()) format.GetBI()->bmiHeader.biClrUsed = static_cast<DWORD>(c.table.size());
    Vemo expected;
    ASSERT_TRUE(expected.CreateImage(format.GetBI(), c.width, c.height, 11, 15, 0, 0));
    ASSERT_TRUE(expected.Clear(c.value)) << name;
    SoilTheHeap(GlobalSize(expected.GetHandle()));
    Vemo like;
    ASSERT_TRUE(CreateClearedImage(like, *format.GetBI(), c.width, c.height, c.value)) << name;
    EXPECT_TRUE(BlockBytes(like) == BlockBytes(expected)) << name;
    // The overload that takes a bit count has no table argument, so it can be compared only for
    // cases that use the default table.
    if (!c.table.empty()) continue;
    Vemo plain;
    ASSERT_TRUE(plain.CreateImage(c.bits, c.width, c.height, 0, nullptr, 0, 0, 15, 0, 0));
    ASSERT_TRUE(plain.Clear(c.value));
    SoilTheHeap(GlobalSize(plain.GetHandle()));
    Vemo cleared;
    ASSERT_TRUE(CreateClearedImage(cleared, c.bits, c.width, c.height, c.value)) << name;
    EXPECT_TRUE(BlockBytes(cleared) == BlockBytes(plain)) << name;
  }
}

// The target holds 7, 7 beforehand and must still hold them after the refusals, so a refused call
// may not release or overwrite the old block first.
TEST(CreateClearedImage, FailsWhereCreatingOrClearingWouldAndKeepsTheImage) {
  Vemo image;
  ASSERT_TRUE(image.CreateImage(8, 2, 1, 0, nullptr, 0, 0, 15, 0, 0));
  ASSERT_TRUE(image.Clear(7));
  Vemo compressed;
  ASSERT_TRUE(compressed.CreateImage(8, 1, 1, 0, nullptr, 0, 0, 15, 0, 0));
  compressed.GetBI()->bmiHeader.biCompression = BI_RLE8;
  // No colour table follows this header in memory, so the refusal has to come from the header
  // alone.
  BITMAPINFOHEADER shortHeader{};
  shortHeader.biSize = 12;
  EXPECT_FALSE(CreateClearedImage(image, 8, 4, 4, -1));
  EXPECT_FALSE(CreateClearedImage(image, 8, 4, 4, 0x01000000));
  EXPECT_FALSE(CreateClearedImage(image, 16, 4, 4, 0));
  EXPECT_FALSE(CreateClearedImage(image, 8, 0, 4, 0));
  EXPECT_FALSE(CreateClearedImage(image, 8, 40000, 4, 0));
  EXPECT_FALSE(CreateClearedImage(image, *compressed.GetBI(), 4, 4, 0));
  EXPECT_FALSE(CreateClearedImage(image, *reinterpret_cast<BITMAPINFO*>(&shortHeader), 4, 4, 0));
  EXPECT_EQ(Values(image), (Rows{{7, 7}}));
}

TEST(CreateImageDC, DrawsOnThePixelsWhereTheyLie) {
  Vemo image;
  ASSERT_TRUE(CreateClearedImage(image, 24, 4, 3, 0x00FFFFFF));
  HDC dc = CreateImageDC(image);
  ASSERT_NE(dc, nullptr);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // The right and bottom edges are exclusive: columns 1 and 2 of row 1 are painted, two pixels in
  // all.
  const RECT part{1, 1, 3, 2};
  FillRect(dc, &part, red);
  DeleteObject(red);
  DeleteDC(dc);
  // Values read back are 0xRRGGBB, while RGB() puts red in the low byte, so the red brush shows up
  // as 0xFF0000.
  constexpr uint32_t w = 0xFFFFFF, r = 0xFF0000;
  EXPECT_EQ(Values(image), (Rows{{w, w, w, w}, {w, r, r, w}, {w, w, w, w}}));
  Vemo empty;
  EXPECT_EQ(CreateImageDC(empty), nullptr);
}

}  // namespace
