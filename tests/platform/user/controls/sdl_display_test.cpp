// Runs under a virtual X server (run_under_xvfb.sh): real SDL windows, input pushed into
// SDL's event queue as a user's would arrive, and the frames read back from SDL.
#include "platform/display/sdl_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/screen.h"
#include "platform/user/window.h"
#include "tests/support/screenshot_golden.h"

namespace {

using uao::display::SdlDriver;
using uao::testing::Rgb;
using uao::user::DialogItem;
using uao::user::DialogTemplate;

constexpr int kEdit = 100;
constexpr int kPress = 101;

// Positions and sizes are in dialog units, which depend on the dialog's font. The tests therefore
// ask the created windows for pixel positions instead of computing them from this table.
constexpr DialogItem kItems[] = {
    {WC_STATICA, "Name:", SS_LEFT | WS_VISIBLE, 0, 7, 9, 30, 8, IDC_STATIC},
    {WC_EDITA, "", ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE | WS_TABSTOP, 0, 40, 7, 90, 12, kEdit},
    {WC_BUTTONA, "Press", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 7, 26, 50, 14, kPress},
    {WC_BUTTONA, "OK", BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 80, 26, 50, 14, IDOK},
};
// DS_SETFONT makes the typeface and size below count. Changing either changes the size of every
// item and with it the golden picture.
constexpr DialogTemplate kDialog{uao::user::kDialogTemplateSignature,
                                 DS_SETFONT | WS_POPUP | WS_BORDER | WS_VISIBLE,
                                 0,
                                 20,
                                 20,
                                 140,
                                 48,
                                 "SDL",
                                 "MS Sans Serif",
                                 8,
                                 kItems};

// Proc has no other way to report to the test, so it counts the presses here.
int g_presses = 0;

// TRUE for WM_INITDIALOG lets the dialog manager set the initial focus; FALSE elsewhere leaves the
// message to its default handling.
INT_PTR Proc(HWND /*hDlg*/, UINT msg, WPARAM wParam, LPARAM /*lParam*/) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && LOWORD(wParam) == kPress && HIWORD(wParam) == BN_CLICKED) {
    ++g_presses;
    return TRUE;
  }
  return FALSE;
}

// Takes every message waiting, SDL's events included, as a modeless dialog's loop does.
void Pump(HWND dlg) {
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // PeekMessageA hands out WM_QUIT like any other message, and it belongs to no window, so it is
    // dropped here.
    if (msg.message == WM_QUIT) continue;
    // The dialog goes first so that it can handle Tab and Return. What it has handled it has also
    // dispatched, so dispatching again would deliver it twice.
    if (IsDialogMessageA(dlg, &msg) == FALSE) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// A click as SDL reports it, at a point of the SDL window.
void PushClick(Uint32 window, int x, int y) {
  // The pointer is moved to the point before the button goes down, as with a real mouse.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = window;
  motion.motion.x = x;
  motion.motion.y = y;
  // SDL copies the event into its queue, so a local variable is enough.
  SDL_PushEvent(&motion);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event button{};
    button.type = type;
    button.button.windowID = window;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    button.button.clicks = 1;
    button.button.x = x;
    button.button.y = y;
    SDL_PushEvent(&button);
  }
}

void PushText(Uint32 window, const char* utf8) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = window;
  // The event holds the text in a fixed array; longer text is cut to fit and still ends in a
  // terminator.
  SDL_strlcpy(text.text.text, utf8, sizeof text.text.text);
  SDL_PushEvent(&text);
}

// The middle of a dialog item in the coordinates of the dialog's SDL window.
POINT ItemCentre(HWND dlg, int id) {
  // Both rectangles are in screen coordinates, so subtracting the dialog's corner gives a point in
  // its window. An item from 100 to 200 in a dialog at 20 has its centre at 150 - 20 = 130.
  RECT item{};
  GetWindowRect(GetDlgItem(dlg, id), &item);
  RECT window{};
  GetWindowRect(dlg, &window);
  return POINT{(item.left + item.right) / 2 - window.left, (item.top + item.bottom) / 2 - window.top};
}

// The path starts from the source directory, so the working directory of the test run does not
// matter.
testing::AssertionResult MatchesGolden(const uao::gdi::Surface& shot, const std::string& name) {
  return uao::testing::MatchesScreenshot(
      shot, std::filesystem::path(UAO_SOURCE_DIR) / "tests/platform/user/controls/golden" / (name + ".png"));
}

