/*
 * Tests dialogs built from in-memory templates: layout in dialog units, keyboard handling, default
 * buttons, item helpers and lookup as resources. Modal tests queue a script in a HeadlessDriver
 * and then call Modal, which returns the value the dialog ended with. Meanwhile TestDialogProc
 * writes what it receives to g_proc, which the test reads afterwards. Tests of layout and helpers
 * create a modeless dialog instead, talk to it directly and destroy it themselves.
 */
#include "platform/user/dialog/dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/user/controls/control_test_support.h"

namespace uao::test {
namespace {

using uao::display::HeadlessDriver;
using uao::user::DialogItem;
using uao::user::DialogTemplate;

constexpr int kEdit = 100;
constexpr int kCheck = 101;
constexpr int kDisabled = 102;
constexpr int kCombo = 103;
constexpr int kNotes = 104;

constexpr LPCSTR kStrings[] = {"first", "second"};

constexpr DWORD kVisibleTab = WS_VISIBLE | WS_TABSTOP;
// The order matters: items are created in it and Tab follows it. The label has no WS_TABSTOP, so
// the edit is the first stop, and the disabled button sits between the check box and OK to show
// that Tab passes over it. The four numbers after the extended style are left, top, width and
// height in dialog units.
constexpr DialogItem kItems[] = {
    {WC_STATICA, "Name:", SS_LEFT | WS_VISIBLE, 0, 7, 4, 82, 8, IDC_STATIC},
    {WC_EDITA, "", ES_AUTOHSCROLL | WS_BORDER | kVisibleTab, 0, 7, 15, 100, 12, kEdit},
    {WC_BUTTONA, "Check", BS_AUTOCHECKBOX | kVisibleTab, 0, 7, 30, 80, 10, kCheck},
    {WC_BUTTONA, "Off", BS_PUSHBUTTON | WS_DISABLED | kVisibleTab, 0, 100, 30, 50, 14, kDisabled},
    {WC_BUTTONA, "OK", BS_DEFPUSHBUTTON | kVisibleTab, 0, 170, 7, 65, 14, IDOK},
    {WC_BUTTONA, "Cancel", BS_PUSHBUTTON | kVisibleTab, 0, 170, 25, 65, 14, IDCANCEL},
    {WC_COMBOBOXA, nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | kVisibleTab, 0, 7, 45, 100, 60, kCombo, kStrings},
    {WC_EDITA, "", ES_MULTILINE | ES_AUTOVSCROLL | WS_BORDER | kVisibleTab, 0, 7, 62, 100, 40, kNotes},
};
constexpr DialogTemplate kDialog{uao::user::kDialogTemplateSignature,
                                 DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                 0,
                                 0,
                                 0,
                                 239,
                                 111,
                                 "Test dialog",
                                 "MS Sans Serif",
                                 8,
                                 kItems};
constexpr WORD kResourceId = 4990;
// Defining this object is what makes the template findable under its id in the program's module.
const uao::user::DialogResource kResource(kResourceId, kDialog);

// The edit comes first and so gets the focus without any help from the script. There is no Cancel
// button, yet the dialog can still be cancelled.
constexpr DialogItem kWantReturnItems[] = {
    {WC_EDITA, "", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | kVisibleTab, 0, 7, 7, 100, 40, kNotes},
    {WC_BUTTONA, "OK", BS_DEFPUSHBUTTON | kVisibleTab, 0, 170, 7, 65, 14, IDOK},
};
constexpr DialogTemplate kWantReturnDialog{uao::user::kDialogTemplateSignature,
                                           DS_SETFONT | WS_POPUP,
                                           0,
                                           0,
                                           0,
                                           239,
                                           60,
                                           "",
                                           "MS Sans Serif",
                                           8,
                                           kWantReturnItems};

// What the dialog procedure saw.
struct ProcLog {
  LPARAM initParam = 0;
  // The control named in wParam of WM_INITDIALOG, which is the one about to get the focus.
  int initFocusId = 0;
  std::vector<int> commands;
  std::string editOnOk;
  // When false, a cancel is still recorded but the dialog stays open.
  bool endOnCancel = true;
};
ProcLog g_proc;

// Returning TRUE from WM_INITDIALOG accepts the proposed focus. FALSE for other messages leaves
// them to the dialog's default handling.
INT_PTR TestDialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      g_proc.initParam = lParam;
      g_proc.initFocusId = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
      return TRUE;
    case WM_COMMAND:
      // Edits and combo boxes report through WM_COMMAND too, and their codes are filtered out
      // here. BN_CLICKED is 0, which is also the high word when Return or Escape produces the
      // command, so those pass.
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      g_proc.commands.push_back(LOWORD(wParam));
      if (LOWORD(wParam) == IDOK) {
        char text[64];
        // The text is fetched now because the controls no longer exist once the modal call has
        // returned.
        GetDlgItemTextA(hDlg, kEdit, text, sizeof text);
        g_proc.editOnOk = text;
        EndDialog(hDlg, IDOK);
      } else if (LOWORD(wParam) == IDCANCEL && g_proc.endOnCancel) {
        EndDialog(hDlg, IDCANCEL);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

// value * num / den rounded half away from zero, for non-negative values.
LONG Scale(LONG value, LONG num, LONG den) { return (2 * value * num + den) / (2 * den); }

class DialogTest : public ControlTest {
 protected:
  // The base class makes the parent window first; the record is cleared so that nothing from an
  // earlier test shows up in this one.
  void SetUp() override {
    ControlTest::SetUp();
    g_proc = ProcLog{};
  }
  void TearDown() override {
    ControlTest::TearDown();
    // A loop that ended on WM_QUIT posted it again; it must not end the next test's loop.
    Drain();
  }

  // Runs the dialog modally against the script of the driver that is installed.
  INT_PTR Modal(const DialogTemplate& dialog = kDialog) {
    // The 42 is the parameter that WM_INITDIALOG should deliver, and parent_ becomes the owner
    // that is disabled meanwhile.
    return DialogBoxIndirectParamA(nullptr, &dialog, parent_, TestDialogProc, 42);
  }

  static HeadlessDriver::Position Item(int id) { return HeadlessDriver::Item(id); }
  // This is the dialog only while it is active, so it is meant for callbacks in the script.
  static HWND Dialog() { return GetActiveWindow(); }
  static int FocusId() { return GetDlgCtrlID(GetFocus()); }
};

TEST_F(DialogTest, ItemsArePlacedInDialogUnitsOfTheDialogFont) {
  HWND dlg = CreateDialogIndirectParamA(nullptr, &kDialog, parent_, TestDialogProc, 0);
  ASSERT_NE(dlg, nullptr);
  const auto font = reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  // The base units: the average width of the 52 letters, rounded, and the font's height.
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE letters{};
  GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  // Dividing by 26 instead of 52 gives twice the average width, and adding 1 before halving rounds
  // it. A total of 338 gives 13, then 14 / 2 = 7, for an average of 6.5.
  const LONG bx = (letters.cx / 26 + 1) / 2;
  const LONG by = tm.tmHeight;

  RECT client{};
  GetClientRect(dlg, &client);
  // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
  // height. With a base width of 6, 239 units come to 358.5 and round to 359.
  EXPECT_EQ(client.right, Scale(239, bx, 4));
  EXPECT_EQ(client.bottom, Scale(111, by, 8));
  RECT edit{};
  GetWindowRect(GetDlgItem(dlg, kEdit), &edit);
  // GetWindowRect answers in screen coordinates. Mapping the rectangle as two points makes it
  // relative to the dialog's client area, as the template is.
  MapWindowPoints(nullptr, dlg, reinterpret_cast<LPPOINT>(&edit), 2);
  EXPECT_EQ(edit.left, Scale(7, bx, 4));
  EXPECT_EQ(edit.top, Scale(15, by, 8));
  // The right edge is 7 + 100 units and the bottom edge 15 + 12.
  EXPECT_EQ(edit.right, Scale(107, bx, 4));
  EXPECT_EQ(edit.bottom, Scale(27, by, 8));
  RECT mapped{7, 15, 107, 27};
  ASSERT_TRUE(MapDialogRect(dlg, &mapped));
  EXPECT_EQ(mapped.left, edit.left);
  EXPECT_EQ(mapped.bottom, edit.bottom);
  // Every item has the dialog's font, and the combo box its entries.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageA(dlg, kEdit, WM_GETFONT, 0, 0)), font);
  EXPECT_EQ(SendDlgItemMessageA(dlg, kCombo, CB_GETCOUNT, 0, 0), 2);
  // The first child is the template's first item, so creation keeps the template's order.
  EXPECT_EQ(GetDlgCtrlID(GetWindow(dlg, GW_CHILD)), IDC_STATIC);
  DestroyWindow(dlg);
}

TEST_F(DialogTest, InitDialogGetsTheParameterAndTheFocusGoesToTheFirstTabStop) {
  HeadlessDriver driver;
  driver.Then([] { EXPECT_EQ(FocusId(), kEdit); }).Type("abc").Key(VK_RETURN);
  EXPECT_EQ(Modal(), IDOK);
  EXPECT_EQ(g_proc.initParam, 42);
  // The label comes earlier in the template but is no tab stop, so it is not proposed.
  EXPECT_EQ(g_proc.initFocusId, kEdit);
  EXPECT_EQ(g_proc.editOnOk, "abc");
}

TEST_F(DialogTest, TheOwnerIsDisabledWhileTheDialogRuns) {
  HeadlessDriver driver;
  driver.Then([&] { EXPECT_FALSE(IsWindowEnabled(parent_)); }).Key(VK_ESCAPE);
  EXPECT_EQ(Modal(), IDCANCEL);
  EXPECT_TRUE(IsWindowEnabled(parent_));
  EXPECT_EQ(g_proc.commands, (std::vector<int>{IDCANCEL}));
}

TEST_F(DialogTest, TabVisitsTheTabStopsInOrderAndSkipsDisabledItems) {
  std::vector<int> seen;
  HeadlessDriver driver;
  // Runs after each Tab has been handled and notes where the focus went.
  auto note = [&] { seen.push_back(FocusId()); };
  driver.Key(VK_TAB).Then(note).Key(VK_TAB).Then(note).Key(VK_TAB).Then(note).Key(VK_TAB).Then(note);
  driver.Key(VK_TAB).Then(note).Key(VK_TAB).Then(note);
  // The sixth Tab has wrapped round to the edit, so going back from there must wrap the other way,
  // to the last item.
  driver.KeyDown(VK_SHIFT).Key(VK_TAB).KeyUp(VK_SHIFT).Then(note);
  driver.Key(VK_ESCAPE);
  Modal();
  EXPECT_EQ(seen, (std::vector<int>{kCheck, IDOK, IDCANCEL, kCombo, kNotes, kEdit, kNotes}));
}

TEST_F(DialogTest, ReturnClicksTheFocusedPushButtonElseTheDefault) {
  HeadlessDriver driver;
  // From the edit to the check box (space ticks it), Return there is the default OK ...
  driver.Key(VK_TAB).Key(VK_SPACE).Then([] {
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), kCheck), BST_CHECKED);
    // The answer packs two values: the default button's id in the low word and DC_HASDEFID in the
    // high word.
    EXPECT_EQ(SendMessageA(Dialog(), DM_GETDEFID, 0, 0), static_cast<LRESULT>(MAKELONG(IDOK, DC_HASDEFID)));
  });
  driver.Key(VK_RETURN);
  EXPECT_EQ(Modal(), IDOK);

