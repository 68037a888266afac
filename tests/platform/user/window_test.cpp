/*
 * Exercises window creation, destruction, lookup, text, stored values, geometry and visibility
 * through a window class whose procedure logs each message before answering it. The answers to
 * WM_NCCREATE and WM_CREATE come from globals, so a test can make creation fail at either point.
 * The log is global too and mixes the messages of all windows in order of arrival, so tests clear
 * it right before the step they check. The fixture registers the class once for the suite and
 * destroys the top-level windows after each test. Class registration itself is tested apart from
 * the fixture, with a class of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/message_queue.h"
#include "platform/user/window.h"

namespace {

// The defaulted comparison lets whole sequences of window and message pairs be checked at once,
// which is how the order between different windows is tested.
struct Logged {
  HWND hwnd;
  UINT message;
  bool operator==(const Logged&) const = default;
};

std::vector<Logged> g_log;
// Answers of the logging procedure for WM_NCCREATE and WM_CREATE, and what WM_CREATE saw.
LRESULT g_ncCreateAnswer = TRUE;
LRESULT g_createAnswer = 0;
// A plain copy of the structure: its pointers, such as lpszName and lpCreateParams, still refer to
// the original data and can be read only while that lives.
CREATESTRUCTA g_createSeen{};
LONG g_styleInCreate = 0;

// Logs first, so even a refused creation leaves its messages behind. WM_CREATE is answered here
// and does not reach DefWindowProcA; other messages do, apart from a refused WM_NCCREATE, and
// text, closing and sizing rely on that.
LRESULT LoggingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  g_log.push_back({hWnd, msg});
  if (msg == WM_NCCREATE && g_ncCreateAnswer == FALSE) return FALSE;
  if (msg == WM_CREATE) {
    g_createSeen = *reinterpret_cast<CREATESTRUCTA*>(lParam);
    g_styleInCreate = GetWindowLongA(hWnd, GWL_STYLE);
    return g_createAnswer;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

constexpr char kClass[] = "UaoTestLogging";

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = LoggingProc;
    // Room for two pointer-sized values, at offsets 0 and 8. The test of window longs depends on
    // this exact size for its bounds checks.
    wc.cbWndExtra = 16;
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  static void TearDownTestSuite() { UnregisterClassA(kClass, nullptr); }

  // The answers are put back to success here, so a test that makes creation fail does not affect
  // the next one.
  void SetUp() override {
    g_log.clear();
    g_ncCreateAnswer = TRUE;
    g_createAnswer = 0;
  }
  void TearDown() override {
    // Some tests have already destroyed their windows. For such a handle DestroyWindow just
    // returns FALSE, so the list need not be kept up to date.
    for (HWND w : made_) DestroyWindow(w);
  }

  // Takes edges and passes a width and height on. The id travels in the menu parameter, which for
  // a child window holds its control id. Only windows made without a parent are remembered, since
  // children and owned windows are destroyed along with the window they belong to.
  HWND Make(DWORD style, HWND parent = nullptr, int id = 0, RECT r = {0, 0, 100, 100}, DWORD exStyle = 0) {
    HWND w = CreateWindowExA(exStyle, kClass, "title", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    if (parent == nullptr && w != nullptr) made_.push_back(w);
    return w;
  }

  // The messages one window received, in order.
  static std::vector<UINT> MessagesOf(HWND w) {
    std::vector<UINT> out;
    for (const Logged& l : g_log) {
      if (l.hwnd == w) out.push_back(l.message);
    }
    return out;
  }

  std::vector<HWND> made_;
};

TEST_F(WindowTest, CreationSendsTheCreateSequenceThenShowsAndActivates) {
  // Only the address matters: it should arrive unchanged in WM_CREATE as lpCreateParams.
  int param = 0;
  HWND top =
      CreateWindowExA(0, kClass, "Main", WS_VISIBLE | WS_POPUP, 10, 20, 300, 200, nullptr, nullptr, nullptr, &param);
  ASSERT_NE(top, nullptr);
  made_.push_back(top);
  // The window's size and position are announced only after WM_CREATE has succeeded. The last
  // three messages come from WS_VISIBLE, which is applied at the end.
  EXPECT_EQ(MessagesOf(top), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                                                WM_ACTIVATE, WM_SETFOCUS}));
  EXPECT_EQ(g_createSeen.lpCreateParams, &param);
  EXPECT_EQ(g_createSeen.x, 10);
  EXPECT_EQ(g_createSeen.y, 20);
  EXPECT_EQ(g_createSeen.cx, 300);
  EXPECT_EQ(g_createSeen.cy, 200);
  EXPECT_STREQ(g_createSeen.lpszName, "Main");
  // The window is not visible yet while it is being created.
  EXPECT_EQ(g_styleInCreate & static_cast<LONG>(WS_VISIBLE), 0);
  EXPECT_TRUE(IsWindowVisible(top));

  g_log.clear();
  // Made without WS_VISIBLE, so its sequence stops at WM_MOVE. The parent hears of the new child
  // last, after the child has received all its own messages.
  HWND child = Make(WS_CHILD, top, 42);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(MessagesOf(child), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  EXPECT_EQ(g_log.back(), (Logged{top, WM_PARENTNOTIFY}));
}

TEST_F(WindowTest, FailedCreationReturnsNullAndCleansUp) {
  // An answer of -1 to WM_CREATE aborts the creation.
  g_createAnswer = -1;
  EXPECT_EQ(Make(0), nullptr);
  ASSERT_FALSE(g_log.empty());
  // Creation returned null, so the log is the only place the handle of the failed window can be
  // had from.
  const HWND dead = g_log.front().hwnd;
  EXPECT_EQ(MessagesOf(dead), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(dead));

  g_log.clear();
  g_createAnswer = 0;
  g_ncCreateAnswer = FALSE;
  EXPECT_EQ(Make(0), nullptr);
  // A refusal at WM_NCCREATE comes before WM_CREATE was sent, so there is no WM_DESTROY, only
  // WM_NCDESTROY. The failure in WM_CREATE above gets both.
  EXPECT_EQ(MessagesOf(g_log.front().hwnd), (std::vector<UINT>{WM_NCCREATE, WM_NCDESTROY}));

  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  // A child needs a live parent.
  EXPECT_EQ(Make(WS_CHILD, nullptr), nullptr);
}

TEST_F(WindowTest, DestroySendsDestroyTopDownThenNcDestroyBottomUp) {
  HWND top = Make(0);
  HWND a = Make(WS_CHILD, top, 1);
  HWND a1 = Make(WS_CHILD, a, 11);
  HWND b = Make(WS_CHILD, top, 2);
  g_log.clear();
  ASSERT_TRUE(DestroyWindow(top));
  std::vector<Logged> teardown;
  // Keeps just the two teardown messages, so that others sent during destruction, such as parent
  // notifications, don't disturb the comparison.
  for (const Logged& l : g_log) {
    if (l.message == WM_DESTROY || l.message == WM_NCDESTROY) teardown.push_back(l);
  }
  // WM_DESTROY visits each window before its children, and WM_NCDESTROY visits the children first.
  // A window can therefore still reach its children in WM_DESTROY, while by its WM_NCDESTROY they
  // have finished.
  EXPECT_EQ(teardown, (std::vector<Logged>{{top, WM_DESTROY},
                                           {a, WM_DESTROY},
                                           {a1, WM_DESTROY},
                                           {b, WM_DESTROY},
                                           {a1, WM_NCDESTROY},
                                           {a, WM_NCDESTROY},
                                           {b, WM_NCDESTROY},
                                           {top, WM_NCDESTROY}}));
  for (HWND w : {top, a, a1, b}) EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowTest, DestroyingAChildUnlinksItAndTellsTheParent) {
  HWND top = Make(0);
  HWND a = Make(WS_CHILD, top, 1);
  HWND b = Make(WS_CHILD, top, 2);
  g_log.clear();
  DestroyWindow(a);
  // The notice to the parent is the very first message, ahead of the child's own WM_DESTROY.
  EXPECT_EQ(g_log.front(), (Logged{top, WM_PARENTNOTIFY}));
  EXPECT_EQ(GetDlgItem(top, 1), nullptr);
  EXPECT_EQ(GetDlgItem(top, 2), b);
}

TEST_F(WindowTest, OwnedWindowsGoFirst) {
  HWND owner = Make(0);
  // For a popup the parent argument names an owner, not a parent. The link still ties their
  // lifetimes: the popup's WM_DESTROY is logged before anything of the owner's.
  HWND popup = Make(WS_POPUP, owner);
  g_log.clear();
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(g_log.front(), (Logged{popup, WM_DESTROY}));
}

TEST_F(WindowTest, StaleAndForeignHandlesAreRejected) {
  HWND first = Make(0);
  DestroyWindow(first);
  // Created right after the first was destroyed, when reuse of the old handle value would be
  // likeliest. The values must differ, or a stale handle would silently reach the new window.
  HWND second = Make(0);
  EXPECT_NE(first, second);
  EXPECT_TRUE(IsWindow(second));
  EXPECT_FALSE(IsWindow(nullptr));
  // A handle that was once valid, an arbitrary number and a value with all bits set. Each call
  // must report failure through its own return value.
  for (HWND bad : {first, reinterpret_cast<HWND>(intptr_t{0x12345}), reinterpret_cast<HWND>(intptr_t{-1})}) {
    EXPECT_FALSE(IsWindow(bad));
    EXPECT_EQ(SendMessageA(bad, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(bad, WM_USER, 0, 0));
    EXPECT_EQ(GetWindowLongPtrA(bad, GWL_STYLE), 0);
    RECT r{1, 2, 3, 4};
    EXPECT_FALSE(GetClientRect(bad, &r));
    EXPECT_FALSE(SetWindowTextA(bad, "x"));
    EXPECT_EQ(GetParent(bad), nullptr);
  }
}

TEST_F(WindowTest, TextIsCopiedAndTruncatedToTheBuffer) {
  HWND w = Make(0);
  char buffer[16];
  EXPECT_EQ(GetWindowTextA(w, buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "title");
  ASSERT_TRUE(SetWindowTextA(w, "Hello, world"));
  EXPECT_EQ(GetWindowTextLengthA(w), 12);
  struct Case {
    int size;
    int copied;
    const char* text;
  };
  // The size includes the terminator and the returned count does not: a buffer of 3 holds "He" and
  // returns 2, and 13 is the smallest that takes all 12 characters.
  for (const Case& c : {Case{1, 0, ""}, Case{3, 2, "He"}, Case{13, 12, "Hello, world"}, Case{16, 12, "Hello, world"}}) {
    // Filled with a visible character so that a missing terminator would show up in the string
    // comparison.
    std::string out(16, '#');
    EXPECT_EQ(GetWindowTextA(w, out.data(), c.size), c.copied) << c.size;
    EXPECT_STREQ(out.c_str(), c.text) << c.size;
  }
  SetWindowTextA(w, nullptr);
  EXPECT_EQ(GetWindowTextLengthA(w), 0);
}

TEST_F(WindowTest, TreeQueries) {
  HWND top = Make(0);
  // The child and the grandchild share id 7 on purpose, so a lookup that searched deeper than
  // direct children could be noticed.
  HWND a = Make(WS_CHILD, top, 7);
  HWND a1 = Make(WS_CHILD, a, 7);
  HWND popup = Make(WS_POPUP, a);
  // Has an owner like the popup but not the WS_POPUP style, and for such a window GetParent gives
  // null.
  HWND overlapped = Make(0, top);
  EXPECT_EQ(GetParent(a), top);
  EXPECT_EQ(GetParent(a1), a);
  EXPECT_EQ(GetParent(top), nullptr);
  // A popup's parent is its owner, the top-level window of the window it was given.
  EXPECT_EQ(GetParent(popup), top);
  EXPECT_EQ(GetParent(overlapped), nullptr);
  EXPECT_TRUE(IsChild(top, a1));
  EXPECT_FALSE(IsChild(a1, top));
  // Only direct children are found.
  EXPECT_EQ(GetDlgItem(top, 7), a);
  EXPECT_EQ(GetDlgItem(a, 7), a1);
  EXPECT_EQ(GetDlgItem(top, 8), nullptr);
  EXPECT_EQ(GetDlgCtrlID(a1), 7);
  EXPECT_EQ(GetDlgCtrlID(top), 0);
}

TEST_F(WindowTest, WindowLongsReadAndReplace) {
  HWND w = Make(WS_CHILD | WS_BORDER, Make(0), 5);
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_ID), 5);
  // Setting a value returns the one it replaces, here the id given at creation.
  EXPECT_EQ(SetWindowLongPtrA(w, GWLP_ID, 9), 5);
  EXPECT_EQ(GetDlgCtrlID(w), 9);
  EXPECT_EQ(SetWindowLongPtrA(w, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), 1234);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(w, GWL_STYLE)), WS_CHILD | WS_BORDER);
  // Extra bytes: 16 of them, zero at first, addressed by byte offset.
  EXPECT_EQ(GetWindowLongPtrA(w, 8), 0);
  EXPECT_EQ(SetWindowLongPtrA(w, 8, -77), 0);
  EXPECT_EQ(GetWindowLongPtrA(w, 8), -77);
  // Eight bytes from offset 9 would end at 17, past the 16 available, so nothing is written.
  // Reading there gives 0 as well.
  EXPECT_EQ(SetWindowLongPtrA(w, 9, 1), 0);
  EXPECT_EQ(GetWindowLongPtrA(w, 9), 0);
  EXPECT_EQ(GetWindowLongA(w, 12), -1);  // the high half of -77
  // A 4-byte read from offset 12 ends exactly at 16 and fits; from 13 it would end at 17 and gives
  // 0.
  EXPECT_EQ(GetWindowLongA(w, 13), 0);
  // A procedure address is pointer-sized and does not fit a 32-bit LONG, so this call gives 0 and
  // GetWindowLongPtrA has to be used.
  EXPECT_EQ(GetWindowLongA(w, GWLP_WNDPROC), 0);
}

// Finds the procedure it replaced in the window's user data and passes each message on to it,
// adding 100 to the text length alone. The user data must hold a valid procedure before the next
// message arrives.
LRESULT AddingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
  if (msg == WM_GETTEXTLENGTH) return 100 + CallWindowProcA(previous, hWnd, msg, wParam, lParam);
  return CallWindowProcA(previous, hWnd, msg, wParam, lParam);
}

TEST_F(WindowTest, SubclassingThroughTheWindowProcedure) {
  HWND w = Make(0);
  const LONG_PTR old = SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AddingProc));
  EXPECT_EQ(old, reinterpret_cast<LONG_PTR>(LoggingProc));
  // Stored straight after the swap, before any call that sends a message, because the new
  // procedure reads it for each message.
  SetWindowLongPtrA(w, GWLP_USERDATA, old);
  g_log.clear();
  // The stored title has 5 characters and the new procedure adds 100. The log shows that the old
  // procedure was still asked, and just once.
  EXPECT_EQ(GetWindowTextLengthA(w), 105);
  EXPECT_EQ(MessagesOf(w), std::vector<UINT>{WM_GETTEXTLENGTH});
}

TEST_F(WindowTest, RectanglesFollowParentsAndBorders) {
  HWND top = Make(WS_BORDER, nullptr, 0, {100, 50, 400, 250});
  HWND child = Make(WS_CHILD, top, 1, {10, 20, 60, 60}, WS_EX_CLIENTEDGE);
  RECT r{};
  GetWindowRect(top, &r);
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{100, 50, 400, 250}));
  GetClientRect(top, &r);
  // The window is 300 by 200, and the 1-pixel border on each side leaves 298 by 198.
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 0, 298, 198}));
  // The child is placed in the parent's client area, which starts inside its 1-pixel border.
  GetWindowRect(child, &r);
  // On the x axis 100 + 1 + 10 = 111 and on the y axis 50 + 1 + 20 = 71; the child's size of 50 by
  // 40 gives the other two edges.
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{111, 71, 161, 111}));
  GetClientRect(child, &r);
  // The client edge takes 2 pixels on each side: 50 - 4 = 46 and 40 - 4 = 36. It also moves the
  // client origin from (111, 71) to (113, 73) on the screen.
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 0, 46, 36}));
  POINT p{0, 0};
  ClientToScreen(child, &p);
  EXPECT_EQ(p.x, 113);
  EXPECT_EQ(p.y, 73);
  // The parent's client area starts at (101, 51), so (113, 73) becomes (12, 22).
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 12);
  EXPECT_EQ(p.y, 22);

  g_log.clear();
  MoveWindow(child, 10, 20, 80, 60, TRUE);
  // Only the width and height change, so WM_SIZE is sent without a WM_MOVE.
  EXPECT_EQ(MessagesOf(child), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}));
  GetClientRect(child, &r);
  EXPECT_EQ(r.right, 76);
  EXPECT_EQ(r.bottom, 56);
}

TEST_F(WindowTest, ShowAndEnableReportThePreviousStateAndNotifyOnChange) {
  HWND top = Make(0);
  HWND child = Make(WS_CHILD | WS_VISIBLE, top, 1);
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  g_log.clear();
  // Returns whether the window was visible before, not whether the call worked. The second call
  // finds it already shown and adds no messages to the log.
  EXPECT_FALSE(ShowWindow(top, SW_SHOWNORMAL));
  EXPECT_TRUE(ShowWindow(top, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(top, SW_HIDE));
  // Showing a top-level window activates it; hiding it gives up the focus and activation.
  EXPECT_EQ(MessagesOf(top),
            (std::vector<UINT>{WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS, WM_SHOWWINDOW, WM_KILLFOCUS, WM_ACTIVATE}));

  g_log.clear();
  EXPECT_TRUE(IsWindowEnabled(child));
  // Returns whether the window was disabled before. The second call changes nothing and sends
  // nothing, which is why only two WM_ENABLE messages are expected from three calls.
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_TRUE(EnableWindow(child, FALSE));
  EXPECT_TRUE(EnableWindow(child, TRUE));
  // Disabling ends whatever mode the window was in (a drag holding the capture, say).
  EXPECT_EQ(MessagesOf(child), (std::vector<UINT>{WM_CANCELMODE, WM_ENABLE, WM_ENABLE}));
}

TEST_F(WindowTest, DefaultCloseDestroys) {
  HWND w = Make(0);
  // The logging procedure hands WM_CLOSE to DefWindowProcA, which destroys the window before
  // SendMessageA returns.
  SendMessageA(w, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(w));
}

TEST(WindowClassTest, NamesAreCaseInsensitiveAndUnregisterWaitsForWindows) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "UaoTestClassNames";
  const ATOM atom = RegisterClassA(&wc);
  ASSERT_NE(atom, 0);
  wc.lpszClassName = "uaotestclassnames";
  // The same name in another case counts as a duplicate, and registration reports that with 0.
  EXPECT_EQ(RegisterClassA(&wc), 0);

  WNDCLASSA info{};
  ASSERT_TRUE(GetClassInfoA(nullptr, "UAOTESTCLASSNAMES", &info));
  // The lookup ignores case, but the name returned is spelled as it was registered.
  EXPECT_STREQ(info.lpszClassName, "UaoTestClassNames");

  // The class can also be named by its atom. While this window exists the class is in use, so
  // unregistering fails until the window is destroyed.
  HWND w = CreateWindowExA(0, MAKEINTATOM(atom), "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(UnregisterClassA("UaoTestClassNames", nullptr));
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClassA("UaoTestClassNames", nullptr));
  EXPECT_FALSE(GetClassInfoA(nullptr, "UaoTestClassNames", &info));
}

}  // namespace
