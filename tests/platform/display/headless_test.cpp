#include "platform/display/headless.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/input.h"
#include "platform/user/modal.h"
#include "platform/win/code_page.h"
#include "tests/platform/user/message_log.h"

namespace {

using uao::display::HeadlessDriver;
using uao::test::Log;
using uao::test::Logged;
using uao::test::MakeWindow;
using uao::test::PackPoint;
using Got = std::vector<std::pair<HWND, UINT>>;

WPARAM W(HWND h) { return reinterpret_cast<WPARAM>(h); }
LPARAM L(HWND h) { return reinterpret_cast<LPARAM>(h); }
LPARAM Hit(UINT message) { return MAKELPARAM(HTCLIENT, static_cast<WORD>(message)); }

// Takes and dispatches messages, with key translation, until GetMessage says to stop.
void RunLoop() {
  MSG m{};
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

// A loop as a mouse tracker runs it: it holds the capture, dispatches what it does not
// handle and ends when the capture goes; returns the messages it saw itself.
std::vector<UINT> TrackWhileCaptured(HWND hWnd) {
  std::vector<UINT> seen;
  SetCapture(hWnd);
  MSG m{};
  for (;;) {
    GetMessageA(&m, nullptr, 0, 0);
    if (GetCapture() != hWnd) break;
    if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
      seen.push_back(m.message);
      if (m.message == WM_LBUTTONUP) break;
    } else {
      DispatchMessageA(&m);
    }
  }
  if (GetCapture() == hWnd) ReleaseCapture();
  return seen;
}

// A top-level window at (100, 100) with a child at (10, 20) in its client area, and a second
// top-level window to the right that is active at the start.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log() = {};
    top_ = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, {100, 100, 300, 200});
    child_ = MakeWindow(WS_CHILD | WS_VISIBLE, top_, {10, 20, 110, 70}, 1);
    other_ = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, {400, 100, 500, 200});
    uao::test::Drain();
    Log().entries.clear();
  }
  void TearDown() override {
    Log().behaviours.clear();
    DestroyWindow(top_);
    DestroyWindow(other_);
    Log() = {};
  }

  HWND top_ = nullptr;
  HWND child_ = nullptr;
  HWND other_ = nullptr;
};

TEST_F(HeadlessTest, AClickActivatesThenSetsTheCursorThenPressesAndReleasesInClientCoordinates) {
  HeadlessDriver driver;
  driver.Click(HeadlessDriver::Client(child_, {5, 6}));
  RunLoop();
  const LPARAM at = PackPoint(5, 6);
  EXPECT_EQ(Log().Only({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}),
            (std::vector<Logged>{
                {child_, WM_SETCURSOR, W(child_), Hit(WM_MOUSEMOVE)},
                {top_, WM_SETCURSOR, W(child_), Hit(WM_MOUSEMOVE)},
                {child_, WM_MOUSEMOVE, 0, at},
                // The press lands in a window that is not active: it asks, its parent answers.
                {child_, WM_MOUSEACTIVATE, W(top_), Hit(WM_LBUTTONDOWN)},
                {top_, WM_MOUSEACTIVATE, W(top_), Hit(WM_LBUTTONDOWN)},
                {other_, WM_ACTIVATE, WA_INACTIVE, L(top_)},
                {top_, WM_ACTIVATE, WA_CLICKACTIVE, L(other_)},
                {child_, WM_SETCURSOR, W(child_), Hit(WM_LBUTTONDOWN)},
                {top_, WM_SETCURSOR, W(child_), Hit(WM_LBUTTONDOWN)},
                {child_, WM_LBUTTONDOWN, MK_LBUTTON, at},
                {child_, WM_SETCURSOR, W(child_), Hit(WM_LBUTTONUP)},
                {top_, WM_SETCURSOR, W(child_), Hit(WM_LBUTTONUP)},
                {child_, WM_LBUTTONUP, 0, at},
            }));
  EXPECT_EQ(GetActiveWindow(), top_);
  POINT cursor{};
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 100 + 10 + 5);
  EXPECT_EQ(cursor.y, 100 + 20 + 6);
}

TEST_F(HeadlessTest, AWindowMayEatThePressThatActivatesIt) {
  Log().behaviours[child_] = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_MOUSEACTIVATE) return MA_ACTIVATEANDEAT;
    return std::nullopt;
  };
  HeadlessDriver driver;
  driver.Click(HeadlessDriver::Client(child_, {5, 6}));
  RunLoop();
  EXPECT_EQ(GetActiveWindow(), top_);
  EXPECT_TRUE(Log().Only({WM_LBUTTONDOWN}).empty());
  EXPECT_EQ(Log().Only({WM_LBUTTONUP}).size(), 1u);
}

