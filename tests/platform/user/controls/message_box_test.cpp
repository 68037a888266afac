/*
 * Shows message boxes under scripted input and checks which button id they return. A call does not
 * return until its box is closed, so keys, clicks and the code that inspects the open box are
 * queued on a HeadlessDriver beforehand. The last test switches AfxMessageBox from recording to
 * real dialogs and back.
 */
#include "platform/user/dialog/message_box_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/afx/message_box.h"
#include "platform/afx/message_box_dialogs.h"
#include "platform/display/headless.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"

namespace {

using uao::display::HeadlessDriver;
using uao::user::MessageBoxDialog;

class MessageBoxTest : public ::testing::Test {
 protected:
  // Empties the message queue, so that messages left over from one test do not reach the next.
  void TearDown() override {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
};

TEST_F(MessageBoxTest, ReturnTakesTheDefaultButtonAndAClickItsButton) {
  HeadlessDriver driver;
  std::string caption;
  // Runs while the box is open and active. It is queued before Return, which closes the box.
  driver.Then([&] {
    char text[32] = {};
    GetWindowTextA(GetActiveWindow(), text, sizeof text);
    caption = text;
  });
  driver.Key(VK_RETURN);
  // MB_DEFBUTTON2 makes No the default, so Return gives IDNO and not IDYES.
  EXPECT_EQ(MessageBoxDialog(nullptr, "Delete the note?", "Notes", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(caption, "Notes");

  HeadlessDriver second;
  second.Click(HeadlessDriver::Item(IDRETRY));
  EXPECT_EQ(MessageBoxDialog(nullptr, "Try again?", nullptr, MB_ABORTRETRYIGNORE), IDRETRY);
}

TEST_F(MessageBoxTest, EscapeCancelsWhereThereIsCancelOrOnlyOk) {
  HeadlessDriver driver;
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(MessageBoxDialog(nullptr, "Save?", "Doc", MB_YESNOCANCEL), IDCANCEL);
  HeadlessDriver second;
  second.Key(VK_ESCAPE);
  EXPECT_EQ(MessageBoxDialog(nullptr, "Done.", "Doc", MB_OK), IDOK);
  // A yes-or-no box ignores Escape; left unanswered it is dismissed with No.
  HeadlessDriver third;
  third.Key(VK_ESCAPE);
  EXPECT_EQ(MessageBoxDialog(nullptr, "Sure?", "Doc", MB_YESNO), IDNO);
  // 9 is not a valid box type: the call returns 0 with no input queued for it.
  EXPECT_EQ(MessageBoxDialog(nullptr, "Bad type", "Doc", 9), 0);
}

TEST_F(MessageBoxTest, LongTextIsWrappedAboveTheButtons) {
  HeadlessDriver driver;
  int textHeight = 0;
  int buttonTop = 0;
  driver.Then([&] {
    const HWND box = GetActiveWindow();
    RECT text{};
    // The text is taken to be the first child of the box.
    GetWindowRect(GetWindow(box, GW_CHILD), &text);
    RECT ok{};
    GetWindowRect(GetDlgItem(box, IDOK), &ok);
    textHeight = text.bottom - text.top;
    // The gap between text and button, positive when the button lies below.
    buttonTop = ok.top - text.bottom;
  });
  driver.Key(VK_RETURN);
  std::string words;
  for (int i = 0; i < 60; ++i) words += "word ";
  MessageBoxDialog(nullptr, words.c_str(), "Long", MB_OK);
  // Several lines of the dialog font, and the buttons below them.
  EXPECT_GT(textHeight, 30);
  EXPECT_GT(buttonTop, 0);
}

TEST_F(MessageBoxTest, AfxMessageBoxCanShowDialogs) {
  uao::ClearRecordedMessageBoxes();
  // The sink is shared by the whole program, so the previous one is kept and put back below.
  const uao::MessageBoxSink previous = uao::UseDialogMessageBoxes();
  HeadlessDriver driver;
  driver.Key(VK_RETURN);
  EXPECT_EQ(AfxMessageBox("Shown", MB_OKCANCEL), IDOK);
  EXPECT_TRUE(uao::RecordedMessageBoxes().empty());
  uao::SetMessageBoxSink(previous);
  // With the previous sink the call is recorded and answers IDCANCEL without any input.
  EXPECT_EQ(AfxMessageBox("Recorded", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(uao::RecordedMessageBoxes().size(), 1u);
}

}  // namespace