TEST(SdlDisplayTest, ADialogOnScreenTakesAClickAndTypingAndShowsThem) {
  // The template names its controls by class, so the classes must exist before the dialog is
  // created.
  uao::user::RegisterControlClasses();
  SdlDriver driver;
  const HWND dlg = CreateDialogIndirectParamA(nullptr, &kDialog, nullptr, Proc, 0);
  ASSERT_NE(dlg, nullptr);
  Pump(dlg);
  driver.Present();
  const Uint32 window = driver.WindowId(dlg);
  // 0 means that the window has no SDL window, and events pushed for it would reach nothing.
  ASSERT_NE(window, 0u);

  const POINT press = ItemCentre(dlg, kPress);
  PushClick(window, press.x, press.y);
  Pump(dlg);
  EXPECT_EQ(g_presses, 1);

  const POINT edit = ItemCentre(dlg, kEdit);
  PushClick(window, edit.x, edit.y);
  // Queued behind the click on purpose: the click gives the edit the focus, and the text goes to
  // whatever has it.
  PushText(window, "Hello");
  Pump(dlg);
  char text[32] = {};
  GetDlgItemTextA(dlg, kEdit, text, sizeof text);
  EXPECT_STREQ(text, "Hello");
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), kEdit);

  const std::unique_ptr<uao::gdi::Surface> shot = driver.Screenshot(dlg);
  ASSERT_NE(shot, nullptr);
  // What SDL shows is the window as the window system composes it.
  const std::unique_ptr<uao::gdi::Surface> composed = uao::user::CaptureWindow(dlg);
  // The sizes must agree before comparing the pixels means anything, hence ASSERT.
  ASSERT_EQ(shot->Width(), composed->Width());
  ASSERT_EQ(shot->Height(), composed->Height());
  EXPECT_EQ(Rgb(*shot), Rgb(*composed));
  EXPECT_TRUE(MatchesGolden(*shot, "sdl_dialog"));
  DestroyWindow(dlg);
  // Destroying the dialog also ends its link to an SDL window.
  EXPECT_EQ(driver.WindowId(dlg), 0u);
}

// Counts WM_CLOSE and keeps the window alive: DefWindowProcA would destroy it, and the test still
// needs it. The count goes into the window's user data, where the test can read it.
LRESULT CountingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  static int closes = 0;
  if (msg == WM_CLOSE) {
    ++closes;
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, closes);
    return 0;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

TEST(SdlDisplayTest, SdlWindowEventsResizeMoveAndCloseTheWindow) {
  SdlDriver driver;
  WNDCLASSA wc{};
  wc.lpfnWndProc = CountingProc;
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = "UaoSdlTestWindow";
  RegisterClassA(&wc);
  const HWND hWnd =
      CreateWindowExA(0, wc.lpszClassName, "Resizable", WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 50, 60, 300,
                      200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hWnd, nullptr);
  driver.Present();
  const Uint32 window = driver.WindowId(hWnd);
  ASSERT_NE(window, 0u);

  SDL_Event size{};
  size.type = SDL_WINDOWEVENT;
  size.window.windowID = window;
  size.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // For a size event data1 is the width and data2 the height; both differ from the 300 by 200 the
  // window was created with.
  size.window.data1 = 320;
  size.window.data2 = 240;
  SDL_PushEvent(&size);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.windowID = window;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);

  RECT r{};
  GetWindowRect(hWnd, &r);
  EXPECT_EQ(r.right - r.left, 320);
  EXPECT_EQ(r.bottom - r.top, 240);
  // The close request arrived exactly once, and the window is still there to answer.
  EXPECT_EQ(GetWindowLongPtrA(hWnd, GWLP_USERDATA), 1);
  // The SDL window follows a move of the window.
  MoveWindow(hWnd, 70, 80, 320, 240, TRUE);
  // Present comes between the move and the query, so that SDL has been brought up to date when it
  // is asked for the position.
  driver.Present();
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(SDL_GetWindowFromID(window), &x, &y);
  EXPECT_EQ(x, 70);
  EXPECT_EQ(y, 80);
  DestroyWindow(hWnd);
}

}  // namespace
