// The view's zoom and scroll, and their agreement with the device context's mapping.
#include "apps/viewer/view_mapping.h"

#include <gtest/gtest.h>

namespace {

using uao::viewer::ViewMapping;

ViewMapping Mapping(SIZE page, SIZE client) {
  ViewMapping m;
  m.SetPage(page);
  m.SetClient(client);
  return m;
}

TEST(ViewMappingTest, FitWidthShowsThePageWidthExactlyAndFitPageTheWholePage) {
  // A4 at 300 dpi in a 1920 x 1080 view.
  ViewMapping m = Mapping({2480, 3508}, {1920, 1080});
  m.FitWidth();
  EXPECT_EQ(m.ViewSize().cx, 1920);
  // 3508 * 1920 / 2480 = 2715.87...
  EXPECT_EQ(m.ViewSize().cy, 2716);
  EXPECT_EQ(m.Percent(), 77);
  m.FitPage();
  // The height decides: 2480 * 1080 / 3508 = 763.5 -> 764, and the page is centred.
  EXPECT_EQ(m.ViewSize().cy, 1080);
  EXPECT_EQ(m.ViewSize().cx, 764);
  EXPECT_EQ(m.Scroll().x, -((1920 - 764) / 2));
  EXPECT_EQ(m.Scroll().y, 0);
}

TEST(ViewMappingTest, ZoomIsHeldBetweenTenAndSixteenHundredPercent) {
  ViewMapping m = Mapping({100, 100}, {50, 50});
  m.SetPercent(5);
  EXPECT_EQ(m.Percent(), 10);
  m.SetPercent(5000);
  EXPECT_EQ(m.Percent(), 1600);
  // A tiny page fitted to a wide view would be far beyond 1600 %.
  ViewMapping tiny = Mapping({4, 4}, {1000, 1000});
  tiny.FitWidth();
  EXPECT_EQ(tiny.Percent(), 1600);
}

TEST(ViewMappingTest, ConversionsRoundHalfAwayFromZeroAndFollowTheScroll) {
  ViewMapping m = Mapping({1000, 1000}, {200, 200});
  m.SetPercent(150);
  m.ScrollTo(POINT{30, 40});
  // 7 * 1.5 = 10.5 -> 11, minus the scroll.
  EXPECT_EQ(m.PageToClient(POINT{7, 7}).x, 11 - 30);
  EXPECT_EQ(m.PageToClient(POINT{7, 7}).y, 11 - 40);
  // Client 0 is view 30: 30 / 1.5 = 20.
  EXPECT_EQ(m.ClientToPage(POINT{0, 0}).x, 20);
  // Client 1 is view 31: 20.67 -> 21.
  EXPECT_EQ(m.ClientToPage(POINT{1, 0}).x, 21);
}

TEST(ViewMappingTest, ScrollStaysWhereThePageCoversTheView) {
  ViewMapping m = Mapping({1000, 1000}, {200, 100});
  m.SetPercent(100);
  m.ScrollTo(POINT{-50, 5000});
  EXPECT_EQ(m.Scroll().x, 0);
  EXPECT_EQ(m.Scroll().y, 900);
}

TEST(ViewMappingTest, SteppingTheZoomKeepsThePointUnderTheMouse) {
  ViewMapping m = Mapping({2000, 2000}, {400, 400});
  m.SetPercent(100);
  m.ScrollTo(POINT{100, 100});
  const POINT anchor{200, 120};
  const POINT before = m.ClientToPage(anchor);
  m.StepZoom(1, anchor);
  EXPECT_EQ(m.Percent(), 150);
  const POINT after = m.ClientToPage(anchor);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  // From a zoom between two steps, the next step each way.
  m.SetZoomAt(77, 100, anchor);
  m.StepZoom(1, anchor);
  EXPECT_EQ(m.Percent(), 100);
  m.SetZoomAt(77, 100, anchor);
  m.StepZoom(-1, anchor);
  EXPECT_EQ(m.Percent(), 75);
}

}  // namespace
