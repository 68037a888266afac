/*
 * Runs the sticky note dialog modally under a headless driver and checks how text, check box, font
 * and colours reach its edited note. The dialog is built from a note, works on a copy in rirEdited
 * and leaves the caller's note alone, so results are read from rirEdited after DoModal. Steps for
 * the dialog, and for the font and colour choosers it opens, are queued in the order in which the
 * windows appear, since keys and item clicks go to whichever dialog is active at that moment.
 */
#include "dialogs/sticker_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "resources/dialog_ids.h"
#include "tests/dialogs/chooser_steps.h"
#include "tests/dialogs/dialog_test_support.h"

namespace {

using uao::display::HeadlessDriver;
using uao::resources::kNoteAutoAdjust;
using uao::resources::kNoteBackgroundButton;
using uao::resources::kNoteFontButton;
using uao::resources::kNoteLabel;
using uao::resources::kNoteText;

using uao::dialogs::test::kChooserBasicRed;
using uao::dialogs::test::kChooserColour;
using uao::dialogs::test::kChooserSize;
using uao::dialogs::test::SelectInChooser;

using uao::dialogs::test::Scale;

// Builds a note whose rectangle has no area, right equal to left and bottom equal to top, so that
// a test can see whether OK gave it a size.
CUAOSticker Note(const char* text, int autoAdjust = 1) {
  CUAOSticker note;
  note.strText = text;
  note.bAutoAdjust = autoAdjust;
  note.rcPos = {30, 40, 30, 40};
  return note;
}

class StickerDialogTest : public uao::dialogs::test::DialogTest {};

TEST_F(StickerDialogTest, OpensWithTheStringFileTextsAndTheNoteItEdits) {
  CUAOSticker note = Note("first line\r\nsecond", 0);
  CDialogSticker dialog(&note, 7, nullptr);
  // The second constructor argument is kept unchanged in iFlag.
  EXPECT_EQ(dialog.iFlag, 7);
  driver.Then([&] {
    EXPECT_EQ(TextOf(Dialog()), "Sticky Note");
    EXPECT_EQ(ItemText(kNoteLabel), "Note:");
    EXPECT_EQ(ItemText(kNoteAutoAdjust), "Automatically Adjust the Size");
    EXPECT_EQ(ItemText(kNoteFontButton), "Font...");
    EXPECT_EQ(ItemText(kNoteBackgroundButton), "Background...");
    EXPECT_EQ(ItemText(IDOK), "OK");
    EXPECT_EQ(ItemText(IDCANCEL), "Cancel");
    EXPECT_EQ(ItemText(kNoteText), "first line\r\nsecond");
    EXPECT_EQ(Send(kNoteAutoAdjust, BM_GETCHECK), BST_UNCHECKED);
    // The limit holds for typing; a longer text already in the note is dealt with when OK is
    // pressed.
    EXPECT_EQ(Send(kNoteText, EM_GETLIMITTEXT), 200);
    EXPECT_TRUE(Enabled(IDOK));
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kNoteText);
  });
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The note itself is never changed.
  EXPECT_EQ(std::string(note.strText), "first line\r\nsecond");
}