TEST_F(HeadlessTest, ADragWithTheCaptureFollowsTheMouseOutsideTheWindow) {
  Log().behaviours[child_] = [](HWND hWnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_LBUTTONDOWN) SetCapture(hWnd);
    if (msg == WM_LBUTTONUP) ReleaseCapture();
    return std::nullopt;
  };
  HeadlessDriver driver;
  // From (5, 6) in the child to the screen point (50, 80), left of and above both windows.
  driver.Drag(HeadlessDriver::Client(child_, {5, 6}), HeadlessDriver::Screen({50, 80}), 2);
  RunLoop();
  // The child's client area starts at (110, 120): the halfway point (83, 103) is (-27, -17).
  EXPECT_EQ(Log().Only({WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED}),
            (std::vector<Logged>{{child_, WM_MOUSEMOVE, 0, PackPoint(5, 6)},
                                 {child_, WM_MOUSEMOVE, MK_LBUTTON, PackPoint(-27, -17)},
                                 {child_, WM_MOUSEMOVE, MK_LBUTTON, PackPoint(-60, -40)},
                                 {child_, WM_LBUTTONUP, 0, PackPoint(-60, -40)},
                                 {child_, WM_CAPTURECHANGED, 0, 0}}));
  // While the capture was held no window was asked for a cursor.
  EXPECT_EQ(Log().Only({WM_SETCURSOR}).size(), 4u);
}

TEST_F(HeadlessTest, ALostCaptureEndsATrackingLoop) {
  std::vector<UINT> seen;
  Log().behaviours[child_] = [&seen](HWND hWnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_LBUTTONDOWN) seen = TrackWhileCaptured(hWnd);
    return std::nullopt;
  };
  HeadlessDriver driver;
  driver.MoveTo(HeadlessDriver::Client(child_, {5, 6}))
      .Press()
      .MoveTo(HeadlessDriver::Client(child_, {7, 8}))
      .Then([this] { SetCapture(other_); })
      .MoveTo(HeadlessDriver::Client(child_, {9, 9}))
      .Release();
  RunLoop();
  EXPECT_EQ(seen, std::vector<UINT>{WM_MOUSEMOVE});
  EXPECT_EQ(Log().Only({WM_CAPTURECHANGED}).front(), (Logged{child_, WM_CAPTURECHANGED, 0, L(other_)}));
  // What came after the loop went to the window that took the capture.
  EXPECT_EQ(Log().Sequence({WM_MOUSEMOVE, WM_LBUTTONUP}).back(), (std::pair<HWND, UINT>{other_, WM_LBUTTONUP}));
}

TEST_F(HeadlessTest, AnExhaustedScriptCancelsTheCaptureThenTheInnermostModalLoopOnce) {
  std::vector<UINT> seen;
  int outerCancelled = 0;
  int innerCancelled = 0;
  bool innerEnded = false;
  Log().behaviours[child_] = [&](HWND hWnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_LBUTTONDOWN) seen = TrackWhileCaptured(hWnd);
    return std::nullopt;
  };
  HeadlessDriver driver;
  driver.MoveTo(HeadlessDriver::Client(child_, {5, 6})).Press().MoveTo(HeadlessDriver::Client(child_, {6, 6}));
  {
    const uao::user::ModalLoopScope outer([&] { ++outerCancelled; });
    const uao::user::ModalLoopScope inner([&] {
      ++innerCancelled;
      PostMessageA(top_, WM_USER, 0, 0);
    });
    MSG m{};
    // A dialog-like loop that ends on the message its cancel posts.
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
      if (m.message == WM_USER) {
        innerEnded = true;
        break;
      }
      DispatchMessageA(&m);
    }
  }
  EXPECT_EQ(seen, std::vector<UINT>{WM_MOUSEMOVE});
  EXPECT_EQ(Log().Sequence({WM_CANCELMODE, WM_CAPTURECHANGED}),
            (Got{{child_, WM_CANCELMODE}, {child_, WM_CAPTURECHANGED}}));
  EXPECT_TRUE(innerEnded);
  EXPECT_EQ(innerCancelled, 1);
  EXPECT_EQ(outerCancelled, 0);
}

TEST_F(HeadlessTest, ALoopThatIgnoresTheEndTripsTheWatchdog) {
  const int previous = uao::user::SetIdleFetchLimit(5);
  int fetches = 0;
  const uao::user::ModalLoopScope stuck([] {});
  MSG m{};
  EXPECT_THROW(
      for (;;) {
        GetMessageA(&m, nullptr, 0, 0);
        ++fetches;
      },
      uao::user::WatchdogError);
  // One fetch ends the scope, five more come back empty, the next one fails.
  EXPECT_EQ(fetches, 6);
  uao::user::SetIdleFetchLimit(previous);
}

