// Rendering and burning a document onto a page through the page API: pixels worked out from
// the drawing and merging rules, and the errors a host can read.
#include <gtest/gtest.h>

#include "annotations/bmp_stamp.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/masked_stamp.h"
#include "annotations/stroke.h"
#include "annotations/text_stamp.h"
#include "document/doc.h"
#include "page/burn.h"
#include "page/render.h"
#include "tests/annotations/run_length_picture.h"

namespace uao {
namespace {

// Blue, green, red of the pixel (x, y) counted from the top of a 24-bit picture.
std::array<int, 3> PixelAt(const PageImage& picture, int x, int y) {
  const BITMAPINFO* bi = picture.Image().GetBI();
  const auto* bits = reinterpret_cast<const uint8_t*>(bi) + bi->bmiHeader.biSize;
  const size_t stride = (static_cast<size_t>(picture.Width()) * 3 + 3) & ~size_t{3};
  const uint8_t* p = bits + static_cast<size_t>(picture.Height() - 1 - y) * stride + static_cast<size_t>(x) * 3;
  return {p[0], p[1], p[2]};
}

// A yellow mark over (5, 5)-(20, 15) and a blue line below it, on a white 24-bit page of
// 40 x 30 pixels at 100 dpi.
struct Scene {
  Scene() : page(PageImage::Blank(40, 30, 24, 100).Value()) {
    auto* mark = new CUAOMark;
    mark->rcPos = CRect(5, 5, 20, 15);
    doc.AddRir(mark);
    auto* line = new CUAOLine;
    line->rcPos = CRect(2, 25, 35, 20);
    line->crColor = 0x00FF0000;
    line->iPenWidth = 3;
    doc.AddRir(line);
  }
  CUAODoc doc;
  PageImage page;
};

constexpr std::array<int, 3> kWhite = {255, 255, 255};
constexpr std::array<int, 3> kYellow = {0, 255, 255};

TEST(RenderPage, DrawsThePageThenTheAnnotationsAtTheZoom) {
  Scene scene;
  RenderOptions options;
  options.zoom = 150;
  const PageImage view = RenderPage(scene.doc, scene.page, options).Value();
  // 40 x 30 at 150 % of 100 dpi shown on a 100 dpi screen.
  EXPECT_EQ(view.Width(), 60);
  EXPECT_EQ(view.Height(), 45);
  EXPECT_EQ(view.BitCount(), 24);
  EXPECT_EQ(view.Dpi(), 100);
  // The mark ANDs yellow into white: it covers device (7.5, 7.5)-(30, 22.5).
  EXPECT_EQ(PixelAt(view, 15, 15), kYellow);
  EXPECT_EQ(PixelAt(view, 40, 15), kWhite);
  EXPECT_EQ(PixelAt(view, 3, 3), kWhite);
}

TEST(RenderPage, ARegionHoldsThePixelsOfTheWholeViewThere) {
  Scene scene;
  RenderOptions options;
  options.zoom = 150;
  const PageImage whole = RenderPage(scene.doc, scene.page, options).Value();
  options.region = RECT{10, 7, 50, 40};
  const PageImage part = RenderPage(scene.doc, scene.page, options).Value();
  ASSERT_EQ(part.Width(), 40);
  ASSERT_EQ(part.Height(), 33);
  for (int y = 0; y < part.Height(); ++y) {
    for (int x = 0; x < part.Width(); ++x) {
      ASSERT_EQ(PixelAt(part, x, y), PixelAt(whole, x + 10, y + 7)) << "at " << x << ", " << y;
    }
  }
}

struct RenderErrorCase {
  const char* name;
  int zoom;
  std::optional<int> dpi;
  std::optional<RECT> region;
  std::string message;
};

void PrintTo(const RenderErrorCase& c, std::ostream* out) { *out << c.name; }

class RenderPageErrors : public ::testing::TestWithParam<RenderErrorCase> {};

TEST_P(RenderPageErrors, SayWhatIsWrong) {
  Scene scene;
  RenderOptions options;
  options.zoom = GetParam().zoom;
  options.dpi = GetParam().dpi;
  options.region = GetParam().region;
  const auto view = RenderPage(scene.doc, scene.page, options);
  ASSERT_FALSE(view);
  EXPECT_EQ(view.GetError().code, ErrorCode::kInvalidArgument);
  EXPECT_EQ(view.GetError().Message(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderPageErrors,
    ::testing::Values(
        // 40 pixels at 100 dpi times 64 times 9600 / 100 is 245760 pixels wide.
        RenderErrorCase{"TooLarge", 6400, 9600, std::nullopt,
                        "page: at zoom 6400 and 9600 dpi the view would be empty or wider or taller than 32767 pixels"},
        // 30 pixels at 1 % rounds to 0.
        RenderErrorCase{"Empty", 1, std::nullopt, std::nullopt,
                        "page: at zoom 1 and 100 dpi the view would be empty or wider or taller than 32767 pixels"},
        RenderErrorCase{"RegionBeyondTheView", 100, std::nullopt, RECT{0, 0, 41, 30},
                        "page: the region is empty or lies outside the view of 40 x 30 pixels"},
        RenderErrorCase{"EmptyRegion", 100, std::nullopt, RECT{5, 5, 5, 9},
                        "page: the region is empty or lies outside the view of 40 x 30 pixels"}),
    [](const ::testing::TestParamInfo<RenderErrorCase>& info) { return info.param.name; });

TEST(BurnPage, TintsThePageThroughAMarkAndSkipsWhatHasNoMask) {
  CUAODoc doc;
  auto* mark = new CUAOMark;
  mark->rcPos = CRect(5, 5, 20, 15);
  doc.AddRir(mark);
  doc.AddRir(new CUAOTextHighlight);
  PageImage page = PageImage::Blank(40, 30, 24).Value();
  const BurnCount count = BurnPage(doc, page).Value();
  EXPECT_EQ(count.burned, 1);
  EXPECT_EQ(count.skipped, 1);
  // As the mark's Draw does it: white AND yellow (the mark's default colour) is yellow.
  EXPECT_EQ(PixelAt(page, 10, 10), (std::array<int, 3>{0, 255, 255}));
  EXPECT_EQ(PixelAt(page, 30, 10), kWhite);
  EXPECT_EQ(page.BitCount(), 24);
}

TEST(BurnPage, BurnsRunLengthPicturesOfBothStampKinds) {
  using uao::annotations::testing::RunLengthPicture;
  CUAODoc doc;
  auto* plain = new CUAOBmpStamp;
  plain->hDib = RunLengthPicture(RGB(255, 0, 0), RGB(0, 0, 255));
  plain->rcPos = CRect(2, 2, 4, 4);
  doc.AddRir(plain);
  auto* masked = new CUAOBmpStampWithMask;  // without a mask, burned as the plain stamp
  masked->hImage = RunLengthPicture(RGB(0, 255, 0), RGB(0, 0, 0));
  masked->rcPos = CRect(10, 2, 12, 4);
  doc.AddRir(masked);
  PageImage page = PageImage::Blank(20, 10, 24).Value();
  const BurnCount count = BurnPage(doc, page).Value();
  EXPECT_EQ(count.burned, 2);
  const std::array<int, 3> red = {0, 0, 255};
  const std::array<int, 3> blue = {255, 0, 0};
  const std::array<int, 3> green = {0, 255, 0};
  const std::array<int, 3> black = {0, 0, 0};
  for (int x = 0; x < 2; ++x) {
    EXPECT_EQ(PixelAt(page, 2 + x, 2), red) << x;
    EXPECT_EQ(PixelAt(page, 2 + x, 3), blue) << x;
    EXPECT_EQ(PixelAt(page, 10 + x, 2), green) << x;
    EXPECT_EQ(PixelAt(page, 10 + x, 3), black) << x;
  }
  EXPECT_EQ(PixelAt(page, 4, 2), kWhite);
  EXPECT_EQ(PixelAt(page, 2, 4), kWhite);
}

// Kinds burned by their Draw on a true-colour page, placed at the ends of the coordinate range
// where their margins would overflow: nothing of them reaches the page, which stays white.
TEST(BurnPage, PlacesAtTheEndsOfTheCoordinateRangeLeaveThePage) {
  constexpr LONG kMin = -2147483647 - 1, kMax = 2147483647;
  CUAODoc doc;
  auto* stamp = new CUAOTextStamp;
  stamp->strText = "x";
  stamp->rcPos = CRect(kMin + 1, 0, kMin + 40, 10);
  doc.AddRir(stamp);
  auto* line = new CUAOLine;
  line->rcPos = CRect(kMax - 6, 0, kMax - 1, 10);
  line->iPenWidth = 3;
  doc.AddRir(line);
  auto* stroke = new CUAOStroke;
  stroke->rcPos = CRect(kMin, 0, kMax, 10);
  stroke->arrPoint.Add(CPoint(0, 0));
  stroke->arrPoint.Add(CPoint(0, 5));
  doc.AddRir(stroke);
  auto* outside = new CUAOStroke;  // points far outside its rectangle
  outside->rcPos = CRect(0, 0, 10, 10);
  outside->arrPoint.Add(CPoint(kMin, kMin));
  outside->arrPoint.Add(CPoint(kMin, 0));
  doc.AddRir(outside);
  PageImage page = PageImage::Blank(20, 10, 24).Value();
  ASSERT_TRUE(BurnPage(doc, page));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(PixelAt(page, x, y), kWhite) << x << ", " << y;
}

// A pen of negative width draws as a pen of one pixel; the room burned around it is never
// less than none.
TEST(BurnPage, AStrokeWithANegativePenIsBurnedWithinThePage) {
  CUAODoc doc;
  auto* stroke = new CUAOStroke;
  stroke->rcPos = CRect(2, 2, 8, 8);
  stroke->iPenWidth = -2147483647 - 1;
  stroke->arrPoint.Add(CPoint(1, 1));
  stroke->arrPoint.Add(CPoint(4, 1));
  doc.AddRir(stroke);
  PageImage page = PageImage::Blank(20, 10, 24).Value();
  ASSERT_TRUE(BurnPage(doc, page));
  const std::array<int, 3> red = {0, 0, 255};
  for (int x = 0; x < 20; ++x) EXPECT_EQ(PixelAt(page, x, 3), x >= 3 && x < 6 ? red : kWhite) << x;
  EXPECT_EQ(PixelAt(page, 4, 4), kWhite);
}

TEST(BurnPage, AnEmptyPageIsAnError) {
  CUAODoc doc;
  PageImage empty;
  const auto burned = BurnPage(doc, empty);
  ASSERT_FALSE(burned);
  EXPECT_EQ(burned.GetError().Message(), "page: the page is empty");
}

}  // namespace
}  // namespace uao
