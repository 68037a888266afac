/*
 * Checks push buttons, check boxes, radio buttons, group boxes and static controls by the
 * notifications their parent receives, by the state they report and by the pixels they paint.
 * Mouse and keyboard steps are queued on a driver and take effect in Run, while sent messages such
 * as BM_CLICK act at once. The parent's log collects notifications over a whole test, so later
 * checks compare against the running list. Paint checks call UpdateWindow first, since a change of
 * state shows on the surface only after a repaint.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/user/controls/control_test_support.h"

namespace uao::test {
namespace {

using uao::display::HeadlessDriver;

class ButtonTest : public ControlTest {};

TEST_F(ButtonTest, AClickIsAPressAndAReleaseInside) {
  HWND button = Make(WC_BUTTONA, "OK", BS_PUSHBUTTON, {10, 10, 90, 40}, 1);
  HeadlessDriver driver;
  // The button is 80 by 30, so (20, 10) lies inside it and (200, 10) to its right.
  driver.Click(HeadlessDriver::Client(button, {20, 10}));
  // Pressed, dragged off and released outside: no click.
  driver.MoveTo(HeadlessDriver::Client(button, {20, 10}))
      .Press()
      .Then([&] { EXPECT_NE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0); })
      .MoveTo(HeadlessDriver::Client(button, {200, 10}))
      .Then([&] { EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0); })
      .Release();
  Run();
  // Two gestures but one notification: the second was released outside. The capture taken by the
  // press must be given up in that case too, as checked below.
  EXPECT_EQ(Log().commands, (std::vector<Notification>{{1, BN_CLICKED}}));
  EXPECT_EQ(GetFocus(), button);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, SpaceClicksTheFocusedButtonWhenReleased) {
  HWND button = Make(WC_BUTTONA, "OK", BS_PUSHBUTTON, {10, 10, 90, 40}, 1);
  SetFocus(button);
  HeadlessDriver driver;
  // Pressing the key only pushes the button down, so the log is still empty between the two steps;
  // the release makes the click.
  driver.KeyDown(VK_SPACE).Then([] { EXPECT_TRUE(Log().commands.empty()); }).KeyUp(VK_SPACE);
  Run();
  EXPECT_EQ(Log().commands, (std::vector<Notification>{{1, BN_CLICKED}}));
  SendMessageA(button, BM_CLICK, 0, 0);
  EXPECT_EQ(Log().commands.size(), 2u);
  // A disabled button takes no clicks.
  EnableWindow(button, FALSE);
  SendMessageA(button, BM_CLICK, 0, 0);
  EXPECT_EQ(Log().commands.size(), 2u);
}

TEST_F(ButtonTest, CheckBoxesAndRadioButtons) {
  HWND check = Make(WC_BUTTONA, "Check", BS_AUTOCHECKBOX, {10, 10, 150, 30}, 10);
  HWND manual = Make(WC_BUTTONA, "Manual", BS_CHECKBOX, {10, 40, 150, 60}, 11);
  // WS_GROUP starts a group that runs until the next control with that style. One and Two belong
  // together, and "Other group" begins a new one.
  HWND first = Make(WC_BUTTONA, "One", BS_AUTORADIOBUTTON | WS_GROUP, {10, 70, 150, 90}, 20);
  HWND second = Make(WC_BUTTONA, "Two", BS_AUTORADIOBUTTON, {10, 100, 150, 120}, 21);
  HWND other = Make(WC_BUTTONA, "Other group", BS_AUTORADIOBUTTON | WS_GROUP, {10, 130, 150, 150}, 30);
  // Checked before the clicks, so that clearing beyond the group's end would be seen.
  SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);

  SendMessageA(check, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageA(check, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // A plain check box only reports the click; its owner sets the state.
  SendMessageA(manual, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(manual, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  SendMessageA(manual, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageA(manual, BM_GETCHECK, 0, 0), BST_CHECKED);

  SendMessageA(first, BM_CLICK, 0, 0);
  SendMessageA(second, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(first, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(second, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Both clicks are reported, the one that sets the mark and the one that clears it.
  EXPECT_EQ(Codes(10), (std::vector<UINT>{BN_CLICKED, BN_CLICKED}));
  // A push button has no check state.
  HWND push = Make(WC_BUTTONA, "Push", BS_PUSHBUTTON, {200, 10, 280, 30}, 40);
  SendMessageA(push, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageA(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(ButtonTest, DialogCodesFollowTheStyle) {
  HWND push = Make(WC_BUTTONA, "OK", BS_PUSHBUTTON, {10, 10, 90, 40}, 1);
  HWND group = Make(WC_BUTTONA, "Group", BS_GROUPBOX, {10, 50, 190, 150}, 2);
  EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  // Changes the button's type after creation. The dialog code and the stored window style must
  // both follow, because a dialog uses them to find and move its default button.
  SendMessageA(push, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(push, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(SendMessageA(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  // A group box is not clicked.
  SendMessageA(group, BM_CLICK, 0, 0);
  EXPECT_TRUE(Log().commands.empty());
}

TEST_F(ButtonTest, TheDefaultButtonHasAFrameAndAPressedButtonIsSunken) {
  HWND button = Make(WC_BUTTONA, "", BS_DEFPUSHBUTTON, {10, 10, 90, 40}, 1);
  UpdateWindow(parent_);
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  EXPECT_EQ(PixelAt(button, 0, 0), frame);
  // The last pixel of the 80 by 30 button; its neighbour one step inwards, at (78, 28), already
  // belongs to the raised edge.
  EXPECT_EQ(PixelAt(button, 79, 29), frame);
  // Inside the frame: the raised edge, light at the top left, darkest at the bottom right.
  EXPECT_EQ(PixelAt(button, 1, 1), GetSysColor(COLOR_3DHIGHLIGHT));
  EXPECT_EQ(PixelAt(button, 78, 28), GetSysColor(COLOR_3DDKSHADOW));
  // The caption is empty, so the middle shows the plain face colour with no text in the way.
  EXPECT_EQ(PixelAt(button, 40, 15), GetSysColor(COLOR_3DFACE));
  // Sets the pressed look without mouse input, and so without a click. The light corner turns to
  // shadow once the button is repainted.
  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  UpdateWindow(button);
  EXPECT_EQ(PixelAt(button, 1, 1), GetSysColor(COLOR_3DSHADOW));
}

TEST_F(ButtonTest, ACheckedBoxShowsItsMark) {
  // The control is exactly as high as the box and has no caption, so ink found in the box can come
  // only from the mark.
  HWND check = Make(WC_BUTTONA, "", BS_AUTOCHECKBOX, {0, 0, 100, 13}, 10);
  UpdateWindow(check);
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  // The box is 13 pixels square with a two-pixel sunken edge; the mark sits inside it.
  const RECT inside{2, 2, 11, 11};
  EXPECT_EQ(CountColour(check, ink, inside), 0);
  SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
  UpdateWindow(check);
  // The inner area is 9 by 9, from 13 less two pixels on either side. The exact count fails if the
  // mark gains or loses a pixel.
  EXPECT_EQ(CountColour(check, ink, inside), 21);
  EXPECT_EQ(PixelAt(check, 0, 0), GetSysColor(COLOR_3DSHADOW));
}

TEST_F(ButtonTest, StaticTextAndFramesPaintWithTheirColours) {
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  // The parent answers colour requests with these values, so they must be set before the first
  // paint.
  Log().colourBrush = yellow;
  Log().colourText = RGB(0, 0, 0);
  HWND text = Make(WC_STATICA, "Label", SS_LEFT, {10, 10, 110, 30}, 50);
  HWND black = Make(WC_STATICA, "", SS_BLACKRECT, {10, 40, 30, 60}, 51);
  UpdateWindow(parent_);
  EXPECT_EQ(Log().colourMessage, static_cast<UINT>(WM_CTLCOLORSTATIC));
  // The bottom right corner of the 100 by 20 label lies clear of the left-aligned text and shows
  // the parent's brush alone.
  EXPECT_EQ(PixelAt(text, 99, 19), RGB(255, 255, 0));
  EXPECT_GT(CountColour(text, RGB(0, 0, 0), RECT{0, 0, 60, 20}), 0);
  EXPECT_EQ(PixelAt(black, 5, 5), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(SendMessageA(text, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  SetWindowTextA(text, "Other");
  EXPECT_EQ(Text(text), "Other");
  // The label goes first because it paints with the brush, which must exist as long as the label
  // may ask for it.
  DestroyWindow(text);
  DeleteObject(yellow);
}

}  // namespace
}  // namespace uao::test
