/*
 * Checks CRectTracker in two parts: the geometry of outline, handles and hit codes, which needs no
 * window, and the cursor, drawing and tracking loops on a TrackingHost window. A scripted loop
 * starts inside the host's left-button handler and keeps control until the gesture ends, so a test
 * sets onLeftDown, scripts the input with a HeadlessDriver and only then calls TrackingHost::Run.
 * Feedback is drawn by inverting pixels, so a snapshot taken beforehand must match the window
 * again once tracking is over.
 */
#include "platform/afx/rect_tracker.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/headless.h"
#include "platform/user/input.h"
#include "tests/platform/afx/tracking_host.h"

namespace {

using uao::display::HeadlessDriver;
using uao::display::MouseButton;
using uao::test::R;
using uao::test::TrackingHost;

// Reaches the protected geometry and counts the calls the loops make.
class ProbeTracker : public CRectTracker {
 public:
  using CRectTracker::CRectTracker;
  using CRectTracker::GetHandleRect;
  using CRectTracker::GetModifyPointers;
  using CRectTracker::HitTestHandles;

  // Keeps the rectangle as it was before each change, so a test can check both the number and the
  // order of the calls.
  void OnChangedRect(const CRect& rectOld) override { changes.push_back(rectOld); }
  std::vector<CRect> changes;
};

struct HandleCase {
  const char* name;
  // A set of bits: 0x01 is a solid outline, 0x02 a dotted one, 0x04 a hatched border, 0x08 handles
  // inside, 0x10 handles outside and 0x20 a hatched inside. So 0x0A means a dotted outline with
  // handles inside.
  UINT style;
  CRect rect;
  // Corners are numbered clockwise from the top-left, 0 to 3, then the side middles clockwise from
  // the top, 4 to 7.
  int handle;
  CRect expected;
};

// The outline lies one pixel outside the rectangle, so (10, 10, 50, 40) is measured as
// (9, 9, 51, 41): 42 x 32, with 4-pixel handles.
const HandleCase kHandleCases[] = {
    {"inside top-left", 0x0A, R(10, 10, 50, 40), 0, R(9, 9, 13, 13)},
    {"inside bottom-right", 0x0A, R(10, 10, 50, 40), 2, R(47, 37, 51, 41)},
    {"inside top middle: 9 + (42 - 4) / 2", 0x0A, R(10, 10, 50, 40), 4, R(28, 9, 32, 13)},
    {"inside right middle: 9 + (32 - 4) / 2", 0x0A, R(10, 10, 50, 40), 5, R(47, 23, 51, 27)},
    {"outside top-left", 0x11, R(10, 10, 50, 40), 0, R(5, 5, 9, 9)},
    {"outside bottom-left", 0x11, R(10, 10, 50, 40), 3, R(5, 41, 9, 45)},
    {"no outline: handles at the rectangle itself", 0x08, R(10, 10, 50, 40), 1, R(46, 10, 50, 14)},
    {"inverted: handle 0 moves left and top, shown bottom-right", 0x0A, R(50, 40, 10, 10), 0, R(47, 37, 51, 41)},
    {"inverted in x only: handle 7 moves left, shown right", 0x0A, R(50, 10, 10, 40), 7, R(47, 23, 51, 27)},
    {"small inside handles shrink to half of 6", 0x0A, R(10, 10, 14, 20), 2, R(12, 18, 15, 21)},
};

// A handle's number follows the members it moves, not the place where it shows. With the rectangle
// (50, 40, 10, 10), handle 0 moves left = 50 and top = 40, and that corner is the bottom-right on
// screen.
TEST(RectTrackerGeometry, HandlesLieInsideOrOutsideTheOutlineWhereTheyShow) {
  for (const HandleCase& c : kHandleCases) {
    SCOPED_TRACE(c.name);
    ProbeTracker tracker(&c.rect, c.style);
    CRect square;
    tracker.GetHandleRect(c.handle, &square);
    EXPECT_EQ(square, c.expected);
  }
}

TEST(RectTrackerGeometry, TheTrueRectHoldsOutlineOutsideHandlesAndHatchedBorder) {
  const CRect rect = R(10, 10, 50, 40);
  struct Case {
    UINT style;
    CRect expected;
  };
  // The outline adds 1 on each side, and outside handles or a hatched border add another 4: 10 - 1
  // - 4 = 5 and 50 + 1 + 4 = 55. Inside handles add nothing, so 0x0A gives the same as 0x02.
  for (const Case& c : {Case{0x00, R(10, 10, 50, 40)}, Case{0x02, R(9, 9, 51, 41)}, Case{0x0A, R(9, 9, 51, 41)},
                        Case{0x12, R(5, 5, 55, 45)}, Case{0x05, R(5, 5, 55, 45)}}) {
    SCOPED_TRACE(c.style);
    CRectTracker tracker(&rect, c.style);
    CRect whole;
    tracker.GetTrueRect(&whole);
    EXPECT_EQ(whole, c.expected);
  }
}

TEST(RectTrackerGeometry, SideHandlesShowOnlyOnSidesLongEnoughForThree) {
  // 42 x 32 measured: every handle. 10 x 30 (12 x 32 with the outline; three handles need
  // 12): still every handle. 6 wide (8 measured): the top and bottom middles go. Outside
  // handles of a flat rectangle (42 x 2): the middles would overlap, so corners only.
  const struct {
    CRect rect;
    UINT style;
    // Bit n stands for handle n. 0xAF lacks bits 4 and 6, the top and bottom middles; 0x0F keeps
    // only the four corners.
    UINT mask;
  } cases[] = {{R(10, 10, 50, 40), 0x0A, 0xFF},
               {R(10, 10, 20, 40), 0x0A, 0xFF},
               {R(10, 10, 16, 40), 0x0A, 0xAF},
               {R(10, 10, 50, 10), 0x11, 0x0F}};
  for (const auto& c : cases) {
    CRectTracker tracker(&c.rect, c.style);
    EXPECT_EQ(tracker.GetHandleMask(), c.mask) << c.rect.Width();
  }
}

TEST(RectTrackerGeometry, HitTestsFindVisibleHandlesThenTheMiddle) {
  const CRect rect = R(10, 10, 50, 40);
  CRectTracker resizable(&rect, 0x0A);
  CRectTracker plain(&rect, 0x02);
  const struct {
    const CRectTracker* tracker;
    POINT point;
    // 0 to 7 is a handle, 8 the middle and -1 a miss. The outline belongs to the tracker, so (9,
    // 9) hits even without handles, but the measured rectangle (9, 9, 51, 41) leaves out its right
    // and bottom bounds, so (51, 41) misses.
    int hit;
  } cases[] = {
      {&resizable, {10, 10}, 0}, {&resizable, {9, 9}, 0},   {&resizable, {50, 40}, 2},
      {&resizable, {30, 10}, 4}, {&resizable, {30, 25}, 8}, {&resizable, {51, 41}, -1},
      {&plain, {10, 10}, 8},     {&plain, {9, 9}, 8},       {&plain, {8, 8}, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.tracker->HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
  }
}

TEST(RectTrackerGeometry, NormalizeHitNamesWhereAHandleOfAnInvertedRectangleShows) {
  const CRect both = R(50, 40, 10, 10);
  const CRect xOnly = R(50, 10, 10, 40);
  const CRect plain = R(10, 10, 50, 40);
  CRectTracker invertedBoth(&both, 0x0A);
  CRectTracker invertedX(&xOnly, 0x0A);
  CRectTracker normal(&plain, 0x0A);
  const std::vector<int> handles = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  // Inverted both ways, each handle trades places with the opposite one: 0 with 2, 1 with 3, 4
  // with 6, 5 with 7. Inverted in x only, left and right are exchanged, so 4 and 6 keep their
  // places. The codes -1 and 8 name no handle and pass through unchanged.
  const std::vector<int> expectBoth = {-1, 2, 3, 0, 1, 6, 7, 4, 5, 8};
  const std::vector<int> expectX = {-1, 1, 0, 3, 2, 4, 7, 6, 5, 8};
  for (size_t i = 0; i < handles.size(); ++i) {
    EXPECT_EQ(invertedBoth.NormalizeHit(handles[i]), expectBoth[i]) << handles[i];
    EXPECT_EQ(invertedX.NormalizeHit(handles[i]), expectX[i]) << handles[i];
    EXPECT_EQ(normal.NormalizeHit(handles[i]), handles[i]);
  }
}

TEST(RectTrackerGeometry, ModifyPointersNameTheMembersAHandleMoves) {
  const CRect rect = R(10, 20, 50, 40);
  ProbeTracker tracker(&rect, 0x0A);
  int* px = nullptr;
  int* py = nullptr;
  int x = -1;
  int y = -1;
  // The top-right corner moves right and top. The pointers lead into m_rect itself, so writing
  // through them changes the tracker, while x and y receive the current values.
  tracker.GetModifyPointers(1, &px, &py, &x, &y);
  EXPECT_EQ(px, &tracker.m_rect.right);
  EXPECT_EQ(py, &tracker.m_rect.top);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 20);
  // A side handle moves along one axis only, so the pointer for the other axis comes back null and
  // must be tested before use.
  tracker.GetModifyPointers(6, &px, &py, &x, &y);
  EXPECT_EQ(px, nullptr);
  EXPECT_EQ(py, &tracker.m_rect.bottom);
  EXPECT_EQ(y, 40);
  // A move by the middle is expressed through left and top, the corner that stands for the
  // rectangle's position.
  tracker.GetModifyPointers(8, &px, &py, &x, &y);
  EXPECT_EQ(px, &tracker.m_rect.left);
  EXPECT_EQ(py, &tracker.m_rect.top);
}

class RectTrackerWindowTest : public ::testing::Test {
 protected:
  // Belongs to the fixture object, which is built anew for every test, so each test starts with
  // its own window.
  TrackingHost host_;
};

TEST_F(RectTrackerWindowTest, SetCursorShowsTheCursorOfWhereTheHandleShows) {
  const CRect rect = R(50, 40, 10, 10);  // inverted: handle 0 shows at the bottom-right
  CRectTracker tracker(&rect, 0x0A);
  const struct {
    POINT point;
    WORD cursor;
  } cases[] = {{{10, 10}, IDC_SIZENWSE},
               {{49, 11}, IDC_SIZENESW},
               {{30, 10}, IDC_SIZENS},
               {{10, 25}, IDC_SIZEWE},
               {{30, 25}, IDC_SIZEALL}};
  // The arrow is put back before every point, so a shape left by the previous pass cannot be taken
  // for a result.
  for (const auto& c : cases) {
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    POINT screen = c.point;
    ClientToScreen(host_.hwnd, &screen);
    // SetCursor is given no point, so the pointer itself has to be placed, and in screen
    // coordinates.
    SetCursorPos(screen.x, screen.y);
    EXPECT_TRUE(tracker.SetCursor(host_.Wnd(), HTCLIENT));
    EXPECT_EQ(uao::user::CursorShape(::GetCursor()), c.cursor) << c.point.x << "," << c.point.y;
  }
  // Off the tracker, and over anything but the client area, the cursor stays.
  POINT outside{100, 100};
  ClientToScreen(host_.hwnd, &outside);
  SetCursorPos(outside.x, outside.y);
  EXPECT_FALSE(tracker.SetCursor(host_.Wnd(), HTCLIENT));
  EXPECT_FALSE(tracker.SetCursor(host_.Wnd(), HTCAPTION));
  // Still the shape set by the last case above, the middle of the tracker; neither refused call
  // touched it.
  EXPECT_EQ(uao::user::CursorShape(::GetCursor()), IDC_SIZEALL);
}

TEST_F(RectTrackerWindowTest, DrawPutsTheOutlineOutsideAndHandlesInDevicePixels) {
  const CRect rect = R(10, 10, 50, 40);
  CRectTracker tracker(&rect, 0x09);  // solid outline, inside handles
  CClientDC dc(host_.Wnd());
  // The tracker draws in device pixels whatever the host's mapping.
  dc.SetViewportOrg(7, 3);
  // If the drawing followed the viewport origin, the left side of the outline would appear at
  // column 9 + 7 = 16 instead of 9.
  tracker.Draw(&dc);
  const COLORREF black = RGB(0, 0, 0);
  // Outline around (9, 9, 51, 41): columns 9 and 50, rows 9 and 40.
  EXPECT_EQ(host_.PixelAt(9, 20), black);
  EXPECT_EQ(host_.PixelAt(50, 30), black);
  EXPECT_EQ(host_.PixelAt(20, 40), black);
  EXPECT_NE(host_.PixelAt(10, 20), black);
  EXPECT_NE(host_.PixelAt(51, 30), black);
  EXPECT_NE(host_.PixelAt(20, 41), black);
  // Handle 0 fills (9, 9, 13, 13); handle 2 (47, 37, 51, 41).
  EXPECT_EQ(host_.PixelAt(12, 12), black);
  // The handle's right and bottom bounds are not part of it, so its last pixel is (12, 12).
  EXPECT_NE(host_.PixelAt(13, 13), black);
  EXPECT_EQ(host_.PixelAt(47, 37), black);
  EXPECT_NE(host_.PixelAt(46, 36), black);
  // The mapping of the caller's context is as it was.
  EXPECT_EQ(dc.GetViewportOrg(), CPoint(7, 3));
}

TEST_F(RectTrackerWindowTest, HatchingFillsTheInsideOrABandOfTheHandleSizeAroundTheOutline) {
  // The hatch is the platform's backward diagonal: in every 8 x 8 cell of the window the
  // pixels whose x and y within the cell add up to 7.
  const CRect rect = R(10, 10, 50, 40);
  const struct {
    UINT style;
    POINT point;
    // False means that the pixel keeps the colour it had before, whatever that was. Several such
    // points have a cell sum of 7, so only the limits of the hatched area can keep them clear: (8,
    // 7) gives 0 + 7 but lies outside the rectangle.
    bool black;
  } cases[] = {
      {0x20, {11, 12}, true},   // inside: 3 + 4
      {0x20, {12, 13}, false},  // inside: 4 + 5
      {0x20, {8, 7}, false},    // the hatch stops at the rectangle
      {0x04, {6, 9}, true},     // the band (5, 5, 55, 45) around the outline (9, 9, 51, 41): 6 + 1
      {0x04, {6, 10}, false},  {0x04, {11, 12}, false},  // nothing inside
      {0x04, {4, 11}, false},                            // nothing beyond the band: 4 + 3
  };
  for (const auto& c : cases) {
    // Repaints the window, so the hatch drawn for the previous case is not there to be read as
    // this one's.
    host_.PaintPattern();
    CRectTracker tracker(&rect, c.style);
    CClientDC dc(host_.Wnd());
    // Has to be read before Draw, as it is the expected colour wherever no hatch may fall.
    const COLORREF before = host_.PixelAt(c.point.x, c.point.y);
    tracker.Draw(&dc);
    EXPECT_EQ(host_.PixelAt(c.point.x, c.point.y), c.black ? RGB(0, 0, 0) : before)
        << c.style << " at " << c.point.x << "," << c.point.y;
  }
}

// One press at from, a move to to, an optional Esc and the release. The expected rectangle is the
// tracker's m_rect after the loop, which is the starting one again when the gesture is cancelled.
struct Gesture {
  const char* name;
  UINT style;
  BOOL allowInvert;
  POINT from;
  POINT to;
  bool cancelWithEsc;
  BOOL result;
  // The distance between the press and the moved side is kept. Pressing (49, 39), one pixel short
  // of the corner (50, 40), and going to (99, 59) puts the corner at (100, 60); going to (0, 0)
  // with inversion puts it at (1, 1). Without inversion the minimum of 8 holds it at 10 + 8 = 18.
  CRect expected;
};

// From the rectangle (10, 10, 50, 40) with the default minimum of 8 x 8.
const Gesture kGestures[] = {
    {"move by the middle", 0x0A, FALSE, {30, 25}, {60, 45}, false, TRUE, R(40, 30, 80, 60)},
    {"resize by the bottom-right handle", 0x0A, FALSE, {49, 39}, {99, 59}, false, TRUE, R(10, 10, 100, 60)},
    {"the top side moves the top only", 0x0A, FALSE, {30, 10}, {77, 0}, false, TRUE, R(10, 0, 50, 40)},
    {"past the opposite corner without inversion: the minimum stays",
     0x0A,
     FALSE,
     {49, 39},
     {0, 0},
     false,
     TRUE,
     R(10, 10, 18, 18)},
    {"past the opposite corner with inversion", 0x0A, TRUE, {49, 39}, {0, 0}, false, TRUE, R(10, 10, 1, 1)},
    {"Esc cancels", 0x0A, FALSE, {30, 25}, {60, 45}, true, FALSE, R(10, 10, 50, 40)},
    {"a press off the tracker tracks nothing", 0x0A, FALSE, {100, 100}, {120, 120}, false, FALSE, R(10, 10, 50, 40)},
};

TEST_F(RectTrackerWindowTest, TrackFollowsTheLeftButtonAndLeavesThePixelsAsTheyWere) {
  for (const Gesture& g : kGestures) {
    SCOPED_TRACE(g.name);
    const CRect start = R(10, 10, 50, 40);
    ProbeTracker tracker(&start, g.style);
    const std::vector<uint8_t> before = host_.Snapshot();
    // Neither TRUE nor FALSE, so a handler that never ran cannot match an expected result.
    BOOL result = -1;
    // Track does not return until the gesture is over, so the rest of the input must already be
    // scripted when it starts. The handler refers to this pass's tracker and result, and each pass
    // therefore installs its own.
    host_.onLeftDown = [&](CPoint at) { result = tracker.Track(host_.Wnd(), at, g.allowInvert); };
    HeadlessDriver driver;
    driver.MoveTo(host_.At(g.from.x, g.from.y)).Press().MoveTo(host_.At(g.to.x, g.to.y));
    if (g.cancelWithEsc) driver.KeyDown(VK_ESCAPE);
    driver.Release();
    TrackingHost::Run();
    EXPECT_EQ(result, g.result);
    EXPECT_EQ(tracker.m_rect, g.expected);
    EXPECT_EQ(host_.Snapshot(), before);
    // The loop holds the capture while it runs and must give it up on every way out, or later
    // mouse input would still go to this window.
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST_F(RectTrackerWindowTest, FeedbackIsTheInvertedFrameOfTheLastPositionOnly) {
  const CRect start = R(10, 10, 50, 40);
  ProbeTracker tracker(&start, 0x0A);
  const std::vector<uint8_t> before = host_.Snapshot();
  // Both colours are read before tracking starts, because the frame inverts what it covers and the
  // expected values are worked out from these. The frame lies one pixel outside the rectangle,
  // hence 19 for a left side at 20.
  const COLORREF atFirst = host_.PixelAt(19, 19);   // frame corner of (20, 20, 60, 50)
  const COLORREF atSecond = host_.PixelAt(39, 29);  // frame corner of (40, 30, 80, 60)
  COLORREF firstDuring = 0;
  COLORREF firstLater = 0;
  COLORREF secondDuring = 0;
  host_.onLeftDown = [&](CPoint at) { tracker.Track(host_.Wnd(), at, FALSE); };
  HeadlessDriver driver;
  // The samples are taken by steps placed between the moves, while the loop is still running;
  // after the release the frame is gone.
  driver.MoveTo(host_.At(30, 25))
      .Press()
      .MoveTo(host_.At(40, 35))
      .Then([&] { firstDuring = host_.PixelAt(19, 19); })
      .MoveTo(host_.At(60, 45))
      .Then([&] {
        // By the second move the first frame must have been erased, so this pixel is back to its
        // own colour while the new corner is inverted.
        firstLater = host_.PixelAt(19, 19);
        secondDuring = host_.PixelAt(39, 29);
      })
      .KeyDown('A')
      .Release();
  TrackingHost::Run();
  EXPECT_EQ(firstDuring, TrackingHost::Inverted(atFirst));
  EXPECT_EQ(firstLater, atFirst);
  EXPECT_EQ(secondDuring, TrackingHost::Inverted(atSecond));
  EXPECT_EQ(host_.Snapshot(), before);
  // A call after each change, with the rectangle before it, and one more on the release.
  EXPECT_EQ(tracker.changes, (std::vector<CRect>{R(10, 10, 50, 40), R(20, 20, 60, 50), R(40, 30, 80, 60)}));
  // Keys are not passed on while the loop runs.
  EXPECT_TRUE(uao::test::Log().Only({WM_KEYDOWN}).empty());
}

TEST_F(RectTrackerWindowTest, TheLoopEndsWithoutTrackingOnOtherButtonsCapturesAndQuits) {
  const CRect start = R(10, 10, 50, 40);
  struct Case {
    const char* name;
    // Adds the steps that follow the press at (30, 25), which has already been scripted when this
    // is called.
    std::function<void(HeadlessDriver&)> script;
    // False leaves the left button down at the end of the script, for the cases in which something
    // else has to end the loop.
    bool release;
    // Losing the capture counts as success if the rectangle has changed by then, and the rectangle
    // stays where it got to. Cancelling and quitting give FALSE and put the starting rectangle
    // back.
    BOOL result;
    CRect expected;
    bool quitPosted;
  };
  const Case cases[] = {
      {"the right button cancels",
       [&](HeadlessDriver& d) { d.MoveTo(host_.At(60, 45)).Press(MouseButton::kRight).Release(MouseButton::kRight); },
       true, FALSE, R(10, 10, 50, 40), false},
      {"a click without moving changes nothing", [](HeadlessDriver&) {}, true, FALSE, R(10, 10, 50, 40), false},
      {"a capture taken away keeps the rectangle where it got to",
       [&](HeadlessDriver& d) { d.MoveTo(host_.At(60, 45)).Then([] { ::ReleaseCapture(); }); }, true, TRUE,
       R(40, 30, 80, 60), false},
      {"an exhausted script ends the loop as a lost capture", [&](HeadlessDriver& d) { d.MoveTo(host_.At(35, 35)); },
       false, TRUE, R(15, 20, 55, 50), false},
      {"a quit ends the loop, restores the rectangle and is posted again",
       [&](HeadlessDriver& d) {
         d.MoveTo(host_.At(60, 45)).Then([] { PostQuitMessage(7); }).Wait(std::chrono::milliseconds(1));
       },
       false, FALSE, R(10, 10, 50, 40), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeTracker tracker(&start, 0x0A);
    const std::vector<uint8_t> before = host_.Snapshot();
    BOOL result = -1;
    bool quitSeen = false;
    int quitCode = 0;
    host_.onLeftDown = [&](CPoint at) {
      result = tracker.Track(host_.Wnd(), at, FALSE);
      MSG m{};
      // Looked for as soon as Track returns, to show that the quit it met was posted again.
      // PM_NOREMOVE leaves the message in the queue, so the outer loop can still end on it.
      if (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) && m.message == WM_QUIT) {
        quitSeen = true;
        quitCode = static_cast<int>(m.wParam);
      }
    };
    HeadlessDriver driver;
    driver.MoveTo(host_.At(30, 25)).Press();
    c.script(driver);
    if (c.release) driver.Release();
    TrackingHost::Run();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(tracker.m_rect, c.expected);
    EXPECT_EQ(host_.Snapshot(), before);
    EXPECT_EQ(quitSeen, c.quitPosted);
    // The exit code has to survive the second posting; it stays 0 in the cases without a quit.
    EXPECT_EQ(quitCode, c.quitPosted ? 7 : 0);
  }
}

TEST_F(RectTrackerWindowTest, TrackingStartsOnlyWhenNoWindowHoldsTheCapture) {
  const CRect start = R(10, 10, 50, 40);
  CRectTracker tracker(&start, 0x0A);
  TrackingHost other({400, 50, 500, 150});
  ::SetCapture(other.hwnd);
  // Called directly, without a script: with the capture held elsewhere both calls return at once
  // and no loop waits for input.
  EXPECT_FALSE(tracker.Track(host_.Wnd(), CPoint(30, 25)));
  EXPECT_FALSE(tracker.TrackRubberBand(host_.Wnd(), CPoint(30, 25)));
  // The refused calls must not have taken the capture away from its holder either.
  EXPECT_EQ(GetCapture(), other.hwnd);
  ::ReleaseCapture();
}

TEST_F(RectTrackerWindowTest, TheRubberBandGrowsFromThePressWithoutTheMinimum) {
  const struct {
    const char* name;
    BOOL allowInvert;
    // The press is at (100, 100), and that point becomes the fixed left and top. With inversion,
    // right and bottom may go below them, as in (100, 100, 60, 70). Without it they stop at 100,
    // which leaves a rectangle without area and the result FALSE.
    POINT to;
    BOOL result;
    CRect expected;
  } cases[] = {
      {"down and right", TRUE, {140, 130}, TRUE, R(100, 100, 140, 130)},
      {"smaller than the minimum", TRUE, {103, 102}, TRUE, R(100, 100, 103, 102)},
      {"up and left, inverted", TRUE, {60, 70}, TRUE, R(100, 100, 60, 70)},
      {"up and left without inversion stops at the press", FALSE, {60, 70}, FALSE, R(100, 100, 100, 100)},
      {"no movement", TRUE, {100, 100}, FALSE, R(100, 100, 100, 100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRectTracker tracker;
    // An unrelated rectangle that the press must replace; even a press without movement leaves
    // (100, 100, 100, 100) and not these values.
    tracker.m_rect = R(1, 2, 3, 4);
    const std::vector<uint8_t> before = host_.Snapshot();
    BOOL result = -1;
    host_.onLeftDown = [&](CPoint at) { result = tracker.TrackRubberBand(host_.Wnd(), at, c.allowInvert); };
    HeadlessDriver driver;
    driver.Drag(host_.At(100, 100), host_.At(c.to.x, c.to.y), 3);
    TrackingHost::Run();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(tracker.m_rect, c.expected);
    // The band may be 3 x 2, below the usual minimum, yet the tracker's own minimum must still be
    // 8 x 8 afterwards for later calls to Track.
    EXPECT_EQ(tracker.m_sizeMin, CSize(8, 8));
    EXPECT_EQ(host_.Snapshot(), before);
  }
}

TEST_F(RectTrackerWindowTest, WithAClipWindowTheFeedbackIsDrawnThereInItsCoordinates) {
  // A child view at (20, 30) of the host tracks, and the host is the window to draw on. Moved
  // 15 left, the frame of (10, 10, 50, 40) has its top-left corner at (-6, 9) in the child,
  // which is (14, 39) in the host, where the child does not cover it.
  TrackingHost child({20, 30, 220, 180}, host_.hwnd);
  const CRect start = R(10, 10, 50, 40);
  CRectTracker tracker(&start, 0x0A);
  const std::vector<uint8_t> before = host_.Snapshot();
  const COLORREF corner = host_.PixelAt(14, 39);
  COLORREF during = 0;
  // The first window supplies the mouse input and the coordinates of the rectangle; the last
  // argument is the window that the frame is drawn on.
  child.onLeftDown = [&](CPoint at) { tracker.Track(child.Wnd(), at, FALSE, host_.Wnd()); };
  HeadlessDriver driver;
  driver.MoveTo(child.At(30, 25))
      .Press()
      .MoveTo(child.At(15, 25))
      .Then([&] { during = host_.PixelAt(14, 39); })
      .Release();
  TrackingHost::Run();
  EXPECT_EQ(during, TrackingHost::Inverted(corner));
  // The result stays in the child's coordinates, 15 to the left of the start, even though the
  // frame was drawn in the host's. Left may become negative, as the child's edge does not limit
  // the move.
  EXPECT_EQ(tracker.m_rect, R(-5, 10, 35, 40));
  EXPECT_EQ(host_.Snapshot(), before);
}

}  // namespace
