// The property dialogs on a virtual X server (run_under_xvfb.sh), shown through the SDL2
// driver, against golden pictures in tests/data/golden/dialogs.
#include <gtest/gtest.h>

#include <memory>

#include "dialogs/line_dialog.h"
#include "dialogs/sticker_dialog.h"
#include "platform/display/sdl_driver.h"
#include "platform/user/controls/controls.h"
#include "resources/dialog_ids.h"
#include "tests/platform/gdi/golden.h"

namespace {

using uao::gdi::test::MatchesGolden;

// Takes every message waiting, SDL's events and the paints included.
void Pump() {
  MSG msg{};
  // A null window takes the messages of all windows of this thread; the loop ends when none is
  // left.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A quit message is dropped, so that it neither ends the loop early nor reaches a window.
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

std::unique_ptr<uao::gdi::Surface> Shot(uao::display::SdlDriver& driver, HWND hWnd) {
  // The order matters: the waiting paints must be drawn before the driver presents the windows,
  // and the picture is taken last.
  Pump();
  driver.Present();
  return driver.Screenshot(hWnd);
}

class DialogScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv("UAO_STRINGS"); }
  // A member, so it exists before a test creates its dialog and outlives that dialog, which is a
  // local of the test.
  uao::display::SdlDriver driver;
};

TEST_F(DialogScreenshotTest, StickyNote) {
  CUAOSticker note;
  note.strText = "Call the printer\r\nabout page 3";
  CDialogSticker dialog(&note, 0, nullptr);
  // Created modeless, because DoModal would not return to take the picture.
  ASSERT_TRUE(dialog.Create(uao::resources::kStickyNoteDialogId));
  dialog.ShowWindow(SW_SHOW);
  const auto shot = Shot(driver, dialog.GetSafeHwnd());
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(MatchesGolden(*shot, "sticky_note"));
}

TEST_F(DialogScreenshotTest, LinePropertyWithTheSampleListOpen) {
  CDialogLine dialog;
  dialog.iLineWidth = 5;
  dialog.iLineStyle = 3;
  dialog.crLineColor = RGB(0, 0, 255);
  ASSERT_TRUE(dialog.Create(uao::resources::kLineDialogId));
  dialog.ShowWindow(SW_SHOW);
  const auto closed = Shot(driver, dialog.GetSafeHwnd());
  // The picture is dereferenced next, so a missing one has to end the test here.
  ASSERT_NE(closed, nullptr);
  EXPECT_TRUE(MatchesGolden(*closed, "line_property"));

  // The open list is a window of its own: every entry drawn as its sample line.
  dialog.cmbLineStyle.ShowDropDown(TRUE);
  CRect dropped;
  dialog.cmbLineStyle.GetDroppedControlRect(&dropped);
  // Lets the list appear and paint before it is looked up by a point on the screen.
  Pump();
  CWnd* list = CWnd::WindowFromPoint(dropped.CenterPoint());
  ASSERT_NE(list, nullptr);
  // The point may hit a child window, so the picture is taken of the top-level window around it.
  const auto open = Shot(driver, list->GetTopLevelParent()->GetSafeHwnd());
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(MatchesGolden(*open, "line_property_list"));
  dialog.cmbLineStyle.ShowDropDown(FALSE);
}

TEST_F(DialogScreenshotTest, LinePropertyWithoutTheStylePart) {
  CDialogLine dialog;
  dialog.iLineWidth = 12;
  // A style of -1 opens the dialog without its style list and group.
  dialog.iLineStyle = -1;
  ASSERT_TRUE(dialog.Create(uao::resources::kLineDialogId));
  const auto shot = Shot(driver, dialog.GetSafeHwnd());
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(MatchesGolden(*shot, "line_property_width_only"));
}

}  // namespace
