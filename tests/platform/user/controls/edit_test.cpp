/*
 * Drives the edit control from outside, through window messages and simulated input, and checks
 * what a program or a user would observe: text, selection, notification codes, caret position and
 * pixels. A typical test creates a control, sends it EM_ or WM_ messages or typed characters, and
 * compares the answers after each step, so later steps in a test depend on the text and caret left
 * by earlier ones. Tests about wrapping, caret coordinates or painting use a monospaced font,
 * which lets them express widths and points in whole character cells.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/controls/clipboard.h"
#include "tests/platform/user/controls/control_test_support.h"

namespace uao::test {
namespace {

// Notifications are looked up by control id, so a second control in the same test gets 101 or 102
// to keep its codes apart from these.
constexpr int kId = 100;

// Adds edit controls to the common fixture and remembers the character cell, so that a test can
// turn columns and rows into pixels.
class EditTest : public ControlTest {
 protected:
  HWND MakeEdit(DWORD style, RECT r = {0, 0, 200, 40}, LPCSTR text = "") { return Make(WC_EDITA, text, style, r, kId); }

  // A multi-line edit w characters wide and h lines high in the monospaced font.
  HWND MakeMonoEdit(DWORD style, int columns, int rows) {
    // The font comes first because the window size is computed from its character cell.
    HFONT font = MonoFont();
    cell_ = CharCell(font);
    HWND edit = MakeEdit(style, RECT{0, 0, columns * cell_.cx, rows * cell_.cy});
    // The control was created without this font. Until it is set, the text would be measured in
    // another one and the lines would not break at the expected column.
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return edit;
  }

  // Stays zero until MakeMonoEdit has run, so a test that creates its control only with MakeEdit
  // has no cell size to compute with.
  SIZE cell_{};
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndNotifiesUpdateThenChange) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL);
  Type(edit, "ab");
  EXPECT_EQ(Text(edit), "ab");
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{2, 2}));
  // Each character reports its own pair, so two typed characters give four codes.
  EXPECT_EQ(Codes(kId), (std::vector<UINT>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));

  // Equal start and end place the caret without selecting anything, here between "a" and "b".
  SendMessageA(edit, EM_SETSEL, 1, 1);
  Type(edit, "X");
  EXPECT_EQ(Text(edit), "aXb");
  EXPECT_EQ(SendMessageA(edit, EM_GETMODIFY, 0, 0), TRUE);
}

TEST_F(EditTest, BackspaceDeleteAndSelectionReplacement) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL, {0, 0, 200, 40}, "abcdef");
  // The caret stands between "c" and "d": Backspace takes the "c" and moves it to 2, then Delete
  // takes the "d" that follows.
  SendMessageA(edit, EM_SETSEL, 3, 3);
  Type(edit, "\b");
  EXPECT_EQ(Text(edit), "abdef");
  Key(edit, VK_DELETE);
  EXPECT_EQ(Text(edit), "abef");
  // A selection is what both keys delete, and what typing replaces.
  SendMessageA(edit, EM_SETSEL, 1, 3);
  // Characters 1 and 2 of "abef" are selected, so "be" goes and "af" stays.
  Key(edit, VK_DELETE);
  EXPECT_EQ(Text(edit), "af");
  // 0 to -1 selects the whole text, which the typed character then replaces.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  Type(edit, "z");
  EXPECT_EQ(Text(edit), "z");
  // Backspace at the start and Delete at the end change nothing and report nothing.
  SendMessageA(edit, EM_SETSEL, 0, 0);
  // Earlier edits have filled the log; emptying it lets the last check see only the two keys that
  // do nothing.
  Log().commands.clear();
  Type(edit, "\b");
  SendMessageA(edit, EM_SETSEL, 1, 1);
  Key(edit, VK_DELETE);
  EXPECT_EQ(Text(edit), "z");
  EXPECT_TRUE(Codes(kId).empty());
}

TEST_F(EditTest, TheLimitHoldsForTypingPastingAndReplacingButNotForSetText) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL);
  SendMessageA(edit, EM_LIMITTEXT, 3, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 3);
  // Three characters fit; the fourth is dropped and reported with EN_MAXTEXT, which is therefore
  // the last code.
  Type(edit, "abcd");
  EXPECT_EQ(Text(edit), "abc");
  EXPECT_EQ(Codes(kId).back(), static_cast<UINT>(EN_MAXTEXT));

  // A replacement keeps what fits.
  SendMessageA(edit, EM_SETSEL, 0, 1);
  // The selected "a" counts as free room: two characters remain under a limit of 3, so only "w" of
  // "wxyz" goes in.
  SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("wxyz"));
  EXPECT_EQ(Text(edit), "wbc");

  // Six characters are accepted although the limit is still 3.
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("longer"));
  EXPECT_EQ(Text(edit), "longer");
  // With more text than the limit, typing is refused until there is room again.
  SendMessageA(edit, EM_SETSEL, 6, 6);
  Type(edit, "x");
  EXPECT_EQ(Text(edit), "longer");
  // A limit of 0 asks for the largest one, which this single-line control reports as 0x7FFFFFFE.
  SendMessageA(edit, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
  Type(edit, "x");
  EXPECT_EQ(Text(edit), "longerx");
}

TEST_F(EditTest, ADoubleByteCharacterIsOneCharacter) {
  // In code page 932 the byte 0x82 is a lead byte, which the rest of the test relies on.
  CodePageScope cp(932);
  HWND edit = MakeEdit(ES_AUTOHSCROLL);
  // The lead byte waits for its trail byte; the pair goes in as one character.
  Type(edit, "a\x82");
  EXPECT_EQ(Text(edit), "a");
  Type(edit, "\xa0");
  EXPECT_EQ(Text(edit), "a\x82\xa0");
  // Positions count bytes, not characters: one for "a" and two for the pair make 3.
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{3, 3}));
  // Two characters were completed, with two codes each. The lead byte on its own reported nothing.
  EXPECT_EQ(Codes(kId).size(), 4u);

  // An arrow steps over both bytes at once, so the caret goes from 3 to 1 and back and never stops
  // at 2.
  Key(edit, VK_LEFT);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{1, 1}));
  Key(edit, VK_RIGHT);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{3, 3}));
  // A position inside the pair is moved to its start.
  SendMessageA(edit, EM_SETSEL, 2, 2);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{1, 1}));
  SendMessageA(edit, EM_SETSEL, 3, 3);
  Type(edit, "\b");
  EXPECT_EQ(Text(edit), "a");

  // A pair that does not fit the limit is refused whole.
  SendMessageA(edit, EM_LIMITTEXT, 2, 0);
  // The limit counts bytes as well: "a" uses one of the two, and the single byte left cannot hold
  // a pair.
  Type(edit, "\x82\xa0");
  EXPECT_EQ(Text(edit), "a");
  // The same refusal has to hold for text the program inserts, so it is tried again with the caret
  // at the end.
  SendMessageA(edit, EM_SETSEL, 1, 1);
  SendMessageA(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("\x82\xa0"));
  EXPECT_EQ(Text(edit), "a");
}

TEST_F(EditTest, TypedDoubleByteTextArrivesAsPairsAndStaysWhole) {
  CodePageScope cp(932);
  HWND edit = MakeEdit(ES_AUTOHSCROLL);
  // Driver input names no target window; it goes to the one with the focus.
  SetFocus(edit);
  uao::display::HeadlessDriver driver;
  // Two hiragana characters and a letter, typed as a user would.
  driver
      .TypeAnsi(
          "\x82\xa0\x82\xa2"
          "a")
      .Key(VK_LEFT)
      .Key(VK_LEFT)
      .Key(VK_BACK);
  // The text takes 2 + 2 + 1 bytes, so the caret starts at 5. Left moves it to 4 and then to 2,
  // and Backspace removes the pair before it, leaving the caret at 0.
  Run();
  // The literal is split because a hex escape swallows every hex digit that follows, and "a" is
  // one.
  EXPECT_EQ(Text(edit),
            "\x82\xa2"
            "a");
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{0, 0}));
}

TEST_F(EditTest, MultiLineTextWrapsAtBlanksAndCountsLaidOutLines) {
  HWND edit = MakeMonoEdit(ES_MULTILINE | ES_AUTOVSCROLL, 10, 4);
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("aaaa bbbb cccc\r\ndd"));
  // "aaaa bbbb " fills the ten columns; "cccc" goes to the next line.
  EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 0, 0), 0);
  EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 1, 0), 10);
  EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 2, 0), 16);
  // The lines are numbered 0 to 2, so 3 has no start.
  EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 3, 0), -1);
  // EM_LINELENGTH takes a character position, not a line number: 12 lies in "cccc", whose length
  // of 4 leaves out the CR and LF.
  EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 0, 0), 10);
  EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 12, 0), 4);
  // Position 14 is the CR, which still belongs to the line it ends.
  EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, 14, 0), 1);
  EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, 16, 0), 2);
  // EM_GETLINE reads the buffer size from its first WORD and then writes the text over it, so the
  // size must be stored again before every call.
  char buffer[16] = {};
  *reinterpret_cast<WORD*>(buffer) = sizeof buffer;
  EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buffer)), 4);
  EXPECT_EQ(std::string(buffer, 4), "cccc");
  // A buffer shorter than the line gets what fits, without a terminator.
  *reinterpret_cast<WORD*>(buffer) = 2;
  EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer)), 2);
  EXPECT_EQ(std::string(buffer, 2), "aa");

  // -1 means the line of the caret, and for EM_LINELENGTH the unselected rest of it.
  SendMessageA(edit, EM_SETSEL, 11, 13);
  EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
  EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 10);
  // The selection covers 11 and 12 of the line from 10 to 14. One character before it and one
  // after it are unselected, which makes 2.
  EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, static_cast<WPARAM>(-1), 0), 2);
}

// The line starts of a control, for comparing one whose text or size changed with one made
// afresh.
std::vector<LRESULT> LineStarts(HWND edit) {
  std::vector<LRESULT> starts;
  // The vector is as long as the line count, so comparing two of them also catches a line too many
  // or too few.
  const auto count = SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
  for (LRESULT line = 0; line < count; ++line) starts.push_back(SendMessageA(edit, EM_LINEINDEX, line, 0));
  return starts;
}

TEST_F(EditTest, ANewTextOrWidthLaysOutAsAControlMadeWithIt) {
  CodePageScope cp(932);
  HWND edit = MakeMonoEdit(ES_MULTILINE | ES_AUTOVSCROLL, 10, 6);
  // Each text follows the one before: typed at the end, in the middle, over a line break,
  // through a double-byte character, and replaced whole.
  const char* texts[] = {"aaaa bbbb cccc",         "aaaa bbbb cccc dd",  "aaaa bXbbb cccc dd",
                         "aaaa b\r\nXbbb cccc dd", "aaaa bXbbb cccc dd", "\x82\xa0\x82\xa0 bXbbb",
                         "\x82\xa0\x82 bXbbb",     "zz\r\n\r\nq",        ""};
  for (const char* text : texts) {
    // A selection in the old text makes it visible that setting a new one puts the caret back at
    // 0.
    SendMessageA(edit, EM_SETSEL, 2, 4);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(Text(edit), text);
    EXPECT_EQ(Selection(edit), (std::pair<int, int>{0, 0}));
    HWND fresh = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, RECT{0, 0, 10 * cell_.cx, 6 * cell_.cy}, text);
    // Both controls need the same font as well as the same size, or their lines would differ for
    // reasons that have nothing to do with the text change.
    SendMessageA(fresh, WM_SETFONT, SendMessageA(edit, WM_GETFONT, 0, 0), FALSE);
    EXPECT_EQ(LineStarts(edit), LineStarts(fresh)) << text;
    DestroyWindow(fresh);
  }

  // Wider and narrower, with and without lines that the width broke.
  for (const char* text : {"aaaa bbbb cccc dddd", "aa\r\nbb"}) {
    SetWindowTextA(edit, text);
    // The longer text has 19 characters: it fits on one line at 20 columns and wraps at the other
    // widths. The shorter one breaks only at its CR LF. Ending at 10 columns gives the second text
    // the same starting width as the first.
    for (int columns : {14, 20, 6, 10}) {
      MoveWindow(edit, 0, 0, columns * cell_.cx, 6 * cell_.cy, FALSE);
      HWND fresh = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, RECT{0, 0, columns * cell_.cx, 6 * cell_.cy}, text);
      SendMessageA(fresh, WM_SETFONT, SendMessageA(edit, WM_GETFONT, 0, 0), FALSE);
      EXPECT_EQ(LineStarts(edit), LineStarts(fresh)) << text << " at " << columns;
      DestroyWindow(fresh);
    }
  }
}

TEST_F(EditTest, TypingReturnBreaksTheLineAndMovesTheCaretDown) {
  HWND edit = MakeMonoEdit(ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 10, 4);
  // GetCaretPos below reports the caret, which a control shows while it has the focus.
  SetFocus(edit);
  Type(edit, "ab\rc");
  EXPECT_EQ(Text(edit), "ab\r\nc");
  EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 2);
  POINT caret{};
  GetCaretPos(&caret);
  // The caret is behind "c", one cell in on the second line.
  EXPECT_EQ(caret.x, cell_.cx);
  EXPECT_EQ(caret.y, cell_.cy);
  // Backspace over the line break takes CR and LF together.
  SendMessageA(edit, EM_SETSEL, 4, 4);
  // Position 4 is just before "c", behind "a", "b", CR and LF. Removing only the LF would leave a
  // stray CR in the text.
  Type(edit, "\b");
  EXPECT_EQ(Text(edit), "abc");
  // A single-line control ignores Return.
  HWND single = Make(WC_EDITA, "", ES_AUTOHSCROLL, {0, 50, 100, 70}, 101);
  // Only the Return is dropped; the "b" after it still goes in.
  Type(single, "a\rb");
  EXPECT_EQ(Text(single), "ab");
}

TEST_F(EditTest, WithoutVerticalScrollingReturnIsRefusedBelowTheLastLine) {
  HWND edit = MakeMonoEdit(ES_MULTILINE, 10, 2);
  Type(edit, "a\rb");
  EXPECT_EQ(Text(edit), "a\r\nb");
  // The two rows are both in use and the style lacks ES_AUTOVSCROLL, so a third line has nowhere
  // to go.
  Type(edit, "\r");
  EXPECT_EQ(Text(edit), "a\r\nb");
  EXPECT_EQ(Codes(kId).back(), static_cast<UINT>(EN_MAXTEXT));
}

TEST_F(EditTest, TheFirstVisibleLineFollowsTheCaret) {
  HWND edit = MakeMonoEdit(ES_MULTILINE | ES_AUTOVSCROLL, 10, 2);
  Type(edit, "1\r2\r3\r4");
  EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 2);
  // Moving the caret by message does not scroll by itself; EM_SCROLLCARET has to ask for it.
  SendMessageA(edit, EM_SETSEL, 0, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 2);
  SendMessageA(edit, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(EditTest, SelectionMessages) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL, {0, 0, 200, 40}, "hello");
  SendMessageA(edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{0, 5}));
  // The return value packs the start in the low word and the end in the high word.
  EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), static_cast<LRESULT>(MAKELONG(0, 5)));
  // Start -1 removes the selection and leaves the caret where it was.
  SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{5, 5}));
  // Reversed ends select the same range; positions past the end are the end.
  SendMessageA(edit, EM_SETSEL, 4, 1);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{1, 4}));
  SendMessageA(edit, EM_SETSEL, 2, 99);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{2, 5}));
  // Replaces "llo", characters 2 to 4, and leaves the caret behind the inserted text at 4.
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("LP"));
  EXPECT_EQ(Text(edit), "heLP");
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{4, 4}));
}

TEST_F(EditTest, ShiftWithArrowsHomeAndEndExtendsTheSelection) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL, {0, 0, 200, 40}, "abcd");
  SendMessageA(edit, EM_SETSEL, 4, 4);
  // Keys stay held until the next HoldKeys call, so the arrows and Home below all count as
  // shifted.
  HoldKeys({VK_SHIFT});
  Key(edit, VK_LEFT);
  Key(edit, VK_LEFT);
  // The end at 4 is the anchor and stays put while the caret moves to 2 and later to 0.
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{2, 4}));
  Key(edit, VK_HOME);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{0, 4}));
  HoldKeys({});
  // Without Shift an arrow collapses the selection to its side.
  Key(edit, VK_RIGHT);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{4, 4}));
  HoldKeys({VK_CONTROL});
  // With Control held, Home goes to the start of the text.
  Key(edit, VK_HOME);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{0, 0}));
}

TEST_F(EditTest, ClipboardCopyCutAndPasteBetweenControls) {
  HWND first = MakeEdit(ES_AUTOHSCROLL, {0, 0, 200, 20}, "hello");
  HWND second = Make(WC_EDITA, "", ES_AUTOHSCROLL, {0, 30, 200, 50}, 101);
  SendMessageA(first, EM_SETSEL, 0, 2);
  SendMessageA(first, WM_COPY, 0, 0);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  SendMessageA(second, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(second), "he");
  // Copying left "he" selected, so Cut takes the same two characters without a new EM_SETSEL.
  SendMessageA(first, WM_CUT, 0, 0);
  EXPECT_EQ(Text(first), "llo");
  // Ctrl+V and Ctrl+C arrive as characters 22 and 3.
  SendMessageA(first, EM_SETSEL, 3, 3);
  // The caret is at the end of "llo" and the clipboard holds the "he" that was cut.
  Type(first, "\x16");
  EXPECT_EQ(Text(first), "llohe");
  SendMessageA(first, EM_SETSEL, 0, 1);
  Type(first, "\x03");
  SendMessageA(second, EM_SETSEL, 0, -1);
  // The whole "he" is selected, so the pasted "l" replaces it and the caret ends up behind it. The
  // next paste adds to that.
  Type(second, "\x16");
  EXPECT_EQ(Text(second), "l");
  // Pasting into a single-line control stops at the first line break.
  uao::user::WriteClipboardText("one\r\ntwo");
  Type(second, "\x16");
  EXPECT_EQ(Text(second), "lone");
}

TEST_F(EditTest, SetTextNotifiesOnlyForSingleLineControls) {
  HWND single = MakeEdit(ES_AUTOHSCROLL);
  HWND multi = Make(WC_EDITA, "", ES_MULTILINE, {0, 50, 200, 100}, 101);
  SetWindowTextA(single, "x");
  SetWindowTextA(multi, "x");
  // One change of text gives one pair of codes, however long the text is.
  EXPECT_EQ(Codes(kId), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
  EXPECT_TRUE(Codes(101).empty());
  EXPECT_EQ(Text(multi), "x");
  // Text set by the program does not count as a modification by the user.
  EXPECT_EQ(SendMessageA(multi, EM_GETMODIFY, 0, 0), FALSE);
}

TEST_F(EditTest, StylesFilterWhatCanBeTyped) {
  HWND readOnly = MakeEdit(ES_AUTOHSCROLL | ES_READONLY);
  Type(readOnly, "a");
  EXPECT_EQ(Text(readOnly), "");
  // The program can still replace text.
  SendMessageA(readOnly, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("p"));
  EXPECT_EQ(Text(readOnly), "p");
  // The style can be lifted on a living control; typing then continues behind the "p".
  SendMessageA(readOnly, EM_SETREADONLY, FALSE, 0);
  Type(readOnly, "q");
  EXPECT_EQ(Text(readOnly), "pq");

  HWND number = Make(WC_EDITA, "", ES_AUTOHSCROLL | ES_NUMBER, {0, 50, 100, 70}, 101);
  // Characters are judged one by one, so the refused "a" does not stop the "2".
  Type(number, "1a2");
  EXPECT_EQ(Text(number), "12");
  HWND upper = Make(WC_EDITA, "", ES_AUTOHSCROLL | ES_UPPERCASE, {0, 80, 100, 100}, 102);
  Type(upper, "aB1");
  EXPECT_EQ(Text(upper), "AB1");
}

TEST_F(EditTest, ClickPlacesTheCaretAndDragSelectsWithTheCapture) {
  HWND edit = MakeMonoEdit(ES_AUTOHSCROLL, 10, 1);
  SetWindowTextA(edit, "abcdef");
  // Past the middle of the third character the caret goes after it.
  const int y = cell_.cy / 2;
  // The third character spans 2 to 3 cells. The point lies at 2.75, beyond its middle at 2.5, so
  // the caret goes to 3.
  SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, Point(2 * cell_.cx + cell_.cx * 3 / 4, y));
  EXPECT_EQ(GetFocus(), edit);
  // The button press takes the capture, which keeps mouse messages coming to the control when a
  // drag leaves it; the release must give it back.
  EXPECT_EQ(GetCapture(), edit);
  SendMessageA(edit, WM_LBUTTONUP, 0, Point(2 * cell_.cx + cell_.cx * 3 / 4, y));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{3, 3}));

  // Cell boundaries are exact caret positions: pressing at 1 and dragging to 4 selects characters
  // 1 to 3.
  SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, Point(cell_.cx, y));
  SendMessageA(edit, WM_MOUSEMOVE, MK_LBUTTON, Point(4 * cell_.cx, y));
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{1, 4}));
  SendMessageA(edit, WM_LBUTTONUP, 0, Point(4 * cell_.cx, y));
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{1, 4}));
  // A double click selects the word.
  SetWindowTextA(edit, "ab cd");
  // One pixel into the "c" at index 3, so the word found is "cd", from 3 to 5.
  SendMessageA(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(3 * cell_.cx + 1, y));
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{3, 5}));
}

TEST_F(EditTest, CharFromPosAnswersTheNearestCharacterInsideTheClientAreaOnly) {
  HWND edit = MakeMonoEdit(ES_MULTILINE, 10, 2);
  SetWindowTextA(edit, "abc\r\nde");
  const auto at = [&](int x, int y) { return SendMessageA(edit, EM_CHARFROMPOS, 0, Point(x, y)); };
  // Character index in the low word, line in the high word.
  EXPECT_EQ(at(cell_.cx + 1, 1), MAKELONG(1, 0));
  // "de" starts at 5, after "abc", CR and LF, so the end of its line is 7.
  EXPECT_EQ(at(9 * cell_.cx, cell_.cy + 1), MAKELONG(7, 1)) << "past the end of a line: its end";
  EXPECT_EQ(at(-1, 1), -1);
  // The right and bottom edges are exclusive: ten cells is the first column outside, two rows the
  // first row outside.
  EXPECT_EQ(at(10 * cell_.cx, 1), -1);
  EXPECT_EQ(at(1, 2 * cell_.cy), -1);
}

TEST_F(EditTest, FocusNotifiesAndTheCaretFollowsTheText) {
  HWND edit = MakeMonoEdit(ES_AUTOHSCROLL, 10, 1);
  SetFocus(edit);
  EXPECT_EQ(Codes(kId), (std::vector<UINT>{EN_SETFOCUS}));
  Type(edit, "ab");
  POINT caret{};
  GetCaretPos(&caret);
  // Two characters typed, so the caret is two cells in.
  EXPECT_EQ(caret.x, 2 * cell_.cx);
  EXPECT_EQ(caret.y, 0);
  SetFocus(parent_);
  EXPECT_EQ(Codes(kId).back(), static_cast<UINT>(EN_KILLFOCUS));
}

TEST_F(EditTest, FormatRectangleAndMargins) {
  HWND edit = MakeEdit(ES_MULTILINE, {0, 0, 120, 60});
  RECT r{};
  SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 120);
  SendMessageA(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(3, 5));
  EXPECT_EQ(SendMessageA(edit, EM_GETMARGINS, 0, 0), static_cast<LRESULT>(MAKELONG(3, 5)));
  SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 3);
  // The right margin is taken off the width: 120 - 5 = 115.
  EXPECT_EQ(r.right, 115);
  const RECT set{10, 4, 60, 50};
  SendMessageA(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&set));
  SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  // The rectangle comes back as it was set; the margins of 3 and 5 are not added to it.
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 4);
  EXPECT_EQ(r.right, 60);
  EXPECT_EQ(r.bottom, 50);
}

TEST_F(EditTest, DialogCodeAsksForReturnOnlyWithWantReturn) {
  HWND plain = MakeEdit(ES_MULTILINE);
  HWND wants = Make(WC_EDITA, "", ES_MULTILINE | ES_WANTRETURN, {0, 50, 100, 90}, 101);
  // The dialog manager passes the key message it is asking about in lParam, so the control can
  // decide for Return alone.
  MSG ret{nullptr, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  const auto plainCode =
      static_cast<UINT>(SendMessageA(plain, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&ret)));
  const auto wantsCode =
      static_cast<UINT>(SendMessageA(wants, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&ret)));
  // Without DLGC_WANTMESSAGE, Return stays with the dialog, where it presses the default button.
  EXPECT_EQ(plainCode & DLGC_WANTMESSAGE, 0u);
  EXPECT_NE(wantsCode & DLGC_WANTMESSAGE, 0u);
  EXPECT_NE(plainCode & DLGC_HASSETSEL, 0u);
  EXPECT_NE(plainCode & DLGC_WANTCHARS, 0u);
}

TEST_F(EditTest, PaintsWithTheBrushAndTextColourOfTheParent) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // The colours must be in place before the first paint, since the control asks its parent for
  // them while it paints.
  Log().colourBrush = red;
  Log().colourText = RGB(0, 128, 0);
  HWND edit = MakeMonoEdit(ES_AUTOHSCROLL, 10, 1);
  SetWindowTextA(edit, "WWW");
  // Forces the pending paint now, so that the logged message and the pixels exist before they are
  // checked.
  UpdateWindow(parent_);
  EXPECT_EQ(Log().colourMessage, static_cast<UINT>(WM_CTLCOLOREDIT));
  EXPECT_EQ(Log().colourControl, edit);
  // Background after the text, and text ink within the first three cells.
  EXPECT_EQ(PixelAt(edit, 9 * cell_.cx, cell_.cy / 2), RGB(255, 0, 0));
  // Some ink in the exact colour is enough; how many pixels the glyphs cover is left open.
  EXPECT_GT(CountColour(edit, RGB(0, 128, 0), RECT{0, 0, 3 * cell_.cx, cell_.cy}), 0);
  EXPECT_EQ(CountColour(edit, RGB(0, 128, 0), RECT{3 * cell_.cx, 0, 10 * cell_.cx, cell_.cy}), 0);
  // The brush may go only after the control that paints with it.
  DestroyWindow(edit);
  DeleteObject(red);
}

TEST_F(EditTest, AHollowBrushLetsTheParentShowThrough) {
  Log().colourBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  Log().background = RGB(0, 0, 255);
  HWND edit = MakeMonoEdit(ES_AUTOHSCROLL, 10, 1);
  // Erasing the parent puts its blue under the control, which draws no background of its own with
  // a hollow brush.
  InvalidateRect(parent_, nullptr, TRUE);
  UpdateWindow(parent_);
  EXPECT_EQ(PixelAt(edit, 5 * cell_.cx, cell_.cy / 2), RGB(0, 0, 255));
}

TEST_F(EditTest, TheSelectionIsHighlightedWhileFocused) {
  HWND edit = MakeMonoEdit(ES_AUTOHSCROLL, 10, 1);
  SetWindowTextA(edit, "aaaa");
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 0, 2);
  UpdateWindow(edit);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const RECT selected{0, 0, 2 * cell_.cx, cell_.cy};
  const RECT rest{2 * cell_.cx, 0, 10 * cell_.cx, cell_.cy};
  // The two selected characters fill the first two cells, and the highlight must not spill over
  // into the rest.
  EXPECT_GT(CountColour(edit, highlight, selected), 0);
  EXPECT_EQ(CountColour(edit, highlight, rest), 0);
  // Without the focus the selection is not shown.
  SetFocus(parent_);
  UpdateWindow(edit);
  // The selection still exists, but a control without ES_NOHIDESEL shows it only while focused.
  EXPECT_EQ(CountColour(edit, highlight, selected), 0);
}

}  // namespace
}  // namespace uao::test
