/*
 * Draws packed bitmaps onto a small surface and compares its pixels, then builds palettes from
 * bitmaps and compares their entries. The drawing tests share a fixture that gives each of them a
 * new 4 x 4 surface of 24 bits, which they expect to start black. Pictures are assembled as bytes,
 * copied into a global memory block by Block and released by Owned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host_bindings/support.h"
#include "platform/gdi/gdi.h"
#include "tests/host_bindings/codecs/test_support.h"

namespace {

using uao::codecs::testing::BmpLayout;
using uao::codecs::testing::ByteString;
using uao::codecs::testing::kBlack;
using uao::codecs::testing::kBlue;
using uao::codecs::testing::kGreen;
using uao::codecs::testing::kRed;
using uao::codecs::testing::kWhite;
using uao::codecs::testing::Owned;
using uao::codecs::testing::PackedDib;

// The caller owns the returned block; the copy needs the lock because the block is movable.
HGLOBAL Block(const ByteString& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// 2 x 2, 24 bits: red, green over blue, white. Bottom-up rows store the bottom one first.
ByteString Quadrants(bool topDown) {
  // Pixels are blue, green, red, so 00 00 FF is red. Two pixels take six bytes, and two more pad
  // the row to a multiple of four.
  const ByteString top = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0};
  const ByteString bottom = {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0};
  ByteString pixels = topDown ? top : bottom;
  const ByteString& second = topDown ? bottom : top;
  pixels.insert(pixels.end(), second.begin(), second.end());
  // The negative height marks the rows as stored top first; both variants describe the same
  // picture.
  return PackedDib(BmpLayout{40, 2, topDown ? -2 : 2, 24, BI_RGB, 0, {}, {}, pixels});
}

class StretchDibBltTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = uao::gdi::Surface::Create(4, 4, 24);
    dc_ = uao::gdi::CreateSurfaceDC(surface_.get());
  }
  // The device context goes first; the surface it draws on is released later, with the fixture.
  void TearDown() override { DeleteDC(dc_); }

  // Reads the surface through the device context into rows from the top, addressed as [y][x].
  std::vector<std::vector<COLORREF>> Pixels() const {
    std::vector<std::vector<COLORREF>> rows(4, std::vector<COLORREF>(4));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = GetPixel(dc_, x, y);
    return rows;
  }

  std::unique_ptr<uao::gdi::Surface> surface_;
  HDC dc_ = nullptr;
};

TEST_F(StretchDibBltTest, DrawsTheWholePictureStretchedEitherRowOrder) {
  const std::vector<std::vector<COLORREF>> expected = {{kRed, kRed, kGreen, kGreen},
                                                       {kRed, kRed, kGreen, kGreen},
                                                       {kBlue, kBlue, kWhite, kWhite},
                                                       {kBlue, kBlue, kWhite, kWhite}};
  // The second round draws over the first, and the expected pixels are the same. Each source pixel
  // covers a square of 2 x 2.
  for (bool topDown : {false, true}) {
    Owned dib(Block(Quadrants(topDown)));
    ASSERT_TRUE(StretchDibBlt(dc_, 0, 0, 4, 4, dib.Get(), 0, 0, 2, 2, SRCCOPY)) << topDown;
    EXPECT_EQ(Pixels(), expected) << (topDown ? "top-down" : "bottom-up");
  }
}

TEST_F(StretchDibBltTest, CountsTheSourcePartFromTheTopLeft) {
  // This block stores its bottom row first. If the source position were counted in stored order,
  // (1, 0) would give white and (0, 1) red, not green and blue.
  Owned dib(Block(Quadrants(false)));
  ASSERT_TRUE(StretchDibBlt(dc_, 0, 0, 4, 2, dib.Get(), 1, 0, 1, 1, SRCCOPY));
  ASSERT_TRUE(StretchDibBlt(dc_, 0, 2, 4, 2, dib.Get(), 0, 1, 1, 1, SRCCOPY));
  EXPECT_EQ(Pixels(), (std::vector<std::vector<COLORREF>>{{kGreen, kGreen, kGreen, kGreen},
                                                          {kGreen, kGreen, kGreen, kGreen},
                                                          {kBlue, kBlue, kBlue, kBlue},
                                                          {kBlue, kBlue, kBlue, kBlue}}));
}

TEST_F(StretchDibBltTest, DrawsRunLengthPicturesThroughAPlainCopy) {
  // 2 x 1, run-length 8 bits: two pixels of index 1 (red), end of line, end of bitmap.
  const ByteString rle = PackedDib(
      BmpLayout{40, 2, 1, 8, BI_RLE8, 2, {}, {0, 0, 0, 0, 0, 0, 0xFF, 0}, {0x02, 0x01, 0x00, 0x00, 0x00, 0x01}});
  Owned dib(Block(rle));
  ASSERT_TRUE(StretchDibBlt(dc_, 1, 1, 2, 1, dib.Get(), 0, 0, 2, 1, SRCCOPY));
  // The row starts at x = 1 and is two pixels wide, so the black at both ends shows that nothing
  // was drawn beside it.
  EXPECT_EQ(Pixels()[1], (std::vector<COLORREF>{kBlack, kRed, kRed, kBlack}));
}

TEST_F(StretchDibBltTest, RefusesMissingAndInvalidPictures) {
  // Claims a 40-byte header but ends after the width.
  Owned junk(Block({0x28, 0, 0, 0, 2, 0, 0, 0}));
  EXPECT_FALSE(StretchDibBlt(dc_, 0, 0, 4, 4, nullptr, 0, 0, 2, 2, SRCCOPY));
  EXPECT_FALSE(StretchDibBlt(dc_, 0, 0, 4, 4, junk.Get(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(Pixels(), std::vector<std::vector<COLORREF>>(4, std::vector<COLORREF>(4, kBlack)));
}

// The first call passes no buffer and asks for zero entries, which returns the size of the
// palette; the second fills a vector of that size.
std::vector<PALETTEENTRY> EntriesOf(HPALETTE palette) {
  std::vector<PALETTEENTRY> entries(GetPaletteEntries(palette, 0, 0, nullptr));
  GetPaletteEntries(palette, 0, static_cast<UINT>(entries.size()), entries.data());
  return entries;
}

// Three sources are tried: the three used colours of an indexed picture, the 6 x 6 x 6 = 216
// colour cube for true colour without a table, and a true-colour picture's own table where it has
// one. The caller deletes each palette.
TEST(CreateDibPalette, TakesTheColourTableOrTheColourCube) {
  // 8 bits with three colours used: red, green, blue (stored blue, green, red, 0).
  Owned indexed(Block(
      PackedDib(BmpLayout{40, 1, 1, 8, BI_RGB, 3, {}, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0}, {0, 0, 0, 0}})));
  HPALETTE palette = CreateDibPalette(indexed.Get());
  ASSERT_NE(palette, nullptr);
  std::vector<PALETTEENTRY> e = EntriesOf(palette);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(RGB(e[0].peRed, e[0].peGreen, e[0].peBlue), kRed);
  EXPECT_EQ(RGB(e[1].peRed, e[1].peGreen, e[1].peBlue), kGreen);
  EXPECT_EQ(RGB(e[2].peRed, e[2].peGreen, e[2].peBlue), kBlue);
  DeleteObject(palette);

  Owned colour(Block(PackedDib(BmpLayout{40, 1, 1, 24, BI_RGB, 0, {}, {}, {1, 2, 3, 0}})));
  palette = CreateDibPalette(colour.Get());
  ASSERT_NE(palette, nullptr);
  e = EntriesOf(palette);
  ASSERT_EQ(e.size(), 216u);
  EXPECT_EQ(RGB(e[215].peRed, e[215].peGreen, e[215].peBlue), kWhite);
  // Blue changes fastest in the cube, in steps of 255 / 5 = 51.
  EXPECT_EQ(RGB(e[1].peRed, e[1].peGreen, e[1].peBlue), RGB(0, 0, 51));
  DeleteObject(palette);

  Owned hinted(Block(PackedDib(BmpLayout{40, 1, 1, 24, BI_RGB, 1, {}, {0x10, 0x20, 0x30, 0}, {1, 2, 3, 0}})));
  palette = CreateDibPalette(hinted.Get());
  e = EntriesOf(palette);
  ASSERT_EQ(e.size(), 1u) << "a true-colour picture's own table";
  EXPECT_EQ(RGB(e[0].peRed, e[0].peGreen, e[0].peBlue), RGB(0x30, 0x20, 0x10));
  DeleteObject(palette);

  EXPECT_EQ(CreateDibPalette(nullptr), nullptr);
}

}  // namespace
