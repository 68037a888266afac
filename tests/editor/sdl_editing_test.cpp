// Runs under a virtual X server (run_under_xvfb.sh): a free text edited in place in a real
// SDL window, typed through SDL's text input as an input method hands over a composed string,
// and the frame read back from SDL.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "annotations/text.h"
#include "editor/in_place_edit.h"
#include "platform/afx/dc.h"
#include "platform/display/sdl_driver.h"
#include "platform/user/screen.h"
#include "tests/editor/page_view.h"
#include "tests/support/screenshot_golden.h"

namespace {

using uao::display::SdlDriver;
using uao::editor::testing::CodePageScope;
using uao::editor::testing::CPageView;
using uao::editor::testing::MonoFont;

void Pump() {
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// An input method shows its composition, then commits the composed string as one text
// input event.
void PushComposed(Uint32 window, const char* composing, const char* committed) {
  SDL_Event editing{};
  editing.type = SDL_TEXTEDITING;
  editing.edit.windowID = window;
  SDL_strlcpy(editing.edit.text, composing, sizeof editing.edit.text);
  editing.edit.length = static_cast<Sint32>(SDL_utf8strlen(composing));
  SDL_PushEvent(&editing);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = window;
  SDL_strlcpy(text.text.text, committed, sizeof text.text.text);
  SDL_PushEvent(&text);
}

TEST(SdlEditingTest, AComposedStringIsTypedIntoTheTextOverThePage) {
  const CodePageScope cp(932);
  SdlDriver driver;
  CPageView view;
  ASSERT_TRUE(view.Make(200, 60));
  view.limit = RECT{0, 0, 200, 60};
  SetCursorPos(199, 59);
  Pump();
  driver.Present();
  const Uint32 window = driver.WindowId(view.m_hWnd);
  ASSERT_NE(window, 0u);

  LOGFONTA font = MonoFont(-16);
  CUAOText text(&font, RGB(0, 0, 192));
  text.rcPos = {12, 12, 12, 12};
  {
    CClientDC dc(&view);
    view.SendMessage(0x1F59, 0, reinterpret_cast<LPARAM>(&dc));
    text.ToEdit(&dc);
  }
  ASSERT_NE(text.pEdit, nullptr);
  // "Nihongo" composed from its reading, then a Latin word.
  PushComposed(window, "\xe3\x81\xab\xe3\x81\xbb\xe3\x82\x93\xe3\x81\x94", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e");
  PushComposed(window, "ok", "ok");
  Pump();
  CString typed;
  text.pEdit->GetWindowText(typed);
  EXPECT_EQ(typed,
            "\x93\xfa\x96\x7b\x8c\xea"
            "ok");

  Pump();
  const std::unique_ptr<uao::gdi::Surface> shot = driver.Screenshot(view.m_hWnd);
  ASSERT_NE(shot, nullptr);
  const std::unique_ptr<uao::gdi::Surface> composed = uao::user::CaptureWindow(view.m_hWnd);
  EXPECT_EQ(uao::testing::Rgb(*shot), uao::testing::Rgb(*composed));
  EXPECT_TRUE(uao::testing::MatchesScreenshot(
      *shot, std::filesystem::path(UAO_SOURCE_DIR) / "tests/editor/golden/sdl_free_text.png"));

  text.RemoveTracker(&view);
  EXPECT_EQ(text.GetText(),
            "\x93\xfa\x96\x7b\x8c\xea"
            "ok");
  view.DestroyWindow();
}

}  // namespace
