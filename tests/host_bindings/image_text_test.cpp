// Text in images is checked through properties a change of font cannot break: where the ink
// lies, which values it takes, how many lines it makes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host_bindings/image.h"
#include "platform/afx/font.h"
#include "tests/host_bindings/image_test_support.h"

namespace {

using uao::image::testing::Quad;
using uao::image::testing::Rows;
using uao::image::testing::Values;

// The box is half-open like any RECT, so one ink pixel at (3, 4) gives {3, 4, 4, 5}. It starts
// inside out, which lets the first ink pixel set all four sides. With no ink it stays that way, so
// the box means something only when count is above 0.
struct Ink {
  int count = 0;
  RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  int other = 0;  // pixels that are neither ink nor the background
};

// Sorts each pixel into ink, background or other by its exact value. Both values are given as
// Values reads them: an index, or 0x00RRGGBB for 24 and 32 bits, which is not the byte order of a
// COLORREF. An image that Values cannot read gives no rows, so count and other are both 0, and a
// check of other needs one of count beside it.
Ink InkOf(const Vemo& image, uint32_t ink, uint32_t background) {
  Ink result;
  const Rows rows = Values(image);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const uint32_t v = rows[y][x];
      if (v == ink) {
        ++result.count;
        result.box.left = std::min<LONG>(result.box.left, static_cast<LONG>(x));
        result.box.top = std::min<LONG>(result.box.top, static_cast<LONG>(y));
        result.box.right = std::max<LONG>(result.box.right, static_cast<LONG>(x) + 1);
        result.box.bottom = std::max<LONG>(result.box.bottom, static_cast<LONG>(y) + 1);
      } else if (v != background) {
        ++result.other;
      }
    }
  }
  return result;
}

// gtest builds a new fixture for each test, so each starts with a font_ of its own, made in SetUp
// and valid for as long as the test runs.
class VemoDrawText : public ::testing::Test {
 protected:
  void SetUp() override {
    LOGFONTA lf{};
    // A negative height asks for the height of the characters, a positive one for that of the
    // whole cell, which includes internal leading.
    lf.lfHeight = -16;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "Arial");
    // A fatal failure here keeps the test body from running, so the tests can take font_ as
    // created.
    ASSERT_TRUE(font_.CreateFontIndirect(&lf));
  }

  // A 256-level grey image of the size, white.
  static void White(Vemo& image, LONG w, LONG h) {
    ASSERT_TRUE(image.CreateImage(8, w, h, 0, nullptr, 0, 0, 15, 0, 0));
    ASSERT_TRUE(image.Clear(255));
  }

  CFont font_;
};

TEST_F(VemoDrawText, DrawsUnsmoothedInkInTheValueInsideTheRectangle) {
  Vemo image;
  White(image, 80, 40);
  // The rectangle keeps clear of all four image edges, so ink that strays over its sides still
  // lands on pixels and is counted in the box.
  RECT rect{10, 5, 70, 35};
  ASSERT_TRUE(image.DrawTextA("Hello", &rect, &font_, 0, 1, VEM_TEXT_NOPREFIX));
  const Ink ink = InkOf(image, 0, 255);
  EXPECT_GT(ink.count, 20);
  EXPECT_EQ(ink.other, 0) << "every pixel is the value or untouched";
  EXPECT_GE(ink.box.left, rect.left);
  EXPECT_GE(ink.box.top, rect.top);
  EXPECT_LE(ink.box.right, rect.right);
  EXPECT_LE(ink.box.bottom, rect.bottom);
  // The slack of 4 pixels is for the blank space a glyph may have on its left: the ink may begin
  // at columns 10 to 13.
  EXPECT_LT(ink.box.left, rect.left + 4) << "top-left aligned";
}

TEST_F(VemoDrawText, ClipsToTheRectangleAndTheImage) {
  Vemo image;
  White(image, 30, 30);
  // Only columns 0 to 14 and rows 0 to 11 lie both in the rectangle and in the image. The text
  // begins 10 pixels left of the image, so ink in column 0 shows that glyphs are cut there, not
  // moved or dropped.
  RECT rect{-10, -4, 15, 12};
  ASSERT_TRUE(image.DrawTextA("WWWWWW", &rect, &font_, 0, 1, VEM_TEXT_NOPREFIX));
  const Ink ink = InkOf(image, 0, 255);
  EXPECT_GT(ink.count, 0);
  EXPECT_EQ(ink.box.left, 0) << "the glyphs run on from the left of the image";
  EXPECT_LE(ink.box.right, 15);
  EXPECT_LE(ink.box.bottom, 12);

  // Neither rectangle leaves anything to draw: this one begins at 40 on a 30-pixel image, the next
  // has its right and bottom before its left and top. Both calls must still succeed. They go to
  // the image already drawn on, so the count would rise if they inked any background pixel.
  RECT outside{40, 40, 90, 90};
  ASSERT_TRUE(image.DrawTextA("W", &outside, &font_, 0, 1, VEM_TEXT_NOPREFIX));
  RECT inverted{20, 20, 5, 5};
  ASSERT_TRUE(image.DrawTextA("W", &inverted, &font_, 0, 1, VEM_TEXT_NOPREFIX));
  EXPECT_EQ(InkOf(image, 0, 255).count, ink.count) << "empty rectangles draw nothing";
}

