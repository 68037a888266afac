/*
 * Checks focus, activation, capture, key translation, hit testing, z-order, cursors and the caret
 * against a small tree of real windows. The fixture builds the same tree for each test, and its
 * windows record what they receive in one process-wide log. A test makes a Win32 call, then
 * compares its result and often a filtered view of the log with the exact order expected. Since
 * the log outlives a test, the fixture resets it on both sides, and tests clear the entries
 * between steps so that earlier messages do not count.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/user/input.h"
#include "platform/win/code_page.h"
#include "tests/platform/user/message_log.h"

namespace {

using uao::test::Log;
using uao::test::Logged;
using uao::test::MakeWindow;
using Got = std::vector<std::pair<HWND, UINT>>;

// W and L turn a window handle into a message parameter, so expected log entries can name the
// other window involved.
WPARAM W(HWND h) { return reinterpret_cast<WPARAM>(h); }
LPARAM L(HWND h) { return reinterpret_cast<LPARAM>(h); }

// Two top-level windows: the first active with two children, the second shown without
// being activated, with one child.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Behaviours left in the log would answer messages during the creation below, so the reset
    // comes first.
    Log() = {};
    first_ = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, {100, 100, 300, 200});
    // A plain popup has no frame, so client (0, 0) of first_ is screen (100, 100). This child
    // therefore covers screen x 110 to 160 and y 120 to 170; the hit tests rely on that.
    a_ = MakeWindow(WS_CHILD | WS_VISIBLE, first_, {10, 20, 60, 70}, 1);
    b_ = MakeWindow(WS_CHILD | WS_VISIBLE, first_, {70, 20, 120, 70}, 2);
    second_ = MakeWindow(WS_POPUP, nullptr, {400, 100, 500, 200});
    // Showing without activation leaves first_ active and focused, which the focus and activation
    // tests take as their start.
    ShowWindow(second_, SW_SHOWNA);
    c_ = MakeWindow(WS_CHILD | WS_VISIBLE, second_, {0, 0, 50, 50}, 3);
    // Creation and showing leave paints and other messages behind. They are dispatched first and
    // their log entries dropped after, so a test sees only what it causes itself.
    uao::test::Drain();
    Log().entries.clear();
  }
  void TearDown() override {
    // Behaviours may refer to a test's locals; destruction must not reach them.
    Log().behaviours.clear();
    DestroyWindow(first_);
    // Tests that destroy this window themselves set the member to null, so a dead handle is not
    // used again here.
    DestroyWindow(second_);
    // The destruction above is logged too, so the log is emptied once more at the end.
    Log() = {};
  }

  HWND first_ = nullptr;
  HWND a_ = nullptr;
  HWND b_ = nullptr;
  HWND second_ = nullptr;
  HWND c_ = nullptr;
};

// SetFocus returns the previous holder. In the log, WM_KILLFOCUS names the window that gains the
// focus in wParam, and WM_SETFOCUS the one that lost it.
TEST_F(InputTest, TheFocusMovesWithKillFocusBeforeSetFocus) {
  EXPECT_EQ(GetActiveWindow(), first_);
  EXPECT_EQ(GetFocus(), first_);
  EXPECT_EQ(SetFocus(a_), first_);
  EXPECT_EQ(SetFocus(b_), a_);
  EXPECT_EQ(Log().Only({WM_SETFOCUS, WM_KILLFOCUS}), (std::vector<Logged>{{first_, WM_KILLFOCUS, W(a_), 0},
                                                                          {a_, WM_SETFOCUS, W(first_), 0},
                                                                          {a_, WM_KILLFOCUS, W(b_), 0},
                                                                          {b_, WM_SETFOCUS, W(a_), 0}}));
  Log().entries.clear();
  // Focusing the window that already has the focus returns that window and sends nothing.
  EXPECT_EQ(SetFocus(b_), b_);
  EXPECT_TRUE(Log().entries.empty());
}

// The focus takes two steps here: activation first gives it to second_, then the call moves it on
// to c_. Hence two pairs of focus messages follow the two WM_ACTIVATE messages, whose lParam names
// the other window.
TEST_F(InputTest, FocusInAnotherTopLevelWindowActivatesItFirst) {
  SetFocus(a_);
  Log().entries.clear();
  SetFocus(c_);
  EXPECT_EQ(Log().Only({WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}),
            (std::vector<Logged>{{first_, WM_ACTIVATE, WA_INACTIVE, L(second_)},
                                 {second_, WM_ACTIVATE, WA_ACTIVE, L(first_)},
                                 // The default procedure focuses a window it activates.
                                 {a_, WM_KILLFOCUS, W(second_), 0},
                                 {second_, WM_SETFOCUS, W(a_), 0},
                                 {second_, WM_KILLFOCUS, W(c_), 0},
                                 {c_, WM_SETFOCUS, W(second_), 0}}));
  EXPECT_EQ(GetActiveWindow(), second_);
  // Activation also raises the window: second_ is now first among its top-level siblings.
  EXPECT_EQ(GetWindow(second_, GW_HWNDFIRST), second_);
}

TEST_F(InputTest, TheFocusLeavesWindowsThatGoAwayOrAreDisabled) {
  SetFocus(a_);
  Log().entries.clear();
  // The parent receives the focus before the child gets WM_DESTROY, so the focus never rests on a
  // window being destroyed.
  DestroyWindow(a_);
  EXPECT_EQ(Log().Sequence({WM_KILLFOCUS, WM_SETFOCUS, WM_DESTROY}),
            (Got{{a_, WM_KILLFOCUS}, {first_, WM_SETFOCUS}, {a_, WM_DESTROY}}));
  EXPECT_EQ(GetFocus(), first_);

  SetFocus(b_);
  ShowWindow(b_, SW_HIDE);
  EXPECT_EQ(GetFocus(), first_);
  // Shown again, because the next step needs b_ able to take the focus.
  ShowWindow(b_, SW_SHOW);

  SetFocus(b_);
  Log().entries.clear();
  // Unlike hiding, disabling does not pass the focus to the parent: nobody holds it afterwards.
  // WM_CANCELMODE comes before the focus is lost, WM_ENABLE after.
  EnableWindow(b_, FALSE);
  EXPECT_EQ(Log().Of(b_), (std::vector<UINT>{WM_CANCELMODE, WM_KILLFOCUS, WM_ENABLE}));
  EXPECT_EQ(GetFocus(), nullptr);
  // A disabled window is skipped by the pointer and never activated by showing.
  POINT p{100 + 80, 100 + 30};
  // Screen (180, 130) is client (80, 30), inside b_, yet the parent is found.
  EXPECT_EQ(WindowFromPoint(p), first_);
}

TEST_F(InputTest, ActivationGoesBackWhenTheActiveWindowGoes) {
  SetActiveWindow(second_);
  Log().entries.clear();
  DestroyWindow(second_);
  EXPECT_EQ(GetActiveWindow(), first_);
  EXPECT_EQ(Log().Only({WM_ACTIVATE}), (std::vector<Logged>{{second_, WM_ACTIVATE, WA_INACTIVE, L(first_)},
                                                            {first_, WM_ACTIVATE, WA_ACTIVE, L(second_)}}));
  // Keeps TearDown from destroying the same handle again.
  second_ = nullptr;
}

// SetCapture returns the previous holder. The loser gets WM_CAPTURECHANGED with the new holder in
// lParam, or 0 when the capture is simply released.
TEST_F(InputTest, CaptureChangesAreAnnounced) {
  EXPECT_EQ(SetCapture(a_), nullptr);
  EXPECT_EQ(SetCapture(b_), a_);
  EXPECT_EQ(GetCapture(), b_);
  // The default handling of WM_CANCELMODE lets the capture go.
  SendMessageA(b_, WM_CANCELMODE, 0, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  SetCapture(c_);
  // c_ goes down with its parent, and the capture it held is released on the way.
  DestroyWindow(second_);
  second_ = nullptr;
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Log().Only({WM_CAPTURECHANGED}),
            (std::vector<Logged>{
                {a_, WM_CAPTURECHANGED, 0, L(b_)}, {b_, WM_CAPTURECHANGED, 0, 0}, {c_, WM_CAPTURECHANGED, 0, 0}}));
}

// One key press and its result. An empty character means that no WM_CHAR may be posted at all.
struct Translation {
  UINT vk;
  std::vector<int> down;  // keys held
  std::optional<int> character;
};

class TranslateTest : public InputTest, public ::testing::WithParamInterface<Translation> {};

TEST_P(TranslateTest, AKeyDownBecomesTheCharacterOfTheUsLayout) {
  const Translation& t = GetParam();
  BYTE keys[256] = {};
  // In a key state byte, 0x80 means held down and 0x01 means toggled on. Caps Lock works by its
  // toggle, so it gets the low bit.
  for (int vk : t.down) keys[vk] = vk == VK_CAPITAL ? 0x01 : 0x80;
  SetKeyboardState(keys);
  const MSG key{a_, WM_KEYDOWN, t.vk, 1, 0, {}};
  // True is expected even for keys without a character, such as F1: the result says that the
  // message was a key message, not that a character was posted.
  EXPECT_TRUE(TranslateMessage(&key));
  MSG m{};
  if (t.character) {
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a_);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(*t.character));
    // The character carries on the lParam of the key message, here a repeat count of 1.
    EXPECT_EQ(m.lParam, 1);
  }
  // Nothing may be left: one key gives one character at most.
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  // The key state outlives the test, so held keys would change the cases that follow.
  SetKeyboardState(std::vector<BYTE>(256, 0).data());
}

// Shift and Caps Lock cancel each other for letters, so both together give 'a'. Control keeps the
// low five bits of the letter: 'C' is 0x43, which becomes 3.
INSTANTIATE_TEST_SUITE_P(
    Keys, TranslateTest,
    ::testing::Values(Translation{'A', {}, 'a'}, Translation{'A', {VK_SHIFT}, 'A'}, Translation{'A', {VK_CAPITAL}, 'A'},
                      Translation{'A', {VK_SHIFT, VK_CAPITAL}, 'a'}, Translation{'C', {VK_CONTROL}, 3},
                      Translation{'1', {VK_SHIFT}, '!'}, Translation{'0', {}, '0'},
                      Translation{VK_OEM_2, {VK_SHIFT}, '?'}, Translation{VK_OEM_7, {}, '\''},
                      Translation{VK_NUMPAD7, {}, '7'}, Translation{VK_SPACE, {}, ' '},
                      Translation{VK_RETURN, {}, '\r'}, Translation{VK_BACK, {}, '\b'}, Translation{VK_TAB, {}, '\t'},
                      Translation{VK_ESCAPE, {}, 0x1B}, Translation{VK_F1, {}, std::nullopt},
                      Translation{VK_LEFT, {}, std::nullopt}, Translation{VK_SHIFT, {VK_SHIFT}, std::nullopt}));

// Typed text becomes one WM_CHAR per byte of the ANSI code page, lead byte first.
TEST_F(InputTest, APacketKeyBecomesTheBytesOfItsCharacter) {
  struct Case {
    UINT codePage;
    char16_t unit;
    std::vector<BYTE> bytes;
  };
  // The same path must give one byte or two: U+65E5 takes two bytes in code page 932, while 'A'
  // stays a single byte there.
  const Case cases[] = {{1252, u'\u00E9', {0xE9}}, {932, u'\u65E5', {0x93, 0xFA}}, {932, u'A', {'A'}}};
  for (const Case& c : cases) {
    uao::win::SetAnsiCodePage(c.codePage);
    // The UTF-16 unit travels in the high word of lParam above a repeat count of 1, so U+00E9
    // gives 0x00E90001.
    const MSG key{a_, WM_KEYDOWN, VK_PACKET, 1 | (static_cast<LPARAM>(c.unit) << 16), 0, {}};
    TranslateMessage(&key);
    std::vector<BYTE> got;
    MSG m{};
    while (PeekMessageA(&m, a_, WM_CHAR, WM_CHAR, PM_REMOVE)) got.push_back(static_cast<BYTE>(m.wParam));
    EXPECT_EQ(got, c.bytes) << "code page " << c.codePage;
  }
  // The fixture does not reset the code page, so the test puts 1252 back itself.
  uao::win::SetAnsiCodePage(1252);
}

// WindowFromPoint takes screen points and passes over both special children. ChildWindowFromPoint
// takes client points and finds both, unless the Ex form is told to skip them.
TEST_F(InputTest, WindowFromPointSkipsHiddenAndDisabledChildren) {
  const HWND disabled = MakeWindow(WS_CHILD | WS_VISIBLE | WS_DISABLED, first_, {130, 20, 150, 40}, 4);
  const HWND hidden = MakeWindow(WS_CHILD, first_, {160, 20, 180, 40}, 5);
  EXPECT_EQ(WindowFromPoint(POINT{100 + 15, 100 + 25}), a_);
  EXPECT_EQ(WindowFromPoint(POINT{100 + 135, 100 + 25}), first_);
  EXPECT_EQ(WindowFromPoint(POINT{100 + 165, 100 + 25}), first_);
  // One pixel left of first_, where no window lies.
  EXPECT_EQ(WindowFromPoint(POINT{99, 100}), nullptr);
  EXPECT_EQ(WindowFromPoint(POINT{400, 100}), c_);
  EXPECT_EQ(ChildWindowFromPoint(first_, POINT{135, 25}), disabled);
  EXPECT_EQ(ChildWindowFromPoint(first_, POINT{165, 25}), hidden);
  EXPECT_EQ(ChildWindowFromPointEx(first_, POINT{135, 25}, CWP_SKIPDISABLED), first_);
  EXPECT_EQ(ChildWindowFromPointEx(first_, POINT{165, 25}, CWP_SKIPINVISIBLE), first_);
  // A point outside the parent's client area gives null, not the parent.
  EXPECT_EQ(ChildWindowFromPoint(first_, POINT{-1, 5}), nullptr);
}

TEST_F(InputTest, PointsMapBetweenClientAreas) {
  POINT p{1, 2};
  // The result packs the shift applied, x in the low word and y in the high word: a_ sits at (10,
  // 20) in its parent.
  EXPECT_EQ(MapWindowPoints(a_, first_, &p, 1), static_cast<int>(MAKELONG(10, 20)));
  EXPECT_EQ(p.x, 11);
  EXPECT_EQ(p.y, 22);
  POINT q[2] = {{0, 0}, {5, 5}};
  // A null window stands for the screen. The origin of a_ is (110, 120) there, so (5, 5) becomes
  // (115, 125).
  MapWindowPoints(a_, nullptr, q, 2);
  EXPECT_EQ(q[0].x, 110);
  EXPECT_EQ(q[1].y, 125);
  // c_ starts at screen (400, 100), so (110, 120) becomes (-290, 20). The count of 1 leaves q[1]
  // alone.
  MapWindowPoints(nullptr, c_, q, 1);
  EXPECT_EQ(q[0].x, -290);
  EXPECT_EQ(q[0].y, 20);
}

TEST_F(InputTest, SiblingsKeepAZOrderThatSetWindowPosChanges) {
  const HWND d = MakeWindow(WS_CHILD | WS_VISIBLE, first_, {0, 0, 5, 5}, 6);
  // Lists the children of first_ from the topmost down.
  const auto order = [this] {
    std::vector<HWND> out;
    for (HWND w = GetWindow(first_, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) out.push_back(w);
    return out;
  };
  // New children go to the bottom, so creation order is z-order from the top.
  EXPECT_EQ(order(), (std::vector<HWND>{a_, b_, d}));
  SetWindowPos(d, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{d, a_, b_}));
  // The second argument is the window to be placed behind, so d lands just below b_.
  SetWindowPos(d, b_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{a_, b_, d}));
  SetWindowPos(a_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{b_, d, a_}));
  EXPECT_EQ(GetWindow(a_, GW_HWNDPREV), d);
  EXPECT_EQ(GetWindow(b_, GW_HWNDLAST), a_);
  // The topmost of overlapping siblings gets the pointer.
  SetWindowPos(d, HWND_TOP, 10, 20, 50, 50, 0);
  // d now covers the same area as a_, and client (15, 25) lies in both.
  EXPECT_EQ(WindowFromPoint(POINT{115, 125}), d);
}

TEST_F(InputTest, SetWindowPosAsksFirstAndReportsWhatChanged) {
  Log().behaviours[a_] = [](HWND, UINT msg, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    // The window keeps itself at most 40 pixels wide.
    if (msg == WM_WINDOWPOSCHANGING) {
      auto* pos = reinterpret_cast<WINDOWPOS*>(l);
      // The structure is changed in place before the move happens, and the empty answer still lets
      // the default procedure run. The requested width of 70 therefore ends as 40, while the
      // height of 80 stays.
      pos->cx = std::min(pos->cx, 40);
    }
    return std::nullopt;
  };
  SetWindowPos(a_, nullptr, 5, 6, 70, 80, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Log().Of(a_),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
  EXPECT_EQ(Log().Only({WM_SIZE}).front().lParam, uao::test::PackPoint(40, 80));
  EXPECT_EQ(Log().Only({WM_MOVE}).front().lParam, uao::test::PackPoint(5, 6));
  Log().entries.clear();
  // With SWP_NOSIZE the zero sizes are ignored and no WM_SIZE is sent.
  SetWindowPos(a_, nullptr, 7, 8, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  EXPECT_EQ(Log().Of(a_), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE}));
  WINDOWPLACEMENT placement{};
  ASSERT_TRUE(GetWindowPlacement(a_, &placement));
  EXPECT_EQ(placement.rcNormalPosition.left, 7);
  // Left edge 7 plus the kept width of 40.
  EXPECT_EQ(placement.rcNormalPosition.right, 47);
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
}

TEST_F(InputTest, StandardCursorsAndTheDefaultCursorChoice) {
  const HCURSOR beam = LoadCursorA(nullptr, IDC_IBEAM);
  ASSERT_NE(beam, nullptr);
  // Standard cursors are shared, so loading one twice gives the same handle.
  EXPECT_EQ(LoadCursorA(nullptr, IDC_IBEAM), beam);
  EXPECT_EQ(uao::user::CursorShape(beam), IDC_IBEAM);
  EXPECT_EQ(LoadCursorA(nullptr, static_cast<WORD>(12345)), nullptr);
  EXPECT_EQ(LoadCursorA(reinterpret_cast<HINSTANCE>(1), IDC_ARROW), nullptr);
  SetCursor(beam);
  // SetCursor returns the cursor it replaces.
  EXPECT_EQ(SetCursor(nullptr), beam);

  WNDCLASSA wc{};
  wc.lpfnWndProc = uao::test::LoggingProc;
  wc.hCursor = LoadCursorA(nullptr, IDC_CROSS);
  wc.lpszClassName = "UaoTestCross";
  RegisterClassA(&wc);
  const HWND cross =
      CreateWindowExA(0, "UaoTestCross", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, first_, nullptr, nullptr, nullptr);
  // The low word holds the hit-test code, the high word the mouse message that caused it.
  const LPARAM hit = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
  EXPECT_TRUE(SendMessageA(cross, WM_SETCURSOR, W(cross), hit));
  EXPECT_EQ(uao::user::CursorShape(GetCursor()), IDC_CROSS);
  // The parent chooses first: when it takes the choice, the class cursor is not used.
  SetCursor(nullptr);
  Log().behaviours[first_] = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_SETCURSOR) return TRUE;
    return std::nullopt;
  };
  EXPECT_TRUE(SendMessageA(cross, WM_SETCURSOR, W(cross), hit));
  EXPECT_EQ(GetCursor(), nullptr);
  // The parent is asked with the child's handle still in wParam, so it can tell which window the
  // pointer is over.
  EXPECT_EQ(Log().Only({WM_SETCURSOR}).back(), (Logged{first_, WM_SETCURSOR, W(cross), hit}));
  // A class cannot be unregistered while one of its windows exists.
  DestroyWindow(cross);
  UnregisterClassA("UaoTestCross", nullptr);
}

// A new caret starts hidden once, so one ShowCaret reveals it. Two hides then need two shows, and
// a further show fails because nothing is left to undo.
TEST_F(InputTest, TheCaretCountsItsHides) {
  EXPECT_FALSE(ShowCaret(a_));
  ASSERT_TRUE(CreateCaret(a_, nullptr, 1, 12));
  EXPECT_TRUE(SetCaretPos(3, 4));
  POINT p{};
  ASSERT_TRUE(GetCaretPos(&p));
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
  EXPECT_FALSE(ShowCaret(b_));  // not its window
  EXPECT_TRUE(ShowCaret(a_));
  EXPECT_FALSE(ShowCaret(a_));  // shown already
  EXPECT_TRUE(HideCaret(a_));
  EXPECT_TRUE(HideCaret(a_));
  EXPECT_TRUE(ShowCaret(a_));
  EXPECT_TRUE(ShowCaret(a_));
  EXPECT_FALSE(ShowCaret(a_));
  EXPECT_TRUE(DestroyCaret());
  EXPECT_FALSE(GetCaretPos(&p));
}

}  // namespace
