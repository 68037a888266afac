/*
 * Checks rectangle trackers by direct calls on their geometry, hit testing and destruction, then
 * by whole tracking loops in a host window. For a loop, Gesture installs a press handler, scripts
 * the mouse with HeadlessDriver and calls TrackingHost::Run; the handler calls a tracking method,
 * which takes the remaining input itself until a release or a cancel. The outcome is read from the
 * return value and m_rect. Gesture also compares the host's pixels before and after, so feedback
 * left on the window fails the test.
 */
#include "trackers/rect_tracker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "annotations/mark.h"
#include "platform/afx/dc.h"
#include "platform/display/headless.h"
#include "tests/platform/afx/tracking_host.h"
#include "tests/trackers/counting_annotation.h"

namespace {

using uao::display::HeadlessDriver;
using uao::display::MouseButton;
using uao::test::CountingAnnotation;
using uao::test::R;
using uao::test::TrackingHost;

// An empty rcLimit stands for no limit, as the first AdjustRect cases show, so a new tracker can
// move anywhere.
TEST(UaoRectTracker, StartsWithoutWindowAnnotationOrLimitAndCopiesThat) {
  CUAORectTracker made;
  CUAORectTracker copy(made);
  CUAONonResizeRectTracker nonResize;
  for (const CUAORectTracker* t : {&made, &copy, static_cast<CUAORectTracker*>(&nonResize)}) {
    EXPECT_EQ(t->pTrackWnd, nullptr);
    EXPECT_EQ(t->pRir, nullptr);
    EXPECT_TRUE(::IsRectEmpty(&t->rcLimit));
  }
}

TEST(UaoRectTracker, AdjustRectKeepsTheRectangleInsideTheLimit) {
  const struct {
    const char* name;
    RECT limit;
    // Handle 8 is the middle and shifts the rectangle with its size kept; 2 is the bottom-right
    // corner and clamps the right and bottom edges. (480, 390, 520, 420) overshoots (500, 400) by
    // 20 both ways and shifts to (460, 370, 500, 400). Clamping does not normalise: (200, 200, 50,
    // 60) becomes (200, 200, 100, 100).
    int handle;
    CRect in;
    CRect out;
  } cases[] = {
      {"no limit, moving", {0, 0, 0, 0}, 8, R(-10, -5, 30, 25), R(-10, -5, 30, 25)},
      {"no limit, resizing", {0, 0, 0, 0}, 2, R(10, 10, 900, 900), R(10, 10, 900, 900)},
      {"moved past the top-left", {0, 0, 500, 400}, 8, R(-10, -5, 30, 25), R(0, 0, 40, 30)},
      {"moved past the bottom-right", {0, 0, 500, 400}, 8, R(480, 390, 520, 420), R(460, 370, 500, 400)},
      {"larger than the limit ends at its bottom and right",
       {0, 0, 500, 400},
       8,
       R(-10, -10, 600, 500),
       R(-110, -110, 500, 400)},
      {"an edge on the limit's right counts as outside and stays",
       {0, 0, 500, 400},
       8,
       R(460, 100, 500, 130),
       R(460, 100, 500, 130)},
      {"inside is left alone", {0, 0, 500, 400}, 8, R(10, 10, 50, 40), R(10, 10, 50, 40)},
      {"the bottom-right corner stops at the limit", {0, 0, 500, 400}, 2, R(10, 10, 600, 450), R(10, 10, 500, 400)},
      {"above and left of the limit", {100, 100, 500, 400}, 2, R(200, 200, 50, 60), R(200, 200, 100, 100)},
      {"top and left are never clamped", {0, 0, 500, 400}, 0, R(-20, -20, 100, 100), R(-20, -20, 100, 100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CUAONonResizeRectTracker tracker;
    tracker.rcLimit = c.limit;
    CRect rect = c.in;
    tracker.AdjustRect(c.handle, &rect);
    EXPECT_EQ(rect, c.out);
  }
}

TEST(UaoRectTracker, InflateRectGrowsByThePenWidthInDeviceUnitsAtLeastOne) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  // The mode comes first because the fixed mapping modes ignore the extent calls. Different
  // factors, 2 across and 3 down, show that each axis is converted by itself.
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(1, 1);
  dc.SetViewportExt(2, 3);
  CUAO annotation;
  const struct {
    CUAO* rir;
    int penWidth;
    CRect out;
  } cases[] = {
      {&annotation, 0, R(9, 9, 51, 41)},  // pen width 0 still grows by 1
      {&annotation, 3, R(4, 1, 56, 49)},  // 3 logical units are 6 across and 9 down
      {nullptr, 3, R(9, 9, 51, 41)},      // no annotation, no pen: the least growth
  };
  for (const auto& c : cases) {
    annotation.iPenWidth = c.penWidth;
    CUAORectTracker tracker;
    tracker.pRir = c.rir;
    CRect rc = R(50, 40, 10, 10);  // inverted: normalised first
    // InflateRect changes rc in place and returns the same rectangle, so both are checked. For pen
    // width 3, (10, 10, 50, 40) grows by 6 and 9 to (4, 1, 56, 49).
    EXPECT_EQ(tracker.InflateRect(&dc, rc), c.out);
    EXPECT_EQ(rc, c.out);
    // Detached before the tracker goes out of scope, because its destructor would otherwise call
    // the annotation.
    tracker.pRir = nullptr;
  }
}

TEST(UaoRectTracker, DestructionTellsTheAnnotationOnceWithTheWindow) {
  CountingAnnotation annotation;
  CWnd* window = reinterpret_cast<CWnd*>(0x1234);  // only passed on, never used
  {
    CUAORectTracker tracker;
    tracker.pRir = &annotation;
    tracker.pTrackWnd = window;
    CUAONonResizeRectTracker copied;
    copied.pRir = &annotation;
    CUAONonResizeRectTracker copy(copied);
    CUAORectTracker none;
  }
  // Locals are destroyed in reverse order: none reports nothing, copy and copied each report a
  // null window, and tracker, declared first, reports last. The copy reports too because copying
  // carries pRir over.
  EXPECT_EQ(annotation.removedWith, (std::vector<CWnd*>{nullptr, nullptr, window}));
}

// A tracker whose own HitTest answers the middle everywhere.
class EverywhereTracker : public CUAORectTracker {
 public:
  int HitTest(CPoint /*point*/) const override { return 8; }
};

TEST(UaoRectTracker, HitTestOnSelectedGoesThroughTheHitTestSlot) {
  EverywhereTracker tracker;
  tracker.m_rect = R(10, 10, 20, 20);
  // The point is far outside m_rect, so the 8 can come from the override alone; the plain tracker
  // answers -1 for the same point.
  EXPECT_EQ(tracker.HitTestOnSelected(CPoint(500, 500)), 8);
  CUAORectTracker plain;
  plain.m_rect = R(10, 10, 20, 20);
  EXPECT_EQ(plain.HitTestOnSelected(CPoint(500, 500)), -1);
}

class UaoTrackerLoopTest : public ::testing::Test {
 protected:
  // Presses the button at `from` in the host, where the handler tracks, moves to `to`, then
  // runs `finish` (by default releasing the same button).
  int Gesture(MouseButton button, POINT from, POINT to, const std::function<int(CPoint)>& track,
              const std::function<void(HeadlessDriver&)>& finish = nullptr) {
    before_ = host_.Snapshot();
    // No case expects -1, so a handler that never ran cannot pass for an untracked press, which
    // gives 0.
    int result = -1;
    auto handler = [&](CPoint at) { result = track(at); };
    (button == MouseButton::kLeft ? host_.onLeftDown : host_.onRightDown) = handler;
    HeadlessDriver driver;
    driver.MoveTo(host_.At(from.x, from.y)).Press(button).MoveTo(host_.At(to.x, to.y));
    if (finish) {
      finish(driver);
    } else {
      driver.Release(button);
    }
    TrackingHost::Run();
    // The handler refers to locals of this call, so both slots are cleared before they go out of
    // scope.
    host_.onLeftDown = nullptr;
    host_.onRightDown = nullptr;
    EXPECT_EQ(host_.Snapshot(), before_) << "the feedback was not erased";
    return result;
  }

  TrackingHost host_;
  std::vector<uint8_t> before_;
};

TEST_F(UaoTrackerLoopTest, TrackKeepsAMovedRectangleInsideTheHostsLimit) {
  CUAORectTracker tracker;
  tracker.m_rect = R(10, 10, 50, 40);
  tracker.m_nStyle = 0x0A;
  tracker.rcLimit = {0, 0, 100, 80};
  // The drag of (120, 125) would reach (130, 135, 170, 165); the limit pulls it back by 70 and 85,
  // keeping the size of 40 by 30.
  int result = Gesture(MouseButton::kLeft, {30, 25}, {150, 150},
                       [&](CPoint at) { return tracker.Track(host_.Wnd(), at, 0, nullptr); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(tracker.m_rect, R(60, 50, 100, 80));
}

TEST_F(UaoTrackerLoopTest, AMarksTrackerIsMadeAndTrackedInTheHostsMappingAndLimit) {
  // Page units are half pixels from (10, 5) of the view; the host keeps trackers to
  // (0, 0, 200, 150).
  host_.prepare = [](CDC* dc) {
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(1, 1);
    dc->SetViewportExt(2, 2);
    dc->SetViewportOrg(10, 5);
  };
  host_.limit = {0, 0, 200, 150};
  CUAOMark mark;
  mark.rcPos = {10, 10, 30, 25};
  std::unique_ptr<CUAORectTracker> tracker(mark.MakeTracker(host_.Wnd()));
  ASSERT_NE(tracker, nullptr);
  // rcPos maps by x * 2 + 10 and y * 2 + 5. The limit, like m_rect, is in view pixels and does not
  // go through this mapping.
  EXPECT_EQ(tracker->m_rect, R(30, 25, 70, 55));
  EXPECT_EQ(tracker->m_nStyle, 0x0Au);
  // Dragged by its middle far to the right and down, it stops at the limit's corner.
  int result = Gesture(MouseButton::kLeft, {50, 40}, {290, 190},
                       [&](CPoint at) { return tracker->Track(host_.Wnd(), at, 0, nullptr); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(tracker->m_rect, R(160, 120, 200, 150));
  tracker->pRir = nullptr;
}

TEST_F(UaoTrackerLoopTest, TheRightButtonTracksTheMiddleOfAResizingTrackerOnly) {
  const struct {
    const char* name;
    POINT from;
    POINT to;
    // A finish replaces Gesture's own release, so the ones below end by releasing the right button
    // themselves.
    std::function<void(HeadlessDriver&)> finish;
    // 0 covers an untracked press, a drag that goes nowhere and a cancel; m_rect must keep its old
    // value in all three.
    int result;
    CRect expected;
  } cases[] = {
      {"a drag by the middle moves", {30, 25}, {60, 45}, nullptr, 1, R(40, 30, 80, 60)},
      {"a corner is not tracked", {10, 10}, {60, 45}, nullptr, 0, R(10, 10, 50, 40)},
      {"a click without moving", {30, 25}, {30, 25}, nullptr, 0, R(10, 10, 50, 40)},
      {"Esc cancels",
       {30, 25},
       {60, 45},
       [](HeadlessDriver& d) { d.KeyDown(VK_ESCAPE).Release(MouseButton::kRight); },
       0,
       R(10, 10, 50, 40)},
      {"the left button cancels",
       {30, 25},
       {60, 45},
       [](HeadlessDriver& d) { d.Press().Release().Release(MouseButton::kRight); },
       0,
       R(10, 10, 50, 40)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CUAORectTracker tracker;
    tracker.m_rect = R(10, 10, 50, 40);
    tracker.m_nStyle = 0x0A;
    int result = Gesture(
        MouseButton::kRight, c.from, c.to, [&](CPoint at) { return tracker.TrackRight(host_.Wnd(), at, 0, nullptr); },
        c.finish);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(tracker.m_rect, c.expected);
  }
}

TEST_F(UaoTrackerLoopTest, ANonResizeTrackerMovesByTheMiddleAndResizesOnlyWithTheRightButton) {
  const struct {
    const char* name;
    MouseButton button;
    // (49, 39) is just inside the bottom-right corner (50, 40), on its handle. Where the button
    // may resize, the drag of (50, 20) takes that corner to (100, 60).
    POINT from;
    POINT to;
    int result;
    CRect expected;
  } cases[] = {
      {"left on the middle moves", MouseButton::kLeft, {30, 25}, {40, 35}, 1, R(20, 20, 60, 50)},
      {"left on a handle zone does nothing", MouseButton::kLeft, {49, 39}, {99, 59}, 0, R(10, 10, 50, 40)},
      {"right on a handle zone resizes", MouseButton::kRight, {49, 39}, {99, 59}, 1, R(10, 10, 100, 60)},
      {"right on the middle moves", MouseButton::kRight, {30, 25}, {40, 35}, 1, R(20, 20, 60, 50)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CUAONonResizeRectTracker nonResize;
    CUAORectTracker& tracker = nonResize;  // the overrides are reached through the base
    tracker.m_rect = R(10, 10, 50, 40);
    tracker.m_nStyle = 0x0A;
    int result = Gesture(c.button, c.from, c.to, [&](CPoint at) {
      return c.button == MouseButton::kLeft ? tracker.Track(host_.Wnd(), at, 0, nullptr)
                                            : tracker.TrackRight(host_.Wnd(), at, 0, nullptr);
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(tracker.m_rect, c.expected);
  }
}

TEST_F(UaoTrackerLoopTest, ANonResizeTrackerShowsTheMoveCursorOverItsMiddleOnly) {
  CUAONonResizeRectTracker nonResize;
  CUAORectTracker& tracker = nonResize;
  tracker.m_rect = R(10, 10, 50, 40);
  tracker.m_nStyle = 0x0A;
  CUAORectTracker resizing;
  resizing.m_rect = tracker.m_rect;
  resizing.m_nStyle = 0x0A;
  // The arrow is set first so that an untouched cursor can be recognised. SetCursor is given no
  // point and goes by the mouse position, so the mouse is moved there beforehand, in screen
  // coordinates; p is the lambda's own copy.
  auto cursorAt = [&](CUAORectTracker& t, POINT p, UINT hit) {
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    ClientToScreen(host_.hwnd, &p);
    SetCursorPos(p.x, p.y);
    int shown = t.SetCursor(host_.Wnd(), hit);
    return std::make_pair(shown, uao::user::CursorShape(::GetCursor()));
  };
  EXPECT_EQ(cursorAt(tracker, {30, 25}, HTCLIENT), std::make_pair(1, UINT{IDC_SIZEALL}));
  EXPECT_EQ(cursorAt(tracker, {49, 39}, HTCLIENT), std::make_pair(0, UINT{IDC_ARROW}));
  // The mouse is over the middle again, but the hit code is not the client area's, so SetCursor
  // declines and leaves the cursor alone.
  EXPECT_EQ(cursorAt(tracker, {30, 25}, HTCAPTION), std::make_pair(0, UINT{IDC_ARROW}));
  EXPECT_EQ(cursorAt(resizing, {49, 39}, HTCLIENT), std::make_pair(1, UINT{IDC_SIZENWSE}));
}

TEST_F(UaoTrackerLoopTest, TheRubberBandRunsOnTheWindowOfTheContextWithinTheLimit) {
  CUAORectTracker tracker;
  tracker.rcLimit = {0, 0, 120, 90};
  CClientDC dc(host_.Wnd());
  int result = Gesture(MouseButton::kLeft, {100, 70}, {200, 150},
                       [&](CPoint at) { return tracker.RIRTrackRubberBand(&dc, at, 1, nullptr); });
  EXPECT_EQ(result, 1);
  // The press fixes the top-left; the release at (200, 150) is past the limit, so the other corner
  // stops at (120, 90).
  EXPECT_EQ(tracker.m_rect, R(100, 70, 120, 90));

  // A context of no window (a memory context) has nothing to track on.
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
  EXPECT_EQ(tracker.RIRTrackRubberBand(&memory, CPoint(5, 6), 1, nullptr), 0);
  // m_rect is overwritten with an empty rectangle at the point even though nothing was tracked, so
  // a caller has to go by the result.
  EXPECT_EQ(tracker.m_rect, R(5, 6, 5, 6));
}

}  // namespace
