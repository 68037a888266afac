#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "annotations/arrow_head.h"
#include "annotations/line.h"
#include "host_bindings/image.h"
#include "tests/annotations/mask_pixels.h"
#include "tests/annotations/page_dc.h"

namespace {

using uao::annotations::ArrowHead;
using uao::annotations::ArrowLength;
using uao::annotations::testing::MaskLevel;
using uao::annotations::testing::PageDC;

bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

TEST(ArrowHeadTest, TrianglesFollowTheDirectionOfTheLine) {
  struct Case {
    const char* name;
    POINT tip;
    double ux, uy;
    int length;
    POINT second, third;
  };
  const Case cases[] = {
      // (0, 0) to (100, 0), L 4: the end point's head points back along -u, the start's along u.
      {"end of a horizontal line", {100, 0}, -1, 0, 4, {96, -4}, {96, 4}},
      {"start of a horizontal line", {0, 0}, 1, 0, 4, {4, 4}, {4, -4}},
      // (0, 0) to (30, 40), L 6, u = (0.6, 0.8).
      {"start of a slanted line", {0, 0}, 0.6, 0.8, 6, {-1, 8}, {8, 1}},
      {"end of a slanted line", {30, 40}, -0.6, -0.8, 6, {31, 32}, {22, 39}},
      // (100, 0) to (0, 0), L 8: the end point is (0, 0) and the head opens to the right.
      {"end of a line drawn leftwards", {0, 0}, 1, 0, 8, {8, 8}, {8, -8}},
      {"corners are held inside the coordinate range", {INT_MAX - 1, 0}, 1, 0, 8, {INT_MAX, 8}, {INT_MAX, -8}},
  };
  for (const Case& c : cases) {
    const auto head = ArrowHead(c.tip, c.ux, c.uy, c.length);
    EXPECT_TRUE(head[0] == c.tip) << c.name;
    EXPECT_TRUE(head[1] == c.second) << c.name << ": " << head[1].x << "," << head[1].y;
    EXPECT_TRUE(head[2] == c.third) << c.name << ": " << head[2].x << "," << head[2].y;
  }
}

TEST(ArrowHeadTest, LengthIsThePenWidthFromFourOnAndBounded) {
  const std::pair<int, int> cases[] = {{0, 4}, {1, 4}, {3, 4}, {4, 4}, {8, 8}, {-5, 4}, {INT_MIN, 4}, {INT_MAX, 32767}};
  for (auto [width, length] : cases) EXPECT_EQ(ArrowLength(width), length) << width;
}

TEST(LineDrawTest, DrawsThePenLineAndFillsHeadsWithTheCallersBrush) {
  struct Case {
    int arrowStyle;
    bool headAtEnd;
    bool headAtStart;
  };
  const Case cases[] = {{0, false, false}, {1, true, false},  {2, false, true},
                        {3, true, true},   {4, false, false}, {-1, false, false}};
  for (const Case& c : cases) {
    PageDC page(24, 12);
    CBrush black(RGB(0, 0, 0));
    CBrush* previous = page.dc.SelectObject(&black);
    CUAOLine line;
    line.rcPos = {2, 5, 20, 5};
    line.iPenWidth = 1;
    line.crColor = RGB(255, 0, 0);
    line.iArrowStyle = c.arrowStyle;
    line.Draw(&page.dc, nullptr);
    page.dc.SelectObject(previous);
    // The cosmetic line covers x 2 to 19 of row 5; the end point itself is not drawn unless a
    // head's outline passes through it.
    EXPECT_EQ(page.dc.GetPixel(10, 5), RGB(255, 0, 0)) << c.arrowStyle;
    EXPECT_EQ(page.dc.GetPixel(10, 4), RGB(255, 255, 255)) << c.arrowStyle;
    // Heads: the end's is (20, 5), (16, 1), (16, 9); the start's (2, 5), (6, 9), (6, 1). (17, 3)
    // and (5, 4) lie inside them, off their outlines.
    EXPECT_EQ(page.dc.GetPixel(17, 3), c.headAtEnd ? RGB(0, 0, 0) : RGB(255, 255, 255)) << c.arrowStyle;
    EXPECT_EQ(page.dc.GetPixel(5, 4), c.headAtStart ? RGB(0, 0, 0) : RGB(255, 255, 255)) << c.arrowStyle;
  }
}

TEST(LineMaskTest, IsTheLineBlackOnWhiteInsideTheMargin) {
  CUAOLine line;
  line.rcPos = {50, 20, 10, 20};  // drawn leftwards: the mask is the same
  std::unique_ptr<Vemo> bare(line.DrawToMask(0, nullptr));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetImageWidth(), 41);
  EXPECT_EQ(bare->GetImageHeight(), 1);
  EXPECT_EQ(MaskLevel(*bare, 20, 0), 0);

  std::unique_ptr<Vemo> margined(line.DrawToMask(5, nullptr));
  ASSERT_NE(margined, nullptr);
  EXPECT_EQ(margined->GetImageWidth(), 51);
  EXPECT_EQ(margined->GetImageHeight(), 11);
  // The line runs from (5, 5) to (45, 5), two pixels wide with flat ends.
  EXPECT_EQ(MaskLevel(*margined, 25, 5), 0);
  EXPECT_EQ(MaskLevel(*margined, 5, 5), 0);
  EXPECT_EQ(MaskLevel(*margined, 25, 0), 255);
  EXPECT_EQ(MaskLevel(*margined, 25, 10), 255);
  EXPECT_EQ(MaskLevel(*margined, 3, 5), 255);
  EXPECT_EQ(MaskLevel(*margined, 47, 5), 255);
}

TEST(LineMaskTest, RefusesNegativeMarginsAndOversizedMasks) {
  CUAOLine line;
  line.rcPos = {0, 0, 10, 10};
  EXPECT_EQ(line.DrawToMask(-1, nullptr), nullptr);
  EXPECT_EQ(line.DrawToMask(INT_MAX, nullptr), nullptr);
  line.rcPos = {INT_MIN, 0, INT_MAX, 0};
  EXPECT_EQ(line.DrawToMask(0, nullptr), nullptr);
}

}  // namespace
