/*
 * Checks the tracker that moves and reshapes a line annotation, using simulated mouse input on a
 * headless window. A drag test takes a snapshot, sets a callback that calls Track when the button
 * goes down, gives the driver its moves and runs the host; then it compares the result, the
 * rectangle and the window with the snapshot. Trackers made by the fixture share one line
 * annotation, and the tests set pRir to null when they are done with a tracker.
 */
#include "trackers/line_tracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "annotations/line.h"
#include "platform/display/headless.h"
#include "tests/platform/afx/tracking_host.h"

namespace {

using uao::display::HeadlessDriver;
using uao::test::DoubleScale;
using uao::test::R;
using uao::test::TrackingHost;

class LineTrackerTest : public ::testing::Test {
 protected:
  // A tracker on the line annotation with the given pen, shown on the host.
  std::unique_ptr<CLineTracker> Tracker(CRect line, int penWidth) {
    // The pen width goes into the shared annotation, not the tracker, so a later call also changes
    // it for trackers made before.
    line_.iPenWidth = penWidth;
    auto tracker = std::make_unique<CLineTracker>();
    tracker->m_rect = line;
    tracker->m_nStyle = 0x0A;
    tracker->pRir = &line_;
    tracker->pTrackWnd = host_.Wnd();
    return tracker;
  }
  void TearDown() override { line_.rcPos = {0, 0, 0, 0}; }

  TrackingHost host_;
  CUAOLine line_;
};

TEST_F(LineTrackerTest, HandlesAreAThirdOfThePenWidthAtLeastTwo) {
  const struct {
    int penWidth;
    // The division is whole: 8 / 3 gives 2. Both 0 and -9 come out below the minimum and are
    // raised to 2.
    int size;
  } cases[] = {{9, 3}, {8, 2}, {0, 2}, {15, 5}, {-9, 2}};
  for (const auto& c : cases) {
    auto tracker = Tracker(R(10, 50, 200, 50), c.penWidth);
    EXPECT_EQ(tracker->GetHandleSize(nullptr), c.size) << c.penWidth;
    tracker->pRir = nullptr;
  }
}

TEST_F(LineTrackerTest, HitsFollowTheLineAndItsEnds) {
  auto horizontal = Tracker(R(10, 50, 200, 50), 2);
  auto leftward = Tracker(R(200, 50, 10, 50), 2);
  auto diagonal = Tracker(R(10, 10, 100, 100), 2);
  const struct {
    const char* name;
    CLineTracker* tracker;
    POINT point;
    // HitTestHandles tells the parts apart: 0 is the first end, 2 the second, 8 the line between
    // and -1 a miss. HitTest answers merely whether the line was hit, with 8 or -1.
    int handles;
    int hit;
  } cases[] = {
      {"first end point", horizontal.get(), {10, 50}, 0, 8},
      {"second end point", horizontal.get(), {200, 50}, 2, 8},
      {"the middle", horizontal.get(), {105, 50}, 8, 8},
      {"far from the line", horizontal.get(), {105, 80}, -1, -1},
      {"a leftward line's first end is at its left member", leftward.get(), {200, 50}, 0, 8},
      {"and its second at its right member", leftward.get(), {10, 50}, 2, 8},
      {"a corner handle off a diagonal line hits nothing", diagonal.get(), {100, 10}, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.tracker->HitTestHandles(c.point), c.handles);
    EXPECT_EQ(c.tracker->HitTest(c.point), c.hit);
  }
  for (auto* t : {horizontal.get(), leftward.get(), diagonal.get()}) t->pRir = nullptr;
}

TEST_F(LineTrackerTest, DragsAnEndOrTheWholeLineAndErasesItsInvertedFeedback) {
  const struct {
    const char* name;
    CRect line;
    int penWidth;
    POINT from;
    POINT to;
    int result;
    // Dragging an end moves that end alone to the release point. Dragging the middle shifts both
    // ends by the same distance: from (85, 70) to (95, 60) is (10, -10), so (20, 20, 150, 120)
    // becomes (30, 10, 160, 110).
    CRect expected;
  } cases[] = {
      {"the first end", R(10, 50, 200, 50), 2, {10, 50}, {30, 80}, 1, R(30, 80, 200, 50)},
      {"the second end of a leftward line", R(200, 50, 10, 50), 2, {10, 50}, {40, 20}, 1, R(200, 50, 40, 20)},
      {"the whole line by its middle", R(10, 50, 200, 50), 2, {105, 50}, {125, 60}, 1, R(30, 60, 220, 60)},
      {"a wide dotted line", R(20, 20, 150, 120), 7, {85, 70}, {95, 60}, 1, R(30, 10, 160, 110)},
      {"a press off the line", R(10, 50, 200, 50), 2, {105, 80}, {125, 90}, 0, R(10, 50, 200, 50)},
  };
  host_.prepare = DoubleScale;  // the feedback pen is twice the pen width wide
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    line_.iPenStyle = c.penWidth == 7 ? PS_DOT : PS_SOLID;
    auto tracker = Tracker(c.line, c.penWidth);
    const std::vector<uint8_t> before = host_.Snapshot();
    // Neither of the values a case expects, so a press that did not reach the callback fails the
    // test.
    int result = -1;
    host_.onLeftDown = [&](CPoint at) { result = tracker->Track(host_.Wnd(), at, 1, nullptr); };
    HeadlessDriver driver;
    driver.Drag(host_.At(c.from.x, c.from.y), host_.At(c.to.x, c.to.y), 3);
    TrackingHost::Run();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(tracker->m_rect, c.expected);
    // Inverting the same pixels twice restores them. If a feedback line were erased at another
    // place or width than it was drawn, the window would differ from the snapshot.
    EXPECT_EQ(host_.Snapshot(), before) << "a feedback line was left on the window";
    tracker->pRir = nullptr;
  }
}

