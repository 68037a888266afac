#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "annotations/mark.h"
#include "host_bindings/image.h"
#include "platform/afx/dc.h"
#include "platform/gdi/gdi.h"
#include "tests/annotations/mask_pixels.h"
#include "tests/annotations/page_dc.h"

namespace {

using uao::annotations::testing::MaskLevel;
using uao::annotations::testing::PageDC;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST(MarkDrawTest, TintsItsAreaOrPaintsItWhite) {
  struct Case {
    const char* name;
    COLORREF color;
    RECT pos;
    COLORREF onWhite;  // what a white page pixel inside the area becomes
    COLORREF onBlack;  // and the black one
  };
  const Case cases[] = {
      {"yellow ANDs into the page", 0x0000FFFF, {1, 0, 5, 2}, RGB(255, 255, 0), kBlack},
      {"white paints white", 0x00FFFFFF, {1, 0, 5, 2}, kWhite, kWhite},
      {"one bit from white still ANDs", 0x00FFFFFE, {1, 0, 5, 2}, RGB(254, 255, 255), kBlack},
      {"an inverted rectangle covers the same pixels", 0x0000FFFF, {5, 2, 1, 0}, RGB(255, 255, 0), kBlack},
  };
  for (const Case& c : cases) {
    PageDC page(8, 4);  // white, with a black column at x = 3
    CDC& dc = page.dc;
    for (int y = 0; y < 4; ++y) dc.SetPixel(3, y, kBlack);
    CUAOMark mark;
    mark.crColor = c.color;
    mark.rcPos = c.pos;
    const int saved = dc.SaveDC();
    mark.Draw(&dc, nullptr);
    EXPECT_EQ(dc.SaveDC(), saved + 1) << c.name << ": the context's saved states are balanced";
    dc.RestoreDC(-1);
    dc.RestoreDC(-1);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool inside = x >= 1 && x < 5 && y < 2;
        const COLORREF before = x == 3 ? kBlack : kWhite;
        const COLORREF expected = !inside ? before : x == 3 ? c.onBlack : c.onWhite;
        EXPECT_EQ(dc.GetPixel(x, y), expected) << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(MarkMaskTest, IsAUniformGreyImageOnePixelLargerEachWay) {
  CUAOMark mark;
  mark.rcPos = {20, 30, 10, 10};  // normalised to (10, 10, 20, 30): 10 x 20, so 11 x 21
  std::unique_ptr<Vemo> mask(mark.DrawToMask(0, nullptr));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->GetImageWidth(), 11);
  EXPECT_EQ(mask->GetImageHeight(), 21);
  EXPECT_EQ(mask->GetImageType(), 5);
  int grey = 0;
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 11; ++x) grey += MaskLevel(*mask, x, y) == 0xA0;
  }
  EXPECT_EQ(grey, 11 * 21);
  EXPECT_EQ(mark.rcPos.left, 20) << "the mark's own rectangle is left as it was";
}

TEST(MarkMaskTest, RefusesMasksBeyondTheLimitWithoutWrapping) {
  const RECT refused[] = {{0, 0, 40000, 10}, {0, 0, 10, 32767}, {INT_MIN, 0, INT_MAX, 1}, {0, INT_MAX, 1, INT_MIN}};
  for (const RECT& pos : refused) {
    CUAOMark mark;
    mark.rcPos = pos;
    EXPECT_EQ(mark.DrawToMask(0, nullptr), nullptr) << pos.left << "," << pos.top << "," << pos.right;
  }
  CUAOMark largest;
  largest.rcPos = {0, 0, 32766, 0};  // 32767 x 1
  std::unique_ptr<Vemo> mask(largest.DrawToMask(0, nullptr));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->GetImageWidth(), 32767);
}

}  // namespace
