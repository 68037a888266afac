/*
 * Draws a text stamp on a page context in one test and into a mask in the other. Both tests scan
 * the pixels to see where the text landed. Drawing on a context refits the stamp's rectangle to
 * the measured text, while burning into a mask leaves the rectangle alone and cuts the text at its
 * edges.
 */
#include <gtest/gtest.h>

#include <memory>

#include "annotations/text_font.h"
#include "annotations/text_stamp.h"
#include "host_bindings/image.h"
#include "tests/annotations/mask_pixels.h"
#include "tests/annotations/page_dc.h"

namespace {

using uao::annotations::testing::MaskLevel;
using uao::annotations::testing::PageDC;

TEST(TextStampDrawTest, FollowsItsTextOnTheContextDrawnOn) {
  PageDC page(160, 60);
  CUAOTextStamp stamp;
  stamp.strText = "APPROVED";
  stamp.crTextColor = RGB(255, 0, 0);
  stamp.rcPos = {20, 10, 400, 300};
  // Starts with no extent at the stamp's top left corner; the 380 x 290 rectangle set above must
  // shrink to what MeasureText puts here.
  RECT expected{20, 10, 20, 10};
  uao::annotations::MeasureText(&page.dc, stamp.lfFont, stamp.strText, &expected);
  stamp.Draw(&page.dc, nullptr);
  EXPECT_EQ(CRect(stamp.rcPos), CRect(expected));
  int red = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 160; ++x) {
      const COLORREF c = page.dc.GetPixel(x, y);
      if (c == RGB(255, 255, 255)) continue;
      // Pixels that are neither white nor pure red are allowed too, as long as they lie inside the
      // rectangle.
      red += c == RGB(255, 0, 0);
      EXPECT_TRUE(x >= expected.left && x < expected.right && y >= expected.top && y < expected.bottom);
    }
  }
  EXPECT_GT(red, 20);
}

TEST(TextStampMaskTest, ClipsTheTextToItsRectangle) {
  CUAOTextStamp stamp;
  stamp.strText = "WWWWWWWWWWWWWWWWWWWW";
  stamp.rcPos = {12, 8, 2, 0};  // normalised 10 x 8, so 11 x 9
  std::unique_ptr<Vemo> mask(stamp.DrawToMask(0, nullptr));
  ASSERT_NE(mask, nullptr);
  ASSERT_EQ(mask->GetImageWidth(), 11);
  ASSERT_EQ(mask->GetImageHeight(), 9);
  int black = 0;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 11; ++x) {
      if (MaskLevel(*mask, x, y) != 0) continue;
      ++black;
      EXPECT_TRUE(x < 10 && y < 8) << "clipped to (0, 0, 10, 8): " << x << "," << y;
    }
  }
  EXPECT_GT(black, 0);
  EXPECT_EQ(CRect(stamp.rcPos), CRect(12, 8, 2, 0)) << "burning does not refit the stamp";
}

}  // namespace