TEST_F(LineTrackerTest, TheFeedbackIsTheInvertedLineAndASecondDragStartsClean) {
  auto tracker = Tracker(R(10, 50, 200, 50), 2);
  const std::vector<uint8_t> before = host_.Snapshot();
  // Taken before the drag at the spot the line will cross once it is moved down by 20, since the
  // expected feedback is the inverse of what was there.
  const COLORREF onMoved = host_.PixelAt(100, 70);
  COLORREF during = 0;
  for (int drag = 0; drag < 2; ++drag) {
    host_.onLeftDown = [&](CPoint at) { tracker->Track(host_.Wnd(), at, 1, nullptr); };
    HeadlessDriver driver;
    driver.MoveTo(host_.At(100, 50))
        .Press()
        .MoveTo(host_.At(100, 70))
        .Then([&] { during = host_.PixelAt(100, 70); })
        .Release();
    TrackingHost::Run();
    EXPECT_EQ(during, TrackingHost::Inverted(onMoved));
    EXPECT_EQ(host_.Snapshot(), before);
    // The first drag left the line at height 70; without this the second press at (100, 50) would
    // miss it.
    tracker->m_rect = R(10, 50, 200, 50);
  }
  tracker->pRir = nullptr;
}

TEST_F(LineTrackerTest, DrawFillsTheTwoEndHandlesOnly) {
  auto tracker = Tracker(R(10, 50, 200, 50), 2);
  // A spot just above the middle of the line, compared again after drawing to show that nothing is
  // painted between the handles.
  const COLORREF outlineSpot = host_.PixelAt(100, 49);
  CClientDC dc(host_.Wnd());
  DoubleScale(&dc);  // drawn in device pixels all the same
  tracker->Draw(&dc);
  const COLORREF black = RGB(0, 0, 0);
  // Handle 0 is (9, 49, 11, 51), two pixels wide, so it is filled grown to (8, 48, 12, 52).
  EXPECT_EQ(host_.PixelAt(8, 48), black);
  EXPECT_EQ(host_.PixelAt(11, 51), black);
  EXPECT_NE(host_.PixelAt(12, 52), black);
  // The second end's handle is (199, 49, 201, 51), grown to (198, 48, 202, 52): (201, 51) is its
  // last pixel and (198, 47) lies just above it.
  EXPECT_EQ(host_.PixelAt(201, 51), black);
  EXPECT_NE(host_.PixelAt(198, 47), black);
  EXPECT_EQ(host_.PixelAt(100, 49), outlineSpot);
  tracker->pRir = nullptr;
}