TEST_F(HeadlessTest, KeysGoToTheFocusWithTheirStatesAndBecomeCharacters) {
  SetFocus(child_);
  std::vector<SHORT> shiftSeen;
  Log().behaviours[child_] = [&shiftSeen](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_KEYDOWN) shiftSeen.push_back(GetKeyState(VK_SHIFT));
    return std::nullopt;
  };
  HeadlessDriver driver;
  driver.KeyDown(VK_SHIFT).Key('A').KeyUp(VK_SHIFT).Key('B').Type("c\r");
  RunLoop();
  std::vector<WPARAM> chars;
  for (const Logged& l : Log().Only({WM_CHAR})) {
    EXPECT_EQ(l.hwnd, child_);
    chars.push_back(l.wParam);
  }
  EXPECT_EQ(chars, (std::vector<WPARAM>{'A', 'b', 'c', '\r'}));
  // The state of a key as of the message being handled: shift was down for 'A' only.
  ASSERT_EQ(shiftSeen.size(), 5u);
  EXPECT_LT(shiftSeen[1], 0);
  EXPECT_GE(shiftSeen[2], 0);
  EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0);
}

TEST_F(HeadlessTest, DoubleByteTextArrivesLeadByteThenTrailByte) {
  uao::win::SetAnsiCodePage(932);
  SetFocus(child_);
  HeadlessDriver driver;
  driver.Type(
      "\xE6\x97\xA5\xE6\x9C\xAC"
      "a");  // U+65E5 U+672C, then a
  RunLoop();
  uao::win::SetAnsiCodePage(1252);
  std::vector<WPARAM> bytes;
  for (const Logged& l : Log().Only({WM_CHAR})) bytes.push_back(l.wParam);
  EXPECT_EQ(bytes, (std::vector<WPARAM>{0x93, 0xFA, 0x96, 0x7B, 'a'}));
}

TEST_F(HeadlessTest, AWaitHoldsTheLoopUntilItsTime) {
  SetFocus(child_);
  HeadlessDriver driver;
  driver.Wait(std::chrono::milliseconds(40)).Key('A');
  const auto start = std::chrono::steady_clock::now();
  MSG m{};
  // Nothing is due yet, so a look does not wait.
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
  driver.Clear();
}

TEST_F(HeadlessTest, StepsRunInScriptOrderAndAimAtWindowsWhenTheyRun) {
  HWND late = nullptr;
  std::vector<std::string> order;
  HeadlessDriver driver;
  driver
      .Then([&] {
        order.emplace_back("make");
        late = MakeWindow(WS_CHILD | WS_VISIBLE, top_, {150, 0, 190, 40}, 42);
        SetActiveWindow(top_);
      })
      .Click(HeadlessDriver::Item(42))
      .Then([&] { order.emplace_back("after click"); });
  RunLoop();
  EXPECT_EQ(order, (std::vector<std::string>{"make", "after click"}));
  ASSERT_NE(late, nullptr);
  // The item's centre: (20, 20) of its 40 x 40 client area.
  EXPECT_EQ(Log().Only({WM_LBUTTONDOWN}), (std::vector<Logged>{{late, WM_LBUTTONDOWN, MK_LBUTTON, PackPoint(20, 20)}}));
  EXPECT_TRUE(driver.Exhausted());
}

TEST_F(HeadlessTest, AStepAimingAtAMissingWindowStopsTheScript) {
  HeadlessDriver driver;
  driver.Click(HeadlessDriver::Item(999)).Key('A');
  MSG m{};
  EXPECT_THROW(GetMessageA(&m, nullptr, 0, 0), std::runtime_error);
  EXPECT_TRUE(driver.Exhausted());
}

TEST_F(HeadlessTest, PixelsOfAnyWindowCanBeRead) {
  const HDC dc = GetDC(child_);
  SetPixel(dc, 3, 4, RGB(10, 20, 30));
  ReleaseDC(child_, dc);
  EXPECT_EQ(HeadlessDriver::PixelAt(child_, 3, 4), RGB(10, 20, 30));
  EXPECT_EQ(HeadlessDriver::PixelAt(top_, 13, 24), RGB(10, 20, 30));
  EXPECT_EQ(HeadlessDriver::PixelAt(top_, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(HeadlessDriver::PixelAt(child_, 100, 0), CLR_INVALID);
  EXPECT_EQ(HeadlessDriver::Pixels(top_)->Width(), 200);
}

TEST(HeadlessDriverTest, InstallsItselfAndPutsThePreviousSourceBack) {
  MSG m{};
  {
    HeadlessDriver outer;
    {
      HeadlessDriver inner;
      EXPECT_EQ(&uao::user::CurrentInputSource(), &inner);
    }
    EXPECT_EQ(&uao::user::CurrentInputSource(), &outer);
    outer.Wheel(120);
    // Nothing is focused or active here: the wheel has nowhere to go.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  }
  // Without a driver there is no input at all.
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
}

}  // namespace
