#include "annotations/stroke_tracker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "annotations/stroke.h"
#include "platform/display/headless.h"
#include "tests/platform/afx/tracking_host.h"

namespace {

using uao::display::HeadlessDriver;
using uao::test::DoubleScale;
using uao::test::R;
using uao::test::TrackingHost;

std::vector<CPoint> Points(const CUAOStroke& stroke) {
  std::vector<CPoint> out;
  for (INT_PTR i = 0; i < stroke.arrPoint.GetSize(); ++i) out.push_back(stroke.arrPoint.GetAt(i));
  return out;
}

using Pts = std::vector<CPoint>;

struct Capture {
  const char* name;
  int penWidth;
  bool doubleScale;
  std::optional<CRect> clip;
  // Mouse positions after the press at the first one; the last is where the button goes up.
  std::vector<POINT> path;
  int result;
  Pts points;
  CRect rect;
};

// Positions are device pixels of the view. With pen width 2 the half width h is 1: the
// rectangle is the bounding box grown by 1 and every offset is shifted by (1, 1).
const Capture kCaptures[] = {
    {"a click stores the press and the release",
     2,
     false,
     R(0, 0, 300, 200),
     {{50, 50}, {50, 50}},
     0,
     Pts{{1, 1}, {1, 1}},
     R(49, 49, 51, 51)},
    {"a drag inside the clip",
     2,
     false,
     R(0, 0, 300, 200),
     {{50, 50}, {55, 60}, {60, 70}, {60, 70}},
     1,
     Pts{{1, 1}, {6, 11}, {11, 21}, {11, 21}},
     R(49, 49, 61, 71)},
    // Leaving at (120, 70) from (80, 50): y = (20 * 100 - 70 * 80 + 50 * 120) / 40 = 60.
    {"leaving through the right edge stores the crossing once",
     2,
     false,
     R(0, 0, 100, 100),
     {{80, 50}, {120, 70}, {130, 90}, {90, 60}, {90, 60}},
     1,
     Pts{{1, 1}, {21, 11}, {11, 11}, {11, 11}},
     R(79, 49, 101, 61)},
    // Leaving at (10, 50) from (40, 50): y = (0 * 20 - 50 * 40 + 50 * 10) / -30 = 50. The
    // crossing (20, 50) counts as inside; moves further out would repeat it and add nothing.
    {"leaving through the left edge does not repeat the crossing",
     2,
     false,
     R(20, 0, 300, 200),
     {{40, 50}, {10, 50}, {5, 60}, {0, 70}, {0, 70}},
     1,
     Pts{{21, 1}, {1, 1}},
     R(19, 49, 41, 51)},
    // From (90, 90) to (150, 300): the right edge applies first, y = (210 * 100 - 300 * 90 +
    // 90 * 150) / 60 = 125, below the clip.
    {"a jump past a corner takes the first edge in order",
     2,
     false,
     R(0, 0, 100, 100),
     {{90, 90}, {150, 300}, {150, 300}},
     1,
     Pts{{1, 1}, {11, 36}},
     R(89, 89, 101, 126)},
    {"without a clip every position counts",
     2,
     false,
     std::nullopt,
     {{50, 50}, {400, 300}, {400, 300}},
     1,
     Pts{{1, 1}, {351, 251}, {351, 251}},
     R(49, 49, 401, 301)},
    // Two pixels a unit: (61, 81) is (30.5, 40.5), rounded to (31, 41), shown at (62, 82).
    // The bounding box (40, 40, 62, 82) is (20, 20, 31, 41) in units; h = 3 grows it to
    // (17, 17, 34, 44), (34, 34, 68, 88) in pixels.
    {"positions snap to the page's grid; pen width 6 grows by 3 units",
     6,
     true,
     std::nullopt,
     {{40, 40}, {61, 81}, {61, 81}},
     1,
     Pts{{3, 3}, {14, 24}, {14, 24}},
     R(34, 34, 68, 88)},
    {"a press outside the clip stores the press alone",
     2,
     false,
     R(0, 0, 30, 30),
     {{50, 50}, {60, 60}},
     1,
     Pts{{1, 1}},
     R(49, 49, 51, 51)},
};

class StrokeCaptureTest : public ::testing::Test {
 protected:
  // Presses at path[0], moves through the rest and releases at the last (without a move when
  // it is where the mouse already is), while the host's press handler runs the capture of a
  // tracker made by the stroke.
  int Run(const Capture& c, const std::function<void(HeadlessDriver&)>& extra = nullptr) {
    if (c.doubleScale) host_.prepare = DoubleScale;
    stroke_.iPenWidth = c.penWidth;
    tracker_.reset(static_cast<CStrokeTracker*>(stroke_.MakeTracker(host_.Wnd())));
    int result = -1;
    host_.onLeftDown = [&](CPoint at) {
      CClientDC dc(host_.Wnd());
      if (c.doubleScale) DoubleScale(&dc);
      CRect clip = c.clip.value_or(CRect());
      result = tracker_->RIRTrackRubberBand(&dc, at, 1, c.clip ? &clip : nullptr);
      MSG m{};
      if (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) && m.message == WM_QUIT) {
        quitCode_ = static_cast<int>(m.wParam);
      }
    };
    HeadlessDriver driver;
    driver.MoveTo(host_.At(c.path.front().x, c.path.front().y)).Press();
    for (size_t i = 1; i + 1 < c.path.size(); ++i) driver.MoveTo(host_.At(c.path[i].x, c.path[i].y));
    if (extra) extra(driver);
    const POINT up = c.path.back();
    const POINT before = c.path[c.path.size() - 2];
    if (up.x != before.x || up.y != before.y) driver.MoveTo(host_.At(up.x, up.y));
    driver.Release();
    TrackingHost::Run();
    return result;
  }
  void TearDown() override { tracker_.reset(); }

