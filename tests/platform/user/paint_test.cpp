/*
 * Drives real windows through invalidation, painting, device contexts, moving and the caret, and
 * judges the outcome from update rectangles, logged messages and captured pixels. The fixture
 * builds a parent with two children for each test, and those windows start with paints pending, so
 * tests that care about what becomes due run Drain first. A test then invalidates or moves
 * something, lets UpdateWindow or Drain deliver WM_PAINT, and looks at the result. Log() is shared
 * by all of this: it records messages and holds a behaviour per window handle that can answer in
 * place of the default handling.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/input.h"
#include "platform/user/screen.h"
#include "tests/platform/user/message_log.h"

namespace {

using uao::test::Log;
using uao::test::MakeWindow;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Captures the client area afresh on each call, so it shows the state at that moment and not an
// earlier one. Coordinates are relative to the client area, and pixels of child windows are part
// of the picture.
COLORREF PixelOf(HWND hWnd, int x, int y) {
  const std::unique_ptr<uao::gdi::Surface> pixels = uao::user::CaptureClient(hWnd);
  return uao::gdi::RgbToColor(pixels->GetPixel(x, y));
}

std::vector<LONG> Edges(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Passing FALSE keeps the query from erasing the background. The result is only the bounding box
// of the update region, so holes inside it don't show. The rectangle starts zeroed, so a window
// with nothing due gives {0, 0, 0, 0}.
std::vector<LONG> UpdateOf(HWND hWnd) {
  RECT r{};
  GetUpdateRect(hWnd, &r, FALSE);
  return Edges(r);
}

// Paints its whole client area in one colour; BeginPaint's clip keeps it to the update region.
uao::test::Behaviour PaintIn(COLORREF color, PAINTSTRUCT* seen = nullptr) {
  // Captures the pointer by value, so what it points to must outlive the behaviour. Returning
  // nullopt for other messages leaves them to the default handling, which is how WM_ERASEBKGND
  // still gets its usual treatment.
  return [color, seen](HWND hWnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps{};
    BeginPaint(hWnd, &ps);
    RECT all{0, 0, 10000, 10000};
    const HBRUSH brush = CreateSolidBrush(color);
    FillRect(ps.hdc, &all, brush);
    DeleteObject(brush);
    EndPaint(hWnd, &ps);
    // The copy outlives the paint, but its hdc was released by EndPaint, so only fields such as
    // rcPaint and fErase are of use afterwards.
    if (seen != nullptr) *seen = ps;
    return 0;
  };
}

// A top-level window P at the screen origin with two children: A, made first and so on top,
// and B.
class PaintTest : public ::testing::Test {
 protected:
  // The log is reset before any window exists. The rectangles are edges, not sizes: A and B are
  // each 50 by 50, at (10, 10) and (100, 10) in the parent.
  void SetUp() override {
    Log() = {};
    parent_ = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 100});
    a_ = MakeWindow(WS_CHILD | WS_VISIBLE, parent_, {10, 10, 60, 60}, 1);
    b_ = MakeWindow(WS_CHILD | WS_VISIBLE, parent_, {100, 10, 150, 60}, 2);
  }
  void TearDown() override {
    // Behaviours may refer to a test's locals; destruction must not reach them.
    Log().behaviours.clear();
    // Destroying the parent takes the children along. The second reset comes afterwards so that
    // nothing logged during destruction carries over.
    DestroyWindow(parent_);
    Log() = {};
  }

  HWND parent_ = nullptr;
  HWND a_ = nullptr;
  HWND b_ = nullptr;
};

TEST_F(PaintTest, NewWindowsArePaintedParentFirstAndErasedInsideBeginPaint) {
  HWND eraseDcWindow = nullptr;
  // Only observes: returning nullopt lets the normal erase run, which the white pixel below
  // depends on.
  Log().behaviours[parent_] = [&](HWND, UINT msg, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_ERASEBKGND) eraseDcWindow = WindowFromDC(reinterpret_cast<HDC>(w));
    return std::nullopt;
  };
  Log().entries.clear();
  uao::test::Drain();
  using Got = std::vector<std::pair<HWND, UINT>>;
  // B comes before A because A lies on top, so windows are painted from the back to the front.
  // Each erase directly follows its own WM_PAINT since BeginPaint sends it.
  EXPECT_EQ(Log().Sequence({WM_PAINT, WM_ERASEBKGND}), (Got{{parent_, WM_PAINT},
                                                            {parent_, WM_ERASEBKGND},
                                                            {b_, WM_PAINT},
                                                            {b_, WM_ERASEBKGND},
                                                            {a_, WM_PAINT},
                                                            {a_, WM_ERASEBKGND}}));
  // The erase goes to the paint DC, and the class brush made the background white.
  EXPECT_EQ(eraseDcWindow, parent_);
  EXPECT_EQ(PixelOf(parent_, 5, 5), kWhite);
  EXPECT_FALSE(GetUpdateRect(parent_, nullptr, FALSE));
  MSG m{};
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(PaintTest, InvalidationReachesTheChildrenUnderItUnlessTheParentClipsThem) {
  uao::test::Drain();
  // The strip crosses the right part of A, the gap between the children and the left part of B, so
  // each child should receive a different piece.
  const RECT area{40, 40, 120, 50};
  InvalidateRect(parent_, &area, TRUE);
  EXPECT_EQ(UpdateOf(parent_), (std::vector<LONG>{40, 40, 120, 50}));
  // A covers (10, 10)-(60, 60) and B (100, 10)-(150, 60) of the parent.
  EXPECT_EQ(UpdateOf(a_), (std::vector<LONG>{30, 30, 50, 40}));
  // The strip meets B in (100, 40)-(120, 50) of the parent; less B's origin (100, 10) that is (0,
  // 30)-(20, 40). For A, (40, 40)-(60, 50) less (10, 10) gives (30, 30)-(50, 40).
  EXPECT_EQ(UpdateOf(b_), (std::vector<LONG>{0, 30, 20, 40}));

  uao::test::Drain();
  // The flag is ORed into the current style, because SetWindowLongA replaces the whole value and
  // would otherwise drop WS_VISIBLE and WS_POPUP.
  SetWindowLongA(parent_, GWL_STYLE, GetWindowLongA(parent_, GWL_STYLE) | static_cast<LONG>(WS_CLIPCHILDREN));
  InvalidateRect(parent_, nullptr, TRUE);
  EXPECT_EQ(UpdateOf(parent_), (std::vector<LONG>{0, 0, 200, 100}));
  EXPECT_FALSE(GetUpdateRect(a_, nullptr, FALSE));
  EXPECT_FALSE(GetUpdateRect(b_, nullptr, FALSE));
}

TEST_F(PaintTest, ValidationTakesAreasOutOfOneWindowOnly) {
  uao::test::Drain();
  const RECT area{40, 40, 120, 50};
  InvalidateRect(parent_, &area, TRUE);
  const RECT left{40, 40, 80, 50};
  ValidateRect(parent_, &left);
  EXPECT_EQ(UpdateOf(parent_), (std::vector<LONG>{80, 40, 120, 50}));
  // A's share of the strip, x from 40 to 60 in the parent, lies wholly inside the validated part,
  // yet stays due: validating the parent does not reach its children.
  EXPECT_TRUE(GetUpdateRect(a_, nullptr, FALSE));
  ValidateRect(parent_, nullptr);
  EXPECT_FALSE(GetUpdateRect(parent_, nullptr, FALSE));
  // A hidden window collects nothing; showing it makes all of it due.
  ShowWindow(b_, SW_HIDE);
  // The first invalidation left part of B due. It has to be cleared here, or the check below could
  // not tell old area from area newly collected while hidden.
  ValidateRect(b_, nullptr);
  InvalidateRect(b_, nullptr, TRUE);
  EXPECT_FALSE(GetUpdateRect(b_, nullptr, FALSE));
  ShowWindow(b_, SW_SHOW);
  EXPECT_EQ(UpdateOf(b_), (std::vector<LONG>{0, 0, 50, 50}));
}

TEST_F(PaintTest, BeginPaintClipsToTheUpdateRegionAndReportsIt) {
  uao::test::Drain();
  PAINTSTRUCT seen{};
  Log().behaviours[parent_] = PaintIn(kRed, &seen);
  SetWindowLongA(parent_, GWL_STYLE, GetWindowLongA(parent_, GWL_STYLE) | static_cast<LONG>(WS_CLIPCHILDREN));
  // Lies below both children, which end at y = 60, so only the parent's own painting is involved.
  const RECT area{20, 70, 40, 90};
  InvalidateRect(parent_, &area, FALSE);
  Log().entries.clear();
  // Sends WM_PAINT straight to the window without a message loop. As the area was invalidated
  // without erasing, no WM_ERASEBKGND joins it in the log.
  UpdateWindow(parent_);
  EXPECT_EQ(Log().Of(parent_), std::vector<UINT>{WM_PAINT});
  EXPECT_EQ(Edges(seen.rcPaint), (std::vector<LONG>{20, 70, 40, 90}));
  EXPECT_FALSE(seen.fErase);
  EXPECT_EQ(PixelOf(parent_, 20, 70), kRed);
  // Right and bottom edges are exclusive: (39, 89) is the last pixel inside the region, while x =
  // 40 and x = 19 are just outside it and keep the white background.
  EXPECT_EQ(PixelOf(parent_, 39, 89), kRed);
  EXPECT_EQ(PixelOf(parent_, 40, 89), kWhite);
  EXPECT_EQ(PixelOf(parent_, 19, 75), kWhite);
}

TEST_F(PaintTest, AWindowThatDoesNotEraseIsToldToInBeginPaint) {
  uao::test::Drain();
  PAINTSTRUCT seen{};
  const uao::test::Behaviour paint = PaintIn(kRed, &seen);
  Log().behaviours[a_] = [&paint](HWND h, UINT msg, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
    // Zero means the background was not erased, so BeginPaint leaves fErase set and the painter
    // has to do it. All other messages go on to the red painter.
    if (msg == WM_ERASEBKGND) return 0;
    return paint(h, msg, w, l);
  };
  InvalidateRect(a_, nullptr, TRUE);
  UpdateWindow(a_);
  EXPECT_TRUE(seen.fErase);
}

TEST_F(PaintTest, AChildDrawsOnlyWithinItselfAndShowsOverItsParent) {
  uao::test::Drain();
  const HDC dc = GetDC(a_);
  const HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  // Reaches far beyond A on each side, so that only the DC's clip can hold the fill to A's 50 by
  // 50 pixels, (10, 10) to (59, 59) in the parent.
  const RECT huge{-1000, -1000, 1000, 1000};
  FillRect(dc, &huge, green);
  DeleteObject(green);
  ReleaseDC(a_, dc);
  EXPECT_EQ(PixelOf(parent_, 9, 9), kWhite);
  EXPECT_EQ(PixelOf(parent_, 10, 10), RGB(0, 255, 0));
  EXPECT_EQ(PixelOf(parent_, 59, 59), RGB(0, 255, 0));
  EXPECT_EQ(PixelOf(parent_, 60, 60), kWhite);
  // The parent's own drawing stays under its children.
  const HDC parentDc = GetDC(parent_);
  // The parent lacks WS_CLIPCHILDREN here, so A's green at (30, 30) survives without that style.
  // The stock brush is shared and is not deleted, unlike the green one.
  FillRect(parentDc, &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(parent_, parentDc);
  EXPECT_EQ(PixelOf(parent_, 30, 30), RGB(0, 255, 0));
  EXPECT_EQ(PixelOf(parent_, 5, 5), kBlack);
}

TEST_F(PaintTest, ASeeThroughChildShowsWhatItsParentPaintedBeneathIt) {
  uao::test::Drain();
  const HWND clear = MakeWindow(WS_CHILD | WS_VISIBLE, parent_, {20, 70, 60, 90}, 3, uao::test::kClearClass);
  Log().behaviours[parent_] = PaintIn(kBlue);
  Log().behaviours[clear] = [](HWND hWnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps{};
    BeginPaint(hWnd, &ps);
    // Draws a single pixel and leaves the rest alone, so whatever else appears in this child must
    // come from the parent.
    SetPixel(ps.hdc, 0, 0, RGB(0, 0, 0));
    EndPaint(hWnd, &ps);
    return 0;
  };
  InvalidateRect(parent_, nullptr, TRUE);
  UpdateWindow(parent_);
  // Black is drawn only by the child, at its (0, 0). Finding it here shows that updating the
  // parent also ran the child's paint, and after the parent's blue fill.
  EXPECT_EQ(PixelOf(parent_, 20, 70), kBlack);
  EXPECT_EQ(PixelOf(parent_, 21, 71), kBlue);
  EXPECT_EQ(PixelOf(clear, 1, 1), kBlue);
  // A plain child keeps its own background over the parent's paint.
  EXPECT_EQ(PixelOf(parent_, 30, 30), kWhite);
}

TEST_F(PaintTest, WindowFromDcKnowsTheDcsOfWindowsOnly) {
  const HDC dc = GetDC(a_);
  EXPECT_EQ(WindowFromDC(dc), a_);
  ReleaseDC(a_, dc);
  // Releasing ends the link between the DC and its window, so the old handle no longer leads to A.
  EXPECT_EQ(WindowFromDC(dc), nullptr);
  InvalidateRect(b_, nullptr, FALSE);
  PAINTSTRUCT ps{};
  BeginPaint(b_, &ps);
  EXPECT_EQ(WindowFromDC(ps.hdc), b_);
  EndPaint(b_, &ps);
  const HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(WindowFromDC(memory), nullptr);
  DeleteDC(memory);
  EXPECT_EQ(WindowFromDC(GetDC(nullptr)), nullptr);
}

TEST_F(PaintTest, GetDcExClipsToARegionItTakesOver) {
  uao::test::Drain();
  const HRGN keep = CreateRectRgn(0, 0, 10, 10);
  // The region counts from A's client origin. Had it counted from the screen, (0, 0)-(10, 10)
  // would miss A, which starts at (10, 10), and no pixel would turn black.
  const HDC dc = GetDCEx(a_, keep, DCX_CACHE | DCX_INTERSECTRGN);
  const RECT all{0, 0, 50, 50};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(a_, dc);
  EXPECT_EQ(PixelOf(a_, 9, 9), kBlack);
  EXPECT_EQ(PixelOf(a_, 10, 9), kWhite);
  // The region passed now belongs to the window system, which has deleted it.
  EXPECT_EQ(GetObjectType(keep), 0u);
  // A new region is needed because the first call consumed the other one. Excluding it turns the
  // earlier result around: the corner stays white and the rest becomes black.
  const HRGN hole = CreateRectRgn(0, 0, 10, 10);
  const HDC outside = GetDCEx(b_, hole, DCX_CACHE | DCX_EXCLUDERGN);
  FillRect(outside, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(b_, outside);
  EXPECT_EQ(PixelOf(b_, 9, 9), kWhite);
  EXPECT_EQ(PixelOf(b_, 10, 9), kBlack);
  // The frame is the display's: there is no DC for it.
  EXPECT_EQ(GetDCEx(a_, nullptr, DCX_WINDOW), nullptr);
}

TEST_F(PaintTest, MovingAndSizingInvalidateWhatTheyUncover) {
  uao::test::Drain();
  // A goes from x 10-60 to x 20-70, which uncovers the parent's strip from x = 10 to 20 over A's
  // height. A itself has nothing due.
  MoveWindow(a_, 20, 10, 50, 50, TRUE);
  EXPECT_EQ(UpdateOf(parent_), (std::vector<LONG>{10, 10, 20, 60}));
  EXPECT_FALSE(GetUpdateRect(a_, nullptr, FALSE));
  uao::test::Drain();
  // The origin stays and the width grows from 50 to 60, so no part of the parent is uncovered and
  // only A's new columns, 50 to 60, become due.
  MoveWindow(a_, 20, 10, 60, 50, TRUE);
  EXPECT_FALSE(GetUpdateRect(parent_, nullptr, FALSE));
  EXPECT_EQ(UpdateOf(a_), (std::vector<LONG>{50, 0, 60, 50}));
  // A class that redraws on resizing makes all of the window due.
  const HWND redraw = MakeWindow(WS_CHILD | WS_VISIBLE, parent_, {0, 70, 30, 90}, 4, uao::test::kRedrawClass);
  uao::test::Drain();
  MoveWindow(redraw, 0, 70, 40, 20, TRUE);
  EXPECT_EQ(UpdateOf(redraw), (std::vector<LONG>{0, 0, 40, 20}));
  // Without repainting nothing becomes due.
  uao::test::Drain();
  MoveWindow(b_, 110, 10, 50, 50, FALSE);
  EXPECT_FALSE(GetUpdateRect(parent_, nullptr, FALSE));
}

TEST_F(PaintTest, ADcOutlivingItsWindowDrawsNowhere) {
  const HDC dc = GetDC(a_);
  DestroyWindow(a_);
  // The DC is still a valid handle after its window is gone, so drawing calls succeed without a
  // visible effect until it is released. A second release finds nothing and returns 0.
  EXPECT_TRUE(Rectangle(dc, 0, 0, 10, 10));
  EXPECT_EQ(WindowFromDC(dc), nullptr);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
}

TEST_F(PaintTest, PaintMessagesComeAfterPostedMessagesAndStayUntilValidated) {
  uao::test::Drain();
  // Invalidated before the post, yet fetched after it: WM_PAINT is produced from the update region
  // once no posted message is waiting.
  InvalidateRect(a_, nullptr, FALSE);
  PostMessageA(b_, WM_USER, 0, 0);
  MSG m{};
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, a_);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  // Taking it does not validate; filters apply as to any message.
  EXPECT_TRUE(PeekMessageA(&m, a_, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  EXPECT_FALSE(PeekMessageA(&m, b_, 0, 0, PM_NOREMOVE));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
  // No BeginPaint runs in this test, so validation is what finally stops WM_PAINT from being
  // offered.
  ValidateRect(a_, nullptr);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(PaintTest, FramesAndAShownCaretAppearOnTheScreen) {
  const HWND framed = MakeWindow(WS_CHILD | WS_VISIBLE | WS_BORDER, parent_, {100, 70, 130, 90}, 5);
  uao::test::Drain();
  // Captures the frame as well as the client area. The window is 30 by 20, so (0, 0) and (29, 19)
  // are opposite corners of the border and (1, 1) is the first client pixel.
  const std::unique_ptr<uao::gdi::Surface> whole = uao::user::CaptureWindow(framed);
  ASSERT_EQ(whole->Width(), 30);
  EXPECT_EQ(uao::gdi::RgbToColor(whole->GetPixel(0, 0)), kBlack);
  EXPECT_EQ(uao::gdi::RgbToColor(whole->GetPixel(29, 19)), kBlack);
  EXPECT_EQ(uao::gdi::RgbToColor(whole->GetPixel(1, 1)), kWhite);

  ASSERT_TRUE(CreateCaret(a_, nullptr, 2, 10));
  SetCaretPos(5, 5);
  // A new caret is hidden until ShowCaret, so its place still shows the background.
  EXPECT_EQ(PixelOf(a_, 5, 5), kWhite);
  ShowCaret(a_);
  EXPECT_EQ(PixelOf(a_, 5, 5), kBlack);
  // At 2 by 10 pixels from (5, 5), the caret covers x 5 to 6 and y 5 to 14. This is its last
  // pixel; x = 7 and y = 15 are the first ones outside.
  EXPECT_EQ(PixelOf(a_, 6, 14), kBlack);
  EXPECT_EQ(PixelOf(a_, 7, 5), kWhite);
  EXPECT_EQ(PixelOf(a_, 5, 15), kWhite);
  // The caret shows in its window's parent too, and goes with its window.
  EXPECT_EQ(PixelOf(parent_, 15, 15), kBlack);
  DestroyWindow(a_);
  POINT p{};
  EXPECT_FALSE(GetCaretPos(&p));
}

}  // namespace
