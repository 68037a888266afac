#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "annotations/stroke.h"
#include "host_bindings/image.h"
#include "tests/annotations/mask_pixels.h"
#include "tests/annotations/page_dc.h"

namespace {

using uao::annotations::testing::MaskLevel;
using uao::annotations::testing::PageDC;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// At (2, 2, 8, 6) the points fall at (2, 2), (5, 2), (8, 2), (8, 6) and (5, 4): the two on the
// right and bottom edges are outside.
void MakeStroke(CUAOStroke& stroke) {
  // Points are stored relative to the rectangle's top-left corner, so (3, 2) lands at (5, 4) on
  // the page.
  stroke.rcPos = {2, 2, 8, 6};
  stroke.iPenWidth = 1;
  stroke.crColor = kBlack;
  for (CPoint p : {CPoint(0, 0), CPoint(3, 0), CPoint(6, 0), CPoint(6, 4), CPoint(3, 2)}) stroke.arrPoint.Add(p);
}

TEST(StrokeDrawTest, SkipsPointsOutsideItsRectangle) {
  PageDC page(10, 8);
  CUAOStroke stroke;
  MakeStroke(stroke);
  stroke.Draw(&page.dc, nullptr);
  // (2, 2) to (5, 2), then, skipping (8, 2) and (8, 6), (5, 2) to (5, 4).
  for (int x = 2; x <= 5; ++x) EXPECT_EQ(page.dc.GetPixel(x, 2), kBlack) << x;
  // This pixel is on the line that joins (5, 2) straight to (5, 4) once the two points between
  // them are dropped.
  EXPECT_EQ(page.dc.GetPixel(5, 3), kBlack);
  EXPECT_EQ(page.dc.GetPixel(6, 2), kWhite);
  EXPECT_EQ(page.dc.GetPixel(7, 2), kWhite);
  // The line from (8, 2) to (8, 6) would cross this pixel if edge points were drawn.
  EXPECT_EQ(page.dc.GetPixel(8, 4), kWhite);
}

// Lines through the points overlap at their joints, where a wide pen's round ends meet. A
// raster operation that repeats alike paints there what the lines drawn one by one paint; an
// inverting one is applied by each line, so the joint's centre is inverted twice and comes
// back white.
TEST(StrokeDrawTest, WidePenJointsTakeTheOperationOnceForEachLine) {
  const CPoint points[] = {CPoint(5, 5), CPoint(20, 20), CPoint(35, 5), CPoint(35, 25)};
  for (int rop : {R2_COPYPEN, R2_MASKPEN, R2_XORPEN, R2_NOT}) {
    SCOPED_TRACE(rop);
    PageDC drawn(40, 30), by_hand(40, 30);
    CUAOStroke stroke;
    stroke.rcPos = {0, 0, 40, 30};
    stroke.iPenWidth = 7;
    stroke.crColor = RGB(0, 96, 160);
    for (CPoint p : points) stroke.arrPoint.Add(p);
    drawn.dc.SetROP2(rop);
    stroke.Draw(&drawn.dc, nullptr);

    CPen pen(PS_SOLID, 7, stroke.crColor);
    CPen* previous = by_hand.dc.SelectObject(&pen);
    by_hand.dc.SetROP2(rop);
    by_hand.dc.MoveTo(points[0]);
    for (size_t i = 1; i < std::size(points); ++i) by_hand.dc.LineTo(points[i]);
    by_hand.dc.SelectObject(previous);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_EQ(drawn.dc.GetPixel(x, y), by_hand.dc.GetPixel(x, y)) << x << "," << y;
    if (rop == R2_XORPEN || rop == R2_NOT) {
      EXPECT_EQ(drawn.dc.GetPixel(20, 20), kWhite);
      EXPECT_NE(drawn.dc.GetPixel(10, 10), kWhite);
    }
  }
}

TEST(StrokeDrawTest, DrawsNothingWithoutPoints) {
  PageDC page(4, 4);
  CUAOStroke stroke;
  stroke.rcPos = {0, 0, 4, 4};
  stroke.Draw(&page.dc, nullptr);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(page.dc.GetPixel(x, y), kWhite);
  }
}

TEST(StrokeMaskTest, DrawsEveryPointAtItsOffset) {
  CUAOStroke stroke;
  MakeStroke(stroke);
  std::unique_ptr<Vemo> mask(stroke.DrawToMask(0, nullptr));
  ASSERT_NE(mask, nullptr);
  // The rectangle is 6 x 4, and the offsets 6 and 4 on its far edges need columns 0 to 6 and rows
  // 0 to 4, hence 7 x 5.
  EXPECT_EQ(mask->GetImageWidth(), 7);
  EXPECT_EQ(mask->GetImageHeight(), 5);
  // (0, 0) to (6, 0) to (6, 4): no point is skipped in the mask.
  for (int x = 0; x <= 6; ++x) EXPECT_EQ(MaskLevel(*mask, x, 0), 0) << x;
  for (int y = 0; y <= 3; ++y) EXPECT_EQ(MaskLevel(*mask, 6, y), 0) << y;
  EXPECT_EQ(MaskLevel(*mask, 0, 4), 255);
  EXPECT_EQ(MaskLevel(*mask, 1, 2), 255);
}

TEST(StrokeMaskTest, WithoutPointsIsAllWhite) {
  CUAOStroke stroke;
  stroke.rcPos = {3, 2, 0, 0};  // normalised 3 x 2, so 4 x 3
  std::unique_ptr<Vemo> mask(stroke.DrawToMask(0, nullptr));
  ASSERT_NE(mask, nullptr);
  ASSERT_EQ(mask->GetImageWidth(), 4);
  ASSERT_EQ(mask->GetImageHeight(), 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(MaskLevel(*mask, x, y), 255);
  }
}

TEST(StrokeMaskTest, RefusesOversizedMasks) {
  CUAOStroke stroke;
  // The width alone is over the limit; the result is null rather than a smaller mask.
  stroke.rcPos = {0, 0, 40000, 1};
  EXPECT_EQ(stroke.DrawToMask(0, nullptr), nullptr);
}

}  // namespace