  TrackingHost host_;
  CUAOStroke stroke_;
  std::unique_ptr<CStrokeTracker> tracker_;
  // The code of a quit waiting after the capture returned, else 0.
  int quitCode_ = 0;
};

TEST_F(StrokeCaptureTest, PointsBecomePageOffsetsInsideTheGrownRectangle) {
  for (const Capture& c : kCaptures) {
    SCOPED_TRACE(c.name);
    stroke_.arrPoint.RemoveAll();
    EXPECT_EQ(Run(c), c.result);
    EXPECT_EQ(Points(stroke_), c.points);
    EXPECT_EQ(tracker_->m_rect, c.rect);
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST_F(StrokeCaptureTest, TheLineIsDrawnOnTheWindowInTheStrokesColourAndClipped) {
  stroke_.crColor = RGB(0, 0, 255);
  const Capture c{"", 1, false, R(0, 0, 100, 100), {{20, 50}, {80, 50}, {150, 50}, {150, 50}}, 1, {}, {}};
  const COLORREF outside = host_.PixelAt(120, 50);
  Run(c);
  EXPECT_EQ(host_.PixelAt(50, 50), RGB(0, 0, 255));
  EXPECT_EQ(host_.PixelAt(99, 50), RGB(0, 0, 255));
  EXPECT_EQ(host_.PixelAt(120, 50), outside);
}

TEST_F(StrokeCaptureTest, WithoutACaptureTheStrokeIsThePressAlone) {
  stroke_.iPenWidth = 2;
  tracker_.reset(static_cast<CStrokeTracker*>(stroke_.MakeTracker(host_.Wnd())));
  // Another window holds the capture: nothing is captured, and the press is stored as an
  // offset like any point.
  TrackingHost other({400, 50, 500, 150});
  int result = -1;
  host_.onLeftDown = [&](CPoint at) {
    ::SetCapture(other.hwnd);
    CClientDC dc(host_.Wnd());
    result = tracker_->RIRTrackRubberBand(&dc, at, 1, nullptr);
    ::ReleaseCapture();
  };
  HeadlessDriver driver;
  driver.Click(host_.At(50, 50));
  TrackingHost::Run();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Points(stroke_), (Pts{{1, 1}}));
  EXPECT_EQ(tracker_->m_rect, R(49, 49, 51, 51));

  // A context of no window has nothing to capture on.
  stroke_.arrPoint.RemoveAll();
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
  EXPECT_EQ(tracker_->RIRTrackRubberBand(&memory, CPoint(20, 30), 1, nullptr), 0);
  EXPECT_EQ(Points(stroke_), (Pts{{1, 1}}));
  EXPECT_EQ(tracker_->m_rect, R(19, 29, 21, 31));

  // A tracker of no stroke captures nothing and touches no points.
  CStrokeTracker lone;
  lone.pArrPoint = &stroke_.arrPoint;
  EXPECT_EQ(lone.RIRTrackRubberBand(&memory, CPoint(5, 5), 1, nullptr), 0);
  EXPECT_EQ(Points(stroke_), (Pts{{1, 1}}));
}

TEST_F(StrokeCaptureTest, ALostCaptureOrAQuitEndsTheCaptureWithThePointsSoFar) {
  const Capture c{"", 2, false, R(0, 0, 300, 200), {{50, 50}, {60, 60}, {90, 90}}, 1, {}, {}};
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "lost capture");
    stroke_.arrPoint.RemoveAll();
    quitCode_ = 0;
    int result = Run(c, [&](HeadlessDriver& d) {
      if (quit) {
        d.Then([] { PostQuitMessage(3); }).Wait(std::chrono::milliseconds(1));
      } else {
        d.Then([] { ::ReleaseCapture(); });
      }
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Points(stroke_), (Pts{{1, 1}, {11, 11}}));
    EXPECT_EQ(tracker_->m_rect, R(49, 49, 61, 61));
    // The quit is posted again for the loops outside.
    EXPECT_EQ(quitCode_, quit ? 3 : 0);
  }
}

TEST_F(StrokeCaptureTest, MakeTrackerGivesAMovingTrackerOnThePoints) {
  host_.prepare = DoubleScale;
  stroke_.rcPos = {10, 20, 60, 90};
  std::unique_ptr<CUAORectTracker> made(stroke_.MakeTracker(host_.Wnd()));
  auto* tracker = dynamic_cast<CStrokeTracker*>(made.get());
  ASSERT_NE(tracker, nullptr);
  EXPECT_EQ(tracker->pArrPoint, &stroke_.arrPoint);
  EXPECT_EQ(tracker->m_rect, R(20, 40, 120, 180));
  EXPECT_EQ(tracker->m_nStyle, 0x02u);
  EXPECT_EQ(host_.limitsAsked, 1);
}

}  // namespace