TEST_F(LineTrackerTest, InflateRectGrowsByTwiceThePenWidthAtLeastTwo) {
  CClientDC dc(host_.Wnd());
  const struct {
    int penWidth;
    // The input runs from right to left, so it is first put in order as (10, 10, 50, 40). Pen
    // width 5 then adds 10 on each side, giving (0, 0, 60, 50); widths 0 and 1 both add 2.
    CRect out;
  } cases[] = {{1, R(8, 8, 52, 42)}, {5, R(0, 0, 60, 50)}, {0, R(8, 8, 52, 42)}};
  for (const auto& c : cases) {
    auto tracker = Tracker(R(50, 40, 10, 10), c.penWidth);
    CRect rc = R(50, 40, 10, 10);
    EXPECT_EQ(tracker->InflateRect(&dc, rc), c.out) << c.penWidth;
    tracker->pRir = nullptr;
  }
}

TEST_F(LineTrackerTest, TheCursorShowsOnlyOverTheLine) {
  auto tracker = Tracker(R(10, 50, 200, 50), 2);
  for (const auto& [point, shown] : {std::pair{POINT{105, 50}, 1}, std::pair{POINT{105, 80}, 0}}) {
    // SetCursor is given no point, so the pointer itself is moved first, which takes screen
    // coordinates.
    POINT screen = point;
    ClientToScreen(host_.hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    EXPECT_EQ(tracker->SetCursor(host_.Wnd(), HTCLIENT), shown) << point.y;
  }
  tracker->pRir = nullptr;
}

TEST_F(LineTrackerTest, MakeTrackerKeepsTheLinesDirection) {
  host_.prepare = DoubleScale;
  line_.rcPos = {100, 20, 10, 40};
  std::unique_ptr<CUAORectTracker> made(line_.MakeTracker(host_.Wnd()));
  auto* tracker = dynamic_cast<CLineTracker*>(made.get());
  ASSERT_NE(tracker, nullptr);
  // The rectangle (100, 20, 10, 40) is doubled by the host's scale, and left stays greater than
  // right. Putting it in order would swap the line's ends and, on a slanted line, mirror it.
  EXPECT_EQ(tracker->m_rect, R(200, 40, 20, 80));
  EXPECT_EQ(tracker->m_nStyle, 0x0Au);
  EXPECT_EQ(CRect(tracker->rcLastLine), R(-100, -100, -100, -100));
  EXPECT_EQ(tracker->pRir, &line_);
  EXPECT_EQ(host_.limitsAsked, 1);
}

TEST_F(LineTrackerTest, WithoutAnAnnotationItIsARectangleTracker) {
  CLineTracker tracker;
  tracker.m_rect = R(10, 10, 50, 40);
  // pRir is left unset here, and the answers change with it: a corner now gives 0 from HitTest,
  // where a line gives 8, and the inside of the rectangle can be grabbed as its middle.
  tracker.m_nStyle = 0x0A;
  EXPECT_EQ(tracker.HitTestHandles(CPoint(30, 25)), 8);
  EXPECT_EQ(tracker.HitTest(CPoint(10, 10)), 0);
  EXPECT_EQ(tracker.GetHandleSize(nullptr), 4);
  const std::vector<uint8_t> before = host_.Snapshot();
  int result = -1;
  host_.onLeftDown = [&](CPoint at) { result = tracker.Track(host_.Wnd(), at, 0, nullptr); };
  HeadlessDriver driver;
  driver.Drag(host_.At(30, 25), host_.At(40, 35), 2);
  TrackingHost::Run();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(tracker.m_rect, R(20, 20, 60, 50));
  EXPECT_EQ(host_.Snapshot(), before);
}

}  // namespace
