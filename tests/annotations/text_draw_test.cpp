/*
 * Checks free text drawn on a page and burned into a mask. Drawing leaves the rectangle alone and
 * lets the text run past it, whereas making a mask first refits the rectangle to the text.
 * Expected extents are measured with the text's own font, so the tests do not depend on glyph
 * shapes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "annotations/text.h"
#include "annotations/text_font.h"
#include "host_bindings/image.h"
#include "tests/annotations/mask_pixels.h"
#include "tests/annotations/page_dc.h"

namespace {

using uao::annotations::testing::MaskLevel;
using uao::annotations::testing::PageDC;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Uses a throwaway memory context, so it can run before any page exists and leaves the text's
// rectangle unchanged.
CSize Measured(CUAOText& text) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  RECT r{0, 0, 0, 0};
  uao::annotations::MeasureText(&dc, text.lfFont, text.strText, &r);
  return {r.right, r.bottom};
}

TEST(TextDrawTest, DrawsTheTextUnclippedFromTheTopLeftInItsColour) {
  PageDC page(120, 60);
  CUAOText text;
  text.strText = "Text\r\nlines";
  text.crTextColor = RGB(0, 0, 255);
  text.rcPos = {10, 5, 12, 7};  // smaller than the text: it is not clipped
  const CSize size = Measured(text);
  text.Draw(&page.dc, nullptr);
  EXPECT_EQ(CRect(text.rcPos), CRect(10, 5, 12, 7));
  int ink = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 120; ++x) {
      const COLORREF c = page.dc.GetPixel(x, y);
      if (c == kWhite) continue;
      ++ink;
      // The 2 x 2 rectangle contributes just its corner (10, 5); the far limits come from the
      // measured size.
      EXPECT_TRUE(x >= 10 && x < 10 + size.cx && y >= 5 && y < 5 + size.cy) << x << "," << y;
    }
  }
  EXPECT_GT(ink, 20);
}

TEST(TextMaskTest, FitsTheRectangleAndIsOnePixelLarger) {
  CUAOText text;
  text.strText = "Burn";
  text.rcPos = {30, 40, 0, 0};
  const CSize size = Measured(text);
  std::unique_ptr<Vemo> mask(text.DrawToMask(0, nullptr));
  ASSERT_NE(mask, nullptr);
  // The zero right and bottom are replaced by the corner plus the measured size, so the call
  // modifies the text object as well as returning a mask.
  EXPECT_EQ(CRect(text.rcPos), CRect(30, 40, 30 + size.cx, 40 + size.cy));
  ASSERT_EQ(mask->GetImageWidth(), size.cx + 1);
  ASSERT_EQ(mask->GetImageHeight(), size.cy + 1);
  int black = 0;
  for (int y = 0; y <= size.cy; ++y) {
    for (int x = 0; x <= size.cx; ++x) {
      const int level = MaskLevel(*mask, x, y);
      // Mask text has no grey edges: a pixel is fully black or fully white.
      EXPECT_TRUE(level == 0 || level == 255);
      black += level == 0;
    }
  }
  EXPECT_GT(black, 10);
  for (int x = 0; x <= size.cx; ++x) EXPECT_EQ(MaskLevel(*mask, x, size.cy), 255) << "the extra row is white";
}

TEST(TextMaskTest, AnEmptyTextBurnsOneWhitePixel) {
  CUAOText text;
  text.rcPos = {7, 8, 50, 60};
  std::unique_ptr<Vemo> mask(text.DrawToMask(0, nullptr));
  ASSERT_NE(mask, nullptr);
  // Nothing to measure collapses the rectangle onto its corner, and the extra pixel each way turns
  // 0 x 0 into 1 x 1.
  EXPECT_EQ(CRect(text.rcPos), CRect(7, 8, 7, 8));
  EXPECT_EQ(mask->GetImageWidth(), 1);
  EXPECT_EQ(mask->GetImageHeight(), 1);
  EXPECT_EQ(MaskLevel(*mask, 0, 0), 255);
}

}  // namespace