TEST_F(VemoDrawText, GivesIndexedImagesTheIndexItselfAndTrueColourTheColour) {
  // Entries 0 and 7 are both black: the ink must take index 7, not the first black.
  std::vector<RGBQUAD> table(256, Quad(255, 255, 255));
  table[0] = Quad(0, 0, 0);
  table[7] = Quad(0, 0, 0);
  Vemo indexed;
  ASSERT_TRUE(indexed.CreateImage(8, 40, 24, 256, table.data(), 0, 0, 15, 0, 0));
  ASSERT_EQ(indexed.GetImageType(), 10);
  ASSERT_TRUE(indexed.Clear(1));
  RECT rect{0, 0, 40, 24};
  ASSERT_TRUE(indexed.DrawTextA("A", &rect, &font_, 7, 1, VEM_TEXT_NOPREFIX));
  // Ink put in index 0 would look just as black, but here it counts as other and fails the test.
  const Ink ink = InkOf(indexed, 7, 1);
  EXPECT_GT(ink.count, 0);
  EXPECT_EQ(ink.other, 0);

  Vemo colour;
  ASSERT_TRUE(colour.CreateImage(24, 40, 24, 0, nullptr, 0, 0, 15, 0, 0));
  ASSERT_TRUE(colour.DrawTextA("A", &rect, &font_, RGB(255, 0, 0), 1, VEM_TEXT_NOPREFIX));
  // RGB(255, 0, 0) is the number 0x0000FF, with red in the low byte, while Values puts red on top,
  // hence 0xFF0000. The image is not cleared after its creation, so its blank must read as 0.
  const Ink red = InkOf(colour, 0xFF0000, 0x000000);
  EXPECT_EQ(red.count, ink.count) << "the same glyph in both";
  EXPECT_EQ(red.other, 0);
}

// Which pixels hold the value, row by row.
std::vector<std::vector<bool>> InkMap(const Vemo& image, uint32_t ink) {
  std::vector<std::vector<bool>> map;
  for (const auto& row : Values(image)) {
    map.emplace_back();
    for (uint32_t v : row) map.back().push_back(v == ink);
  }
  return map;
}

TEST_F(VemoDrawText, PutsTheSameInkOnEveryFormat) {
  // Entries 0 and 7 are both black, so value 7 has no colour of its own: that image takes
  // the glyphs through a two-level scratch, the others straight.
  std::vector<RGBQUAD> table(256, Quad(255, 255, 255));
  table[0] = Quad(0, 0, 0);
  table[7] = Quad(0, 0, 0);
  // The value goes to DrawTextA and ink is what Values reads back. They differ where the image
  // does not store the value as given: RGB(0, 0, 255) is 0xFF0000 going in and 0x0000FF coming
  // out, and white on two levels comes out as index 1.
  struct Case {
    const char* name;
    int bits;
    DWORD value;
    uint32_t ink;  // on a new image's blank, value 0
  };
  const Case cases[] = {
      {"grey", 8, 200, 200},
      {"true colour", 24, RGB(0, 0, 255), 0x0000FF},
      {"32 bits", 32, RGB(0, 0, 255), 0x0000FF},
      {"two-level", 1, 0xFFFFFF, 1},
      {"16 levels", 4, 3, 3},
  };
  // Clipped at the image's left and the rectangle's bottom.
  RECT rect{-6, 2, 70, 25};
  Vemo scratch;
  // A width of 67 is no multiple of 8 or 4, so rows end inside a byte at 1 bit (8 bytes and 3
  // bits) and need padding at 8 bits (67 bytes in 68).
  ASSERT_TRUE(scratch.CreateImage(8, 67, 29, 256, table.data(), 0, 0, 15, 0, 0));
  ASSERT_TRUE(scratch.Clear(1));
  ASSERT_TRUE(scratch.DrawTextA("Wag\r\nWig", &rect, &font_, 7, 1, VEM_TEXT_NOPREFIX));
  const auto expected = InkMap(scratch, 7);
  // Without this, images with no ink at all would match each other and pass.
  ASSERT_GT(InkOf(scratch, 7, 1).count, 40);
  for (const Case& c : cases) {
    Vemo image;
    ASSERT_TRUE(image.CreateImage(c.bits, 67, 29, 0, nullptr, 0, 0, 15, 0, 0)) << c.name;
    ASSERT_TRUE(image.DrawTextA("Wag\r\nWig", &rect, &font_, c.value, 1, VEM_TEXT_NOPREFIX)) << c.name;
    EXPECT_EQ(InkOf(image, c.ink, 0).other, 0) << c.name << ": unsmoothed";
    // Equal maps mean the same size and the same pixels, which is stricter than equal counts: a
    // shift by one pixel fails.
    EXPECT_TRUE(InkMap(image, c.ink) == expected) << c.name;
  }
}

