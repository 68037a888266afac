// A parent window for control tests: it records the notifications its controls send and
// answers their colour requests as a test sets it up.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/headless.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/screen.h"
#include "platform/user/window.h"
#include "platform/win/code_page.h"

namespace uao::test {

// One WM_COMMAND split up: the control's id from the low word of wParam, the code from the high
// word. The defaulted comparison lets tests compare records directly.
struct Notification {
  int id;
  UINT code;
  bool operator==(const Notification&) const = default;
};

// What the parent answers and what it has seen.
struct ParentLog {
  std::vector<Notification> commands;
  // Codes from WM_VSCROLL are added here as well, in order of arrival.
  std::vector<UINT> scrolls;  // LOWORD(wParam) of WM_HSCROLL
  // Copies of the structures. The device context in them is meant for use during the message only,
  // so tests look at the other fields.
  std::vector<DRAWITEMSTRUCT> drawn;
  std::vector<UINT> measured;  // itemID of WM_MEASUREITEM
  UINT measuredHeight = 0;     // Answered in WM_MEASUREITEM when not 0.
  UINT colourMessage = 0;      // The last WM_CTLCOLOR* message and its control.
  HWND colourControl = nullptr;
  // The test that sets this brush owns it; the parent only hands it out.
  HBRUSH colourBrush = nullptr;  // Answered for WM_CTLCOLOR*; null leaves the default.
  COLORREF colourText = 0;
  COLORREF background = RGB(0, 0, 255);  // What the parent paints itself with.
};

// A static inside an inline function is one object for the whole program, so the window procedure
// and the tests share the same log.
inline ParentLog& Log() {
  static ParentLog log;
  return log;
}

inline LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ParentLog& log = Log();
  switch (msg) {
    case WM_COMMAND:
      log.commands.push_back({LOWORD(wParam), HIWORD(wParam)});
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      log.scrolls.push_back(LOWORD(wParam));
      return 0;
    case WM_DRAWITEM:
      log.drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      log.measured.push_back(m->itemID);
      // Left at 0, the height that the control put in the structure stands.
      if (log.measuredHeight != 0) m->itemHeight = log.measuredHeight;
      return TRUE;
    }
    case WM_ERASEBKGND: {
      RECT r{};
      GetClientRect(hwnd, &r);
      HBRUSH brush = CreateSolidBrush(log.background);
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
      DeleteObject(brush);
      return 1;
    }
    default:
      break;
  }
  // The WM_CTLCOLOR* messages are numbered consecutively, so one range check covers them. Without
  // a brush the message is still logged, then goes on to DefWindowProcA for the default colours.
  if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
    log.colourMessage = msg;
    log.colourControl = reinterpret_cast<HWND>(lParam);
    if (log.colourBrush != nullptr) {
      SetTextColor(reinterpret_cast<HDC>(wParam), log.colourText);
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<LRESULT>(log.colourBrush);
    }
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

inline constexpr char kParentClass[] = "UaoControlsTestParent";

// Sets the ANSI code page for a scope.
struct CodePageScope {
  explicit CodePageScope(UINT cp) { uao::win::SetAnsiCodePage(cp); }
  // Goes back to 1252, not to the page that was set before, so an inner scope does not restore an
  // outer one.
  ~CodePageScope() { uao::win::SetAnsiCodePage(1252); }
  CodePageScope(const CodePageScope&) = delete;
  CodePageScope& operator=(const CodePageScope&) = delete;
};

// Gives each test a fresh log and a visible parent window. Input can be sent straight to a control
// with Type and Key, or scripted through a HeadlessDriver and played by Run.
class ControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    uao::user::RegisterControlClasses();
    WNDCLASSA wc{};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = kParentClass;
    RegisterClassA(&wc);
  }

  void SetUp() override {
    // The log is reset before the window exists, because creating and showing it already sends
    // messages to ParentProc.
    Log() = ParentLog{};
    parent_ = CreateWindowExA(0, kParentClass, "parent", WS_POPUP | WS_VISIBLE, 10, 10, 400, 300, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
  }

  // The windows go before the fonts their controls may still use. Held keys are then released, and
  // draining comes last to catch what the destruction left in the queue.
  void TearDown() override {
    if (IsWindow(parent_)) DestroyWindow(parent_);
    for (HFONT font : fonts_) DeleteObject(font);
    SetKeyboardState(std::vector<BYTE>(256, 0).data());
    Drain();
  }

  // Runs the thread's message loop until the script has run out and nothing waits for input.
  static void Run() {
    MSG msg{};
    // The comparison with 0 ends the loop on WM_QUIT, which gives 0, and on an error, which gives
    // -1.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  static COLORREF PixelAt(HWND hwnd, int x, int y) { return uao::display::HeadlessDriver::PixelAt(hwnd, x, y); }

  static int CountColour(HWND hwnd, COLORREF colour, RECT area) {
    int count = 0;
    // The right and bottom edges are excluded, as is usual for a RECT.
    for (LONG y = area.top; y < area.bottom; ++y) {
      for (LONG x = area.left; x < area.right; ++x) {
        if (PixelAt(hwnd, x, y) == colour) ++count;
      }
    }
    return count;
  }

  // Takes every waiting message, painting included, without waiting.
  static void Drain() {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // WM_QUIT is taken off the queue and dropped, so it cannot end a later loop.
      if (msg.message != WM_QUIT) DispatchMessageA(&msg);
    }
  }

  // The rectangle holds edges, not a size: {10, 10, 170, 130} makes a control 160 wide and 120
  // high. For a child window the menu argument carries the id.
  HWND Make(LPCSTR cls, LPCSTR text, DWORD style, RECT r, int id = 100, HWND parent = nullptr) {
    return CreateWindowExA(0, cls, text, style | WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent != nullptr ? parent : parent_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }

  // A monospaced font, so that widths can be worked out by hand.
  HFONT MonoFont(int height = -16) {
    HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, "Courier New");
    fonts_.push_back(font);
    return font;
  }

  // Measures a single x, which stands for other characters only in a monospaced font.
  static SIZE CharCell(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, "x", 1, &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size;
  }

  static std::string Text(HWND hwnd) {
    // The extra character makes room for the terminating null; the resize then cuts the string to
    // what was copied.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
  }

  static void Type(HWND hwnd, std::string_view text) {
    // The cast to BYTE keeps characters above 127 from being sign-extended: '\xE9' is sent as
    // 0xE9.
    for (char c : text) SendMessageA(hwnd, WM_CHAR, static_cast<BYTE>(c), 1);
  }

  static void Key(HWND hwnd, UINT key) {
    SendMessageA(hwnd, WM_KEYDOWN, key, 1);
    SendMessageA(hwnd, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
  }

  static void HoldKeys(std::initializer_list<UINT> keys) {
    std::vector<BYTE> state(256, 0);
    // The high bit marks a key as down. The whole table is replaced, so keys not listed count as
    // up.
    for (UINT key : keys) state[key] = 0x80;
    SetKeyboardState(state.data());
  }

  static LPARAM Point(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

  static std::pair<int, int> Selection(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
  }

  static std::vector<UINT> Codes(int id) {
    std::vector<UINT> codes;
    for (const Notification& n : Log().commands) {
      if (n.id == id) codes.push_back(n.code);
    }
    return codes;
  }

  HWND parent_ = nullptr;
  std::vector<HFONT> fonts_;
};

}  // namespace uao::test