  // ... and on Cancel it is Cancel, which shows itself as the default meanwhile.
  HeadlessDriver second;
  // Three Tabs are enough to reach Cancel, by way of the check box and OK, since the disabled
  // button is skipped.
  second.Key(VK_TAB).Key(VK_TAB).Key(VK_TAB).Then([] {
    EXPECT_EQ(FocusId(), IDCANCEL);
    // The mask separates the button's type from the other style bits. Only one button is drawn as
    // the default at a time, so OK loses the type while Cancel has it.
    EXPECT_EQ(GetWindowLongA(GetDlgItem(Dialog(), IDCANCEL), GWL_STYLE) & BS_TYPEMASK,
              static_cast<LONG>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(GetWindowLongA(GetDlgItem(Dialog(), IDOK), GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_PUSHBUTTON));
  });
  second.Key(VK_RETURN);
  EXPECT_EQ(Modal(), IDCANCEL);
}

TEST_F(DialogTest, ReturnInAMultiLineEditGoesToTheDialogUnlessItWantsReturn) {
  HeadlessDriver driver;
  // The carriage return ends the dialog through its default button before the b can matter.
  driver.Then([] { SetFocus(GetDlgItem(Dialog(), kNotes)); }).Type("a\rb");
  EXPECT_EQ(Modal(), IDOK);

  HeadlessDriver second;
  std::string notes;
  second.Type("a\rb").Then([&] {
    char text[16];
    GetDlgItemTextA(Dialog(), kNotes, text, sizeof text);
    notes = text;
  });
  // No key in this script closes the dialog. It is cancelled when the script runs out, which shows
  // that the Return did not press OK.
  EXPECT_EQ(Modal(kWantReturnDialog), IDCANCEL);
  // The edit stores the typed Return as a carriage return and a line feed.
  EXPECT_EQ(notes, "a\r\nb");
}

TEST_F(DialogTest, AClickOnAButtonEndsTheDialog) {
  HeadlessDriver driver;
  driver.Click(Item(IDCANCEL));
  EXPECT_EQ(Modal(), IDCANCEL);
}

TEST_F(DialogTest, AnExhaustedScriptCancelsTheDialog) {
  HeadlessDriver driver;
  driver.Type("x");
  EXPECT_EQ(Modal(), IDCANCEL);
  // This is checked before the second run, which adds to the same record.
  EXPECT_EQ(g_proc.commands, (std::vector<int>{IDCANCEL}));
  // A dialog that ignores the cancel ends when the queue quits.
  g_proc.endOnCancel = false;
  HeadlessDriver second;
  // The procedure never calls EndDialog here, yet the modal call still reports IDCANCEL.
  EXPECT_EQ(Modal(), IDCANCEL);
}

TEST_F(DialogTest, TheDefaultButtonCanBeChanged) {
  HWND dlg = CreateDialogIndirectParamA(nullptr, &kDialog, parent_, TestDialogProc, 0);
  EXPECT_EQ(LOWORD(static_cast<uintptr_t>(SendMessageA(dlg, DM_GETDEFID, 0, 0))), IDOK);
  // Changing the default must move both the stored id and the button styles, so the two are
  // checked together.
  SendMessageA(dlg, DM_SETDEFID, IDCANCEL, 0);
  EXPECT_EQ(LOWORD(static_cast<uintptr_t>(SendMessageA(dlg, DM_GETDEFID, 0, 0))), IDCANCEL);
  EXPECT_EQ(GetWindowLongA(GetDlgItem(dlg, IDCANCEL), GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(GetWindowLongA(GetDlgItem(dlg, IDOK), GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_PUSHBUTTON));
  DestroyWindow(dlg);
}

TEST_F(DialogTest, ItemHelpers) {
  HWND dlg = CreateDialogIndirectParamA(nullptr, &kDialog, parent_, TestDialogProc, 0);
  // TRUE asks for a signed reading of the UINT, so the text becomes -12 and not a large positive
  // number.
  SetDlgItemInt(dlg, kEdit, static_cast<UINT>(-12), TRUE);
  char text[16];
  GetDlgItemTextA(dlg, kEdit, text, sizeof text);
  EXPECT_STREQ(text, "-12");
  BOOL ok = FALSE;
  EXPECT_EQ(static_cast<int>(GetDlgItemInt(dlg, kEdit, &ok, TRUE)), -12);
  EXPECT_TRUE(ok);
  // Unsigned reading refuses the sign; blanks around a number are allowed, anything else not.
  EXPECT_EQ(GetDlgItemInt(dlg, kEdit, &ok, FALSE), 0u);
  EXPECT_FALSE(ok);
  SetDlgItemTextA(dlg, kEdit, " 25 ");
  EXPECT_EQ(GetDlgItemInt(dlg, kEdit, &ok, FALSE), 25u);
  EXPECT_TRUE(ok);
  SetDlgItemTextA(dlg, kEdit, "2x");
  EXPECT_EQ(GetDlgItemInt(dlg, kEdit, &ok, TRUE), 0u);
  EXPECT_FALSE(ok);
  // The number is too large for 32 bits. Only the flag is checked, as the returned value means
  // nothing then.
  SetDlgItemTextA(dlg, kEdit, "99999999999");
  GetDlgItemInt(dlg, kEdit, &ok, TRUE);
  EXPECT_FALSE(ok);
  CheckDlgButton(dlg, kCheck, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, kCheck), BST_CHECKED);
  EXPECT_EQ(GetDlgItemTextA(dlg, 999, text, sizeof text), 0u);
  // The buffer still held -12 from above, so this shows that a missing item empties it.
  EXPECT_STREQ(text, "");
  DestroyWindow(dlg);
}

TEST_F(DialogTest, TemplatesAreFoundAsResourcesOfTheirModule) {
  const HINSTANCE module = GetModuleHandleA(nullptr);
  // Comparing addresses shows that the lookup returns the registered template itself and not a
  // copy.
  EXPECT_EQ(uao::user::FindDialogTemplate(module, MAKEINTRESOURCEA(kResourceId)), &kDialog);
  EXPECT_EQ(uao::user::FindDialogTemplate(module, MAKEINTRESOURCEA(kResourceId + 1)), nullptr);
  HeadlessDriver driver;
  driver.Key(VK_RETURN);
  EXPECT_EQ(DialogBoxParamA(module, MAKEINTRESOURCEA(kResourceId), parent_, TestDialogProc, 0), IDOK);
  // A dialog that could not be created gives -1, which differs from both values that
  // TestDialogProc ends with.
  EXPECT_EQ(DialogBoxParamA(module, MAKEINTRESOURCEA(kResourceId + 1), parent_, TestDialogProc, 0), -1);
  // Bytes that are not a template are refused.
  const DWORD junk[4] = {1, 2, 3, 4};
  EXPECT_EQ(uao::user::DialogTemplateFromBytes(junk, sizeof junk), nullptr);
}

}  // namespace
}  // namespace uao::test