TEST_F(VemoDrawText, FollowsTheFormatFlags) {
  RECT rect{0, 0, 120, 60};
  Vemo one, two;
  White(one, 120, 60);
  White(two, 120, 60);
  ASSERT_TRUE(one.DrawTextA("I", &rect, &font_, 0, 1, VEM_TEXT_NOPREFIX));
  ASSERT_TRUE(two.DrawTextA("I\r\nI", &rect, &font_, 0, 1, VEM_TEXT_NOPREFIX));
  const Ink single = InkOf(one, 0, 255), lines = InkOf(two, 0, 255);
  EXPECT_EQ(lines.count, 2 * single.count) << "CR LF starts a second line";
  // The second line must start at least one glyph height below the first: with an I 12 pixels
  // tall, the ink of both spans 24 or more.
  EXPECT_GE(lines.box.bottom - lines.box.top, 2 * (single.box.bottom - single.box.top));

  Vemo prefixed, plain;
  White(prefixed, 120, 60);
  White(plain, 120, 60);
  ASSERT_TRUE(prefixed.DrawTextA("&&", &rect, &font_, 0, 1, 0));
  ASSERT_TRUE(plain.DrawTextA("&&", &rect, &font_, 0, 1, VEM_TEXT_NOPREFIX));
  EXPECT_EQ(2 * InkOf(prefixed, 0, 255).count, InkOf(plain, 0, 255).count) << "&& is one & unless NOPREFIX";

  Vemo centred;
  White(centred, 120, 60);
  ASSERT_TRUE(centred.DrawTextA("I", &rect, &font_, 0, 1, VEM_TEXT_CENTER | VEM_TEXT_NOPREFIX));
  const Ink middle = InkOf(centred, 0, 255);
  // As right is exclusive, the mean of the two sides is the true middle: ink in columns 59 and 60
  // gives (59 + 61) / 2 = 60, half of 120. The tolerance covers uneven blank space beside the
  // glyph.
  EXPECT_NEAR((middle.box.left + middle.box.right) / 2.0, 60.0, 3.0);
}

// Each call on the white image spoils one argument of an otherwise valid call, so a 0 can be put
// down to that argument.
TEST_F(VemoDrawText, RefusesBadArguments) {
  Vemo image;
  White(image, 20, 20);
  RECT rect{0, 0, 20, 20};
  CFont none;
  EXPECT_EQ(image.DrawTextA("A", &rect, &font_, 0, 2, VEM_TEXT_NOPREFIX), 0) << "mode 2";
  EXPECT_EQ(image.DrawTextA("A", &rect, &font_, 0, 1, 0x8), 0) << "unknown format flag";
  // This is the first number above 0xFFFFFF, so it has a bit beyond the 24 of a colour.
  EXPECT_EQ(image.DrawTextA("A", &rect, &font_, 0x01000000, 1, VEM_TEXT_NOPREFIX), 0) << "value";
  EXPECT_EQ(image.DrawTextA("A", &rect, nullptr, 0, 1, VEM_TEXT_NOPREFIX), 0);
  EXPECT_EQ(image.DrawTextA("A", &rect, &none, 0, 1, VEM_TEXT_NOPREFIX), 0);
  EXPECT_EQ(image.DrawTextA(nullptr, &rect, &font_, 0, 1, VEM_TEXT_NOPREFIX), 0);
  EXPECT_EQ(image.DrawTextA("A", nullptr, &font_, 0, 1, VEM_TEXT_NOPREFIX), 0);
  // Refusal has to come before any drawing: the image is still without ink after all the calls.
  EXPECT_EQ(InkOf(image, 0, 255).count, 0);
  Vemo empty;
  EXPECT_EQ(empty.DrawTextA("A", &rect, &font_, 0, 1, VEM_TEXT_NOPREFIX), 0);
}

}  // namespace