TEST_F(StickerDialogTest, AMissingKeyShowsWhatTheStringFileAnswers) {
  UseEmptyStringFile();
  CUAOSticker note = Note("x");
  CDialogSticker dialog(&note, 0, nullptr);
  driver.Then([] {
    EXPECT_EQ(TextOf(Dialog()), "IDS_STICKERTITLE");
    EXPECT_EQ(ItemText(kNoteLabel), "IDS_NOTE");
    EXPECT_EQ(ItemText(IDCANCEL), "IDSCANCEL");
  });
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(StickerDialogTest, TheFirstConstructorEditsADefaultNoteInTheTwelvePointSystemFont) {
  CDialogSticker dialog;
  EXPECT_EQ(dialog.iFlag, 0);
  // In 0x00bbggrr order this is yellow, red and green together, and the text colour below is red.
  EXPECT_EQ(dialog.rirEdited.crColor, 0x0000FFFFu);
  EXPECT_EQ(dialog.rirEdited.crTextColor, 0x000000FFu);
  EXPECT_EQ(dialog.GetAutoAdjust(), 1);
  EXPECT_TRUE(dialog.rirEdited.strText.IsEmpty());
  EXPECT_STREQ(dialog.rirEdited.lfFont.lfFaceName, "System");
  // 12 points on the screen: -(12 * dpi / 72).
  EXPECT_EQ(dialog.rirEdited.lfFont.lfHeight, -Scale(12, uao::gdi::ScreenDpi(), 72));
  // Works on the edited note directly, without the dialog ever having been opened.
  dialog.SetAutoAdjust(0);
  EXPECT_EQ(dialog.rirEdited.bAutoAdjust, 0);
}

// OK is enabled on the text as it opens, untrimmed, and on every change by the trimmed text.
struct OkCase {
  const char* name;
  const char* text;
  // Typed at the end of the opening text.
  const char* typed;
  bool enabledAtStart;
  bool enabledAfterTyping;
};

class StickerOkTest : public StickerDialogTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(StickerOkTest, OkFollowsTheText) {
  const OkCase& c = GetParam();
  CUAOSticker note = Note(c.text);
  CDialogSticker dialog(&note, 0, nullptr);
  driver.Then([&] { EXPECT_EQ(Enabled(IDOK), c.enabledAtStart); });
  // End moves the caret behind the opening text and drops any selection, so the typing adds to the
  // text instead of replacing it.
  driver.Key(VK_END).Type(c.typed);
  driver.Then([&] { EXPECT_EQ(Enabled(IDOK), c.enabledAfterTyping); });
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Three spaces open with OK enabled because the opening text is not trimmed; the fourth is a
// change, the trimmed text is empty, and OK goes grey. Line breaks are trimmed like blanks.
INSTANTIATE_TEST_SUITE_P(Texts, StickerOkTest,
                         ::testing::Values(OkCase{"Empty", "", "a", false, true},
                                           OkCase{"ThreeSpacesAndAFourth", "   ", " ", true, false},
                                           OkCase{"BlanksAndLineBreaks", "", " \n ", false, false},
                                           OkCase{"TextThenBlanks", "note", "  \n", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StickerDialogTest, OkTakesTheTrimmedTextAndTheCheckBoxAndSizesTheNote) {
  CUAOSticker note = Note("note");
  CDialogSticker dialog(&note, 0, nullptr);
  driver.Key(VK_END).Type(" two  ");
  driver.Click(HeadlessDriver::Item(kNoteAutoAdjust));
  // The edit still shows the trailing blanks: trimming applies to the stored text, not to the
  // control.
  driver.Then([] { EXPECT_EQ(ItemText(kNoteText), "note two  "); });
  driver.Click(HeadlessDriver::Item(IDOK));
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(std::string(dialog.rirEdited.strText), "note two");
  EXPECT_EQ(dialog.rirEdited.bAutoAdjust, 0);
  // A fixed-size note without area is fitted to its text, left and top kept.
  EXPECT_EQ(dialog.rirEdited.rcPos.left, 30);
  EXPECT_EQ(dialog.rirEdited.rcPos.top, 40);
  EXPECT_GT(dialog.rirEdited.rcPos.right, 30);
  EXPECT_GT(dialog.rirEdited.rcPos.bottom, 40);
}

TEST_F(StickerDialogTest, ThreeSpacesAndOkAtOnceStoreAnEmptyText) {
  CUAOSticker note = Note("   ");
  CDialogSticker dialog(&note, 0, nullptr);
  // Possible only because OK is enabled on the untrimmed text and nothing is typed that would
  // disable it.
  driver.Click(HeadlessDriver::Item(IDOK));
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.rirEdited.strText.IsEmpty());
}

TEST_F(StickerDialogTest, TheEditRefusesTheTwoHundredAndFirstCharacter) {
  const std::string start(198, 'a');
  CUAOSticker note = Note(start.c_str());
  CDialogSticker dialog(&note, 0, nullptr);
  // 198 characters leave room for two: b and c are taken, and d would be the 201st.
  driver.Key(VK_END).Type("bcd");
  driver.Click(HeadlessDriver::Item(IDOK));
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(std::string(dialog.rirEdited.strText), start + "bc");
}

TEST_F(StickerDialogTest, ALongerTextKeepsTheDialogOpenWithTheFocusOnTheEdit) {
  // One character over the limit. An edit control's limit stops typing but not a text set by the
  // program, so OK has to check the length itself.
  const std::string text(201, 'z');
  CUAOSticker note = Note(text.c_str());
  CDialogSticker dialog(&note, 0, nullptr);
  driver.Click(HeadlessDriver::Item(IDOK));
  driver.Then([&] {
    EXPECT_TRUE(IsWindowVisible(Dialog()));
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kNoteText);
    // An assertion, because the next line reads the first entry; when it fails it leaves only this
    // step, and the Escape queued below still closes the dialog.
    ASSERT_EQ(uao::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(std::string(uao::RecordedMessageBoxes()[0].text), "Please enter no more than 200 characters.");
  });
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(std::string(dialog.rirEdited.strText), text);
}

// The chooser gets the height negated: the note's 21 becomes a character height of 21 pixels,
// 21 * 72 / dpi points; 16 points chosen come back as -(16 * dpi / 72) and are stored positive.
TEST_F(StickerDialogTest, TheFontChooserSeesTheHeightNegatedAndChoosesFontAndTextColour) {
  CUAOSticker note = Note("note");
  std::strcpy(note.lfFont.lfFaceName, "Arial");
  note.lfFont.lfHeight = 21;
  note.crTextColor = RGB(255, 0, 0);
  // At 96 dpi, 21 * 72 / 96 = 15.75, shown as 16 points.
  const LONG shownPoints = Scale(21, 72, uao::gdi::ScreenDpi());

  CDialogSticker dialog(&note, 0, nullptr);
  // An edit made before the chooser opens, to see below that it is picked up although the dialog
  // ends with Cancel.
  driver.Key(VK_END).Type("!");
  driver.Click(HeadlessDriver::Item(kNoteFontButton));
  driver.Then([&] {
    EXPECT_EQ(ItemText(kChooserSize), std::to_string(shownPoints));
    EXPECT_EQ(ItemText(kChooserColour), "Red");
  });
  uao::dialogs::test::ChooseFont(driver, "16", "Blue");
  // Back in the note's dialog.
  driver.Then([] { EXPECT_EQ(TextOf(Dialog()), "Sticky Note"); });
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Cancel does not take back the font already chosen: rirEdited keeps it, so a caller has to go
  // by the result of DoModal.
  EXPECT_EQ(dialog.rirEdited.lfFont.lfHeight, Scale(16, uao::gdi::ScreenDpi(), 72));
  EXPECT_STREQ(dialog.rirEdited.lfFont.lfFaceName, "Arial");
  EXPECT_EQ(dialog.rirEdited.crTextColor, RGB(0, 0, 255));
  // The controls' values were taken after the chooser closed.
  EXPECT_EQ(std::string(dialog.rirEdited.strText), "note!");
}

TEST_F(StickerDialogTest, CancellingTheFontChooserStillTakesTheTextAndTheCheckBox) {
  CUAOSticker note = Note("note");
  // A negative height, to show that a cancelled chooser leaves both value and sign as they were.
  note.lfFont.lfHeight = -16;
  note.crTextColor = RGB(0, 128, 0);
  CDialogSticker dialog(&note, 0, nullptr);
  driver.Key(VK_END).Type("s");
  driver.Click(HeadlessDriver::Item(kNoteAutoAdjust));
  driver.Click(HeadlessDriver::Item(kNoteFontButton));
  SelectInChooser(driver, kChooserSize, "36");
  // This Escape closes the chooser; the one queued after the checks closes the note's dialog.
  driver.Key(VK_ESCAPE);
  driver.Then([&] {
    EXPECT_EQ(TextOf(Dialog()), "Sticky Note");
    EXPECT_EQ(std::string(dialog.rirEdited.strText), "notes");
    EXPECT_EQ(dialog.rirEdited.bAutoAdjust, 0);
  });
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.rirEdited.lfFont.lfHeight, -16);
  EXPECT_EQ(dialog.rirEdited.crTextColor, RGB(0, 128, 0));
}

TEST_F(StickerDialogTest, TheBackgroundButtonChoosesTheNotesColour) {
  CUAOSticker note = Note("note");
  CDialogSticker dialog(&note, 0, nullptr);
  HWND noteDialog = nullptr;
  // Remembered now, because once the chooser opens it is the active dialog that Dialog() returns.
  driver.Then([&] { noteDialog = Dialog(); });
  driver.Click(HeadlessDriver::Item(kNoteBackgroundButton));
  // The colour chooser belongs to the note's dialog.
  driver.Then([&] { EXPECT_EQ(GetParent(Dialog()), noteDialog); });
  // The first OK closes the colour chooser, the second the note's dialog.
  driver.Click(HeadlessDriver::Item(kChooserBasicRed)).Click(HeadlessDriver::Item(IDOK));
  driver.Click(HeadlessDriver::Item(IDOK));
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.rirEdited.crColor, RGB(255, 0, 0));
  // The caller's note still has its default yellow; only the copy turned red.
  EXPECT_EQ(note.crColor, 0x0000FFFFu);
}

TEST_F(StickerDialogTest, TheHelpCommandAsksForTheDialogsContext) {
  CUAOSticker note = Note("note");
  CDialogSticker dialog(&note, 0, nullptr);
  // Sent straight to the dialog as a command, so no help key or button is involved.
  driver.Then([] { SendMessageA(Dialog(), WM_COMMAND, uao::resources::kHelpCommand, 0); });
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // SetUp clears the record, so the single entry comes from this test's command.
  ASSERT_EQ(uao::RecordedHelpRequests().size(), 1u);
  EXPECT_EQ(uao::RecordedHelpRequests()[0].data, 0x20FA1u);
  EXPECT_EQ(uao::RecordedHelpRequests()[0].command, static_cast<UINT>(HELP_CONTEXT));
}

}  // namespace
