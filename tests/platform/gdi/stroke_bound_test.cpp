#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/support/alloc_failure.h"

namespace uao::gdi::test {
namespace {

using uao::testing::FailNewAbove;

void DrawPolyline(HDC hdc, int width, int rop2, const std::vector<POINT>& points) {
  HPEN pen = CreatePen(PS_SOLID, width, kBlack);
  HGDIOBJ old = SelectObject(hdc, pen);
  SetROP2(hdc, rop2);
  Polyline(hdc, points.data(), static_cast<int>(points.size()));
  SelectObject(hdc, old);
  DeleteObject(pen);
}

// Round caps and joins cut by a clip box paint inside it what they paint when the whole of them
// is visible, and nothing outside it. The reference is drawn 32 pixels in from the edges of a
// larger canvas, where every circle of the stroke lies wholly on the page.
TEST(WidePenClip, CutCapsAndJoinsPaintTheirWholePixels) {
  const std::vector<POINT> line{{10, 12}, {50, 30}, {20, 50}};
  const RECT clips[] = {{20, 20, 28, 28}, {0, 0, 5, 64}, {30, 2, 33, 5}, {44, 40, 64, 64}, {0, 40, 9, 47}};
  for (int width : {40, 61}) {
    for (int rop2 : {R2_COPYPEN, R2_XORPEN}) {
      Canvas whole(128, 128);
      const std::vector<POINT> moved{{42, 44}, {82, 62}, {52, 82}};
      DrawPolyline(whole.Hdc(), width, rop2, moved);
      for (const RECT& clip : clips) {
        SCOPED_TRACE(::testing::Message() << "width " << width << " rop " << rop2 << " clip " << clip.left << ","
                                          << clip.top << "," << clip.right << "," << clip.bottom);
        Canvas cut(64, 64);
        IntersectClipRect(cut.Hdc(), clip.left, clip.top, clip.right, clip.bottom);
        DrawPolyline(cut.Hdc(), width, rop2, line);
        std::string expected, got;
        for (int y = 0; y < 64; ++y) {
          for (int x = 0; x < 64; ++x) {
            const bool in = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            expected += in ? Letter(whole.Pixels().PixelToColor(whole.Pixels().GetPixel(x + 32, y + 32))) : '.';
            got += Letter(cut.Pixels().PixelToColor(cut.Pixels().GetPixel(x, y)));
          }
          expected += '\n';
          got += '\n';
        }
        EXPECT_EQ(got, expected);
      }
    }
  }
}

// A dot of a pen far wider than the page, placed so that its circle's edge crosses the page at
// x = 4 (or y = 4): the centre is a half-integer and the radius w / 2 ends on a pixel boundary,
// and over the 8 rows the circle bends in by at most 4^2 / w, so pixel centres 3.5 are inside
// and 4.5 outside. No single allocation may exceed 64 MB however wide the pen.
TEST(WidePenClip, PensWiderThanThePageCostWhatThePageDoes) {
  const std::string left = std::string(8, '#') + '\n', right = std::string(8, '.') + '\n';
  const std::string columns = [] {
    std::string rows;
    for (int y = 0; y < 8; ++y) rows += "####....\n";
    return rows;
  }();
  const std::string reversed = [] {
    std::string rows;
    for (int y = 0; y < 8; ++y) rows += "....####\n";
    return rows;
  }();
  std::string halves;
  for (int y = 0; y < 8; ++y) halves += y < 4 ? left : right;
  struct Case {
    int width;
    POINT centre;
    const std::string& picture;
  };
  const Case cases[] = {
      {10'000'001, {-4'999'997, 3}, columns},      {(1 << 30) + 1, {-536'870'909, 3}, columns},
      {(1 << 30) + 1, {536'870'916, 3}, reversed}, {INT_MAX, {-1'073'741'820, 3}, columns},
      {INT_MAX, {3, -1'073'741'820}, halves},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "width " << c.width << " at " << c.centre.x << "," << c.centre.y);
    Canvas canvas(8, 8);
    FailNewAbove(64 << 20);
    DrawPolyline(canvas.Hdc(), c.width, R2_COPYPEN, {c.centre, c.centre});
    FailNewAbove(0);
    EXPECT_EQ(canvas.Picture(), c.picture);
  }
}

}  // namespace
}  // namespace uao::gdi::test
