// Runs under a virtual X server (run_under_xvfb.sh): a sticky note moved with its tracker in
// a real SDL window, by mouse events pushed into SDL's queue as a user's would arrive, and the
// frame read back from SDL.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "annotations/sticker.h"
#include "platform/afx/dc.h"
#include "platform/afx/wnd.h"
#include "platform/display/sdl_driver.h"
#include "platform/user/screen.h"
#include "tests/support/screenshot_golden.h"
#include "trackers/sticker_tracker.h"

namespace {

using uao::display::SdlDriver;

// The host's view: white, with the note and its tracker drawn on it; a press tracks, and the
// tracked rectangle becomes the note's place (the mapping is one pixel a unit).
struct View {
  CUAOSticker note;
  std::unique_ptr<CUAORectTracker> tracker;
  int tracked = -1;
};
View* g_view = nullptr;

LRESULT ViewProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      CPaintDC dc(CWnd::FromHandle(hWnd));
      RECT client{};
      GetClientRect(hWnd, &client);
      dc.FillSolidRect(&client, RGB(255, 255, 255));
      g_view->note.Draw(&dc, nullptr);
      if (g_view->tracker) g_view->tracker->Draw(&dc);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      CPoint at(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      g_view->tracked = g_view->tracker->Track(CWnd::FromHandle(hWnd), at, 0, nullptr);
      g_view->note.SetPos(&g_view->tracker->m_rect);
      InvalidateRect(hWnd, nullptr, TRUE);
      return 0;
    }
    case 0x1F59:
    case 0x1F5B:
      return 0;
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

void Pump() {
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    DispatchMessageA(&msg);
  }
}

void PushMotion(Uint32 window, int x, int y, Uint32 buttons) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = window;
  motion.motion.state = buttons;
  motion.motion.x = x;
  motion.motion.y = y;
  SDL_PushEvent(&motion);
}

void PushButton(Uint32 window, Uint32 type, int x, int y) {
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

TEST(SdlStickerTest, ANoteDraggedWithTheMouseMovesAndIsDrawnThere) {
  SdlDriver driver;
  View view;
  g_view = &view;
  WNDCLASSA wc{};
  wc.lpfnWndProc = ViewProc;
  wc.lpszClassName = "UaoSdlStickerView";
  RegisterClassA(&wc);
  const HWND hWnd = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 40, 40, 240, 160, nullptr, nullptr,
                                    nullptr, nullptr);
  ASSERT_NE(hWnd, nullptr);
  view.note.bAutoAdjust = 0;
  view.note.rcPos = {20, 20, 100, 70};
  view.tracker.reset(view.note.MakeTracker(CWnd::FromHandle(hWnd)));
  ASSERT_NE(view.tracker, nullptr);
  InvalidateRect(hWnd, nullptr, TRUE);
  Pump();
  driver.Present();
  const Uint32 window = driver.WindowId(hWnd);
  ASSERT_NE(window, 0u);

  // Pressed inside the note, away from its handles, and dragged by (60, 50).
  PushMotion(window, 60, 45, 0);
  PushButton(window, SDL_MOUSEBUTTONDOWN, 60, 45);
  PushMotion(window, 90, 75, SDL_BUTTON_LMASK);
  PushMotion(window, 120, 95, SDL_BUTTON_LMASK);
  PushButton(window, SDL_MOUSEBUTTONUP, 120, 95);
  Pump();
  Pump();
  driver.Present();

  EXPECT_EQ(view.tracked, 1);
  EXPECT_EQ(CRect(view.note.rcPos), CRect(80, 70, 160, 120));
  EXPECT_EQ(view.note.bAutoAdjust, 0);
  const std::unique_ptr<uao::gdi::Surface> shot = driver.Screenshot(hWnd);
  ASSERT_NE(shot, nullptr);
  const std::unique_ptr<uao::gdi::Surface> composed = uao::user::CaptureWindow(hWnd);
  EXPECT_EQ(uao::testing::Rgb(*shot), uao::testing::Rgb(*composed));
  EXPECT_TRUE(uao::testing::MatchesScreenshot(
      *shot, std::filesystem::path(UAO_SOURCE_DIR) / "tests/trackers/golden/sdl_sticker_moved.png"));
  view.tracker.reset();
  DestroyWindow(hWnd);
  g_view = nullptr;
}

}  // namespace
