/*
 * Runs a modal dialog with scripted keyboard and mouse input and checks how values travel between
 * its fields and its controls. A test sets the fields, queues steps on a HeadlessDriver and then
 * calls DoModal, which carries out the steps while the dialog is open; checks inside Then
 * therefore see the live dialog, and checks after DoModal see what it left behind. Opening the
 * dialog copies fields to controls, and OK copies them back through the same DoDataExchange,
 * stopping at the first failed check. Message boxes are recorded, so a script needs no step to
 * close them. The last test creates control wrappers directly on the owner window, without a
 * dialog.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/button.h"
#include "platform/afx/combo_box.h"
#include "platform/afx/data_exchange.h"
#include "platform/afx/dc.h"
#include "platform/afx/dialog.h"
#include "platform/afx/edit.h"
#include "platform/afx/message_box.h"
#include "platform/afx/slider_ctrl.h"
#include "platform/afx/static.h"
#include "platform/display/headless.h"
#include "platform/user/controls/controls.h"

namespace {

using uao::display::HeadlessDriver;
using uao::user::DialogItem;
using uao::user::DialogTemplate;

// These numbers tie together the template, the exchange function, the message map and the scripts,
// so a control has to carry the same one in all of them.
constexpr int kNote = 2159;
constexpr int kWidth = 2160;
constexpr int kAuto = 2204;
constexpr int kStyle = 2179;
constexpr int kSlider = 2199;
constexpr int kFontButton = 2161;

// The order is the combo box index: 0 is "plain" and 2 is "tail arrow".
constexpr LPCSTR kStyles[] = {"plain", "head arrow", "tail arrow"};
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
// The order of the entries is the Tab order, and the scripts count on it: note, width, check box,
// combo box, slider. Moving an entry changes where their keystrokes go.
constexpr DialogItem kItems[] = {
    {WC_EDITA, "", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_BORDER | kTab, 0, 7, 15, 155, 40, kNote},
    {WC_EDITA, "", ES_AUTOHSCROLL | WS_BORDER | kTab, 0, 7, 60, 40, 12, kWidth},
    {WC_BUTTONA, "Auto", BS_AUTOCHECKBOX | kTab, 0, 7, 75, 80, 10, kAuto},
    {WC_COMBOBOXA, nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | kTab, 0, 60, 60, 60, 50, kStyle, kStyles},
    {TRACKBAR_CLASSA, "", TBS_AUTOTICKS | kTab, 0, 7, 88, 112, 20, kSlider},
    {WC_BUTTONA, "OK", BS_DEFPUSHBUTTON | kTab, 0, 170, 7, 65, 14, IDOK},
    {WC_BUTTONA, "Cancel", BS_PUSHBUTTON | kTab, 0, 170, 25, 65, 14, IDCANCEL},
    {WC_BUTTONA, "Font...", BS_PUSHBUTTON | kTab, 0, 170, 61, 65, 14, kFontButton},
};
constexpr DialogTemplate kTemplate{uao::user::kDialogTemplateSignature,
                                   DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                   0,
                                   0,
                                   0,
                                   239,
                                   111,
                                   "Exchange",
                                   "MS Sans Serif",
                                   8,
                                   kItems};

class ExchangeDialog : public CDialog {
 public:
  // The window is not created here but in DoModal, so a test can still set the fields after
  // construction and have them shown.
  explicit ExchangeDialog(CWnd* parent = nullptr) { InitModalIndirect(&kTemplate, parent); }

  CString strNote;
  // The starting values differ from what empty controls would show, so a control that was not
  // filled is noticed.
  int iWidth = 5;
  int bAuto = 1;
  int iStyle = 2;
  int iSlider = 7;
  CButton btnFont;
  CSliderCtrl sldWidth;
  int changes = 0;
  int fontClicks = 0;
  bool cancelled = false;

 protected:
  // Serves both directions, with pDX saying which. Each check must come straight after the
  // exchange of its value, because a failure puts the focus back on the control exchanged last. A
  // failure also leaves the function, so the fields further down keep their old values.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, kFontButton, btnFont);
    DDX_Control(pDX, kSlider, sldWidth);
    DDX_Text(pDX, kNote, strNote);
    DDV_MaxChars(pDX, strNote, 10);
    DDX_Text(pDX, kWidth, iWidth);
    DDV_MinMaxInt(pDX, iWidth, 1, 20);
    DDX_Check(pDX, kAuto, bAuto);
    DDX_CBIndex(pDX, kStyle, iStyle);
    DDX_Slider(pDX, kSlider, iSlider);
  }
  BOOL OnInitDialog() override {
    // The base initialisation binds the controls first.
    const BOOL result = CDialog::OnInitDialog();
    // Before the base call sldWidth has no window to act on. The exchange in that call has already
    // set position 7, which lies within 1 to 20 and so survives the new range.
    sldWidth.SetRange(1, 20);
    return result;
  }
  void OnCancel() override {
    cancelled = true;
    // The base call is what ends the modal loop with IDCANCEL; without it the dialog would stay
    // open.
    CDialog::OnCancel();
  }
  void OnChangeNote() { ++changes; }
  void OnFont() { ++fontClicks; }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ExchangeDialog, CDialog)
ON_EN_CHANGE(kNote, OnChangeNote)
ON_BN_CLICKED(kFontButton, OnFont)
END_MESSAGE_MAP()

class AfxDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The records outlast a test, and the tests expect to count them from zero.
    uao::ClearRecordedMessageBoxes();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "UaoAfxDialogTestOwner";
    // The result is not checked because the class stays registered after the first test, and
    // registering it again then fails without harm.
    RegisterClassA(&wc);
    owner_.CreateEx(0, "UaoAfxDialogTestOwner", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr);
  }
  void TearDown() override {
    owner_.DestroyWindow();
    MSG msg{};
    // Takes out whatever is still queued, without dispatching it, so that it cannot reach the next
    // test. The owner is destroyed first so that messages from its destruction go too.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // Looks in the active window, so it finds the controls only while the dialog is open and active,
  // that is, from inside a script step.
  static HWND Item(int id) { return GetDlgItem(GetActiveWindow(), id); }
  static std::string ItemText(int id) {
    char text[64] = {};
    GetWindowTextA(Item(id), text, sizeof text);
    return text;
  }
  CWnd owner_;
};

TEST_F(AfxDialogTest, TheFirstExchangeFillsTheControls) {
  ExchangeDialog dialog(&owner_);
  dialog.strNote = "hello";
  HeadlessDriver driver;
  // This only queues the step. The checks run within DoModal further down, after the dialog has
  // been initialised.
  driver.Then([&] {
    EXPECT_EQ(ItemText(kNote), "hello");
    EXPECT_EQ(ItemText(kWidth), "5");
    EXPECT_EQ(SendMessageA(Item(kAuto), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(Item(kStyle), CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageA(Item(kSlider), TBM_GETPOS, 0, 0), 7);
    // DDV_MaxChars limits the edit on the way in.
    EXPECT_EQ(SendMessageA(Item(kNote), EM_GETLIMITTEXT, 0, 0), 10);
    // DDX_Control bound the objects to the controls.
    EXPECT_EQ(dialog.btnFont.GetSafeHwnd(), Item(kFontButton));
    EXPECT_EQ(dialog.sldWidth.GetRangeMax(), 20);
    // A modal dialog disables its owner while it is open; the check after DoModal makes sure that
    // this is undone.
    EXPECT_FALSE(owner_.IsWindowEnabled());
    // Setting the text of the multi-line edit was not a change.
    EXPECT_EQ(dialog.changes, 0);
  });
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(dialog.cancelled);
  EXPECT_TRUE(owner_.IsWindowEnabled());
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST_F(AfxDialogTest, OkTakesTheValuesBack) {
  ExchangeDialog dialog(&owner_);
  HeadlessDriver driver;
  // The focus starts in the note; Tab moves to the width, then the check box, and so on.
  driver.Type("ab").Then([&] { EXPECT_EQ(dialog.changes, 2); });
  // The field shows "5": End puts the caret behind it, Back removes it, and 12 takes its place.
  driver.Key(VK_TAB).Key(VK_END).Key(VK_BACK).Type("12");
  // Space clears the check box, which started at 1. On the next lines Up moves the combo box from
  // 2 to 1, and two steps right move the slider from 7 to 9.
  driver.Key(VK_TAB).Key(VK_SPACE);
  driver.Key(VK_TAB).Key(VK_UP);
  driver.Key(VK_TAB).Key(VK_RIGHT).Key(VK_RIGHT);
  driver.Click(HeadlessDriver::Item(kFontButton));
  // The click left the focus on the font button, where Enter would press that button again. From
  // the width field Enter goes to the default button, OK. The note would not do either, since
  // ES_WANTRETURN makes it keep the key.
  driver.Then([] { SetFocus(GetDlgItem(GetActiveWindow(), kWidth)); }).Key(VK_RETURN);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(std::string(dialog.strNote), "ab");
  EXPECT_EQ(dialog.iWidth, 12);
  EXPECT_EQ(dialog.bAuto, 0);
  EXPECT_EQ(dialog.iStyle, 1);
  EXPECT_EQ(dialog.iSlider, 9);
  EXPECT_EQ(dialog.fontClicks, 1);
  EXPECT_TRUE(uao::RecordedMessageBoxes().empty());
}

TEST_F(AfxDialogTest, AFailedCheckTellsTheUserAndKeepsTheDialogOpen) {
  ExchangeDialog dialog(&owner_);
  dialog.iWidth = 25;
  HeadlessDriver driver;
  // The value 25 is shown without complaint, as the range is enforced only on the way back. Enter
  // in the width field presses OK, and the check then refuses it.
  driver.Key(VK_TAB).Key(VK_RETURN).Then([&] {
    ASSERT_EQ(uao::RecordedMessageBoxes().size(), 1u);
    const uao::MessageBoxRecord& box = uao::RecordedMessageBoxes()[0];
    EXPECT_EQ(std::string(box.text), "Please enter an integer between 1 and 20.");
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONEXCLAMATION);
    // The dialog is still there, with the focus back on the field and its text selected.
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kWidth);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    // The selection from 0 to 2 covers both digits of "25".
    EXPECT_EQ(end, 2u);
  });
  // Since the old text is selected, the x replaces it. A text that is no number fails in the
  // exchange itself, before the range check, and so gives a different message.
  driver.Type("x").Key(VK_RETURN).Then([] {
    ASSERT_EQ(uao::RecordedMessageBoxes().size(), 2u);
    EXPECT_EQ(std::string(uao::RecordedMessageBoxes()[1].text), "Please enter an integer.");
  });
  // The x is selected again, so Back empties the field. 20 is the upper limit and is still
  // accepted.
  driver.Key(VK_BACK).Type("20").Key(VK_RETURN);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.iWidth, 20);
}

TEST_F(AfxDialogTest, ATooLongTextIsRefused) {
  ExchangeDialog dialog(&owner_);
  HeadlessDriver driver;
  // The limit holds for typing, so the long text comes from the program.
  driver.Then([] { SetWindowTextA(GetDlgItem(GetActiveWindow(), kNote), "01234567890"); })
      .Then([] { SetFocus(GetDlgItem(GetActiveWindow(), IDOK)); })
      .Key(VK_RETURN)
      .Then([] {
        // Eleven characters against a limit of ten.
        ASSERT_EQ(uao::RecordedMessageBoxes().size(), 1u);
        EXPECT_EQ(std::string(uao::RecordedMessageBoxes()[0].text), "Please enter no more than 10 characters.");
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kNote);
      })
      .Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The exchange stopped at the check, after the text had been taken.
  EXPECT_EQ(std::string(dialog.strNote), "01234567890");
}

TEST_F(AfxDialogTest, AnExhaustedScriptCancels) {
  ExchangeDialog dialog(&owner_);
  HeadlessDriver driver;
  driver.Type("abc");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(dialog.cancelled);
  // Cancelling does not copy the controls back, so the typed text never reaches the field.
  EXPECT_EQ(std::string(dialog.strNote), "");
}

TEST_F(AfxDialogTest, AMissingTemplateCannotRun) {
  CDialog dialog(4321u, &owner_);
  // Nothing is created, so DoModal returns -1, and the owner must not be left disabled.
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_TRUE(owner_.IsWindowEnabled());
}

// A control object that takes its own notifications back, as an edit control subclass does.
class ReflectingEdit : public CEdit {
 public:
  int focusNotes = 0;
  int colourRequests = 0;

 protected:
  void OnSetfocus() { ++focusNotes; }
  // Runs when the edit asks its parent for colours and the parent hands the request back. The
  // brush paints the background, so the null brush leaves it as it is, and the transparent mode
  // keeps the text from filling its cells. A stock brush needs no deletion.
  HBRUSH CtlColor(CDC* pDC, UINT /*nCtlColor*/) {
    ++colourRequests;
    pDC->SetTextColor(RGB(255, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingEdit, CEdit)
ON_WM_CTLCOLOR_REFLECT()
ON_CONTROL_REFLECT(EN_SETFOCUS, OnSetfocus)
END_MESSAGE_MAP()

TEST_F(AfxDialogTest, TheControlWrappersDriveTheirControls) {
  ReflectingEdit edit;
  ASSERT_TRUE(
      edit.Create(WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, CRect(0, 0, 200, 100), &owner_, 100));
  // Create adds WS_CHILD to the styles passed in. The value is 0x40000000 for that, 0x10000000 for
  // WS_VISIBLE, and 0x1000, 0x40 and 0x4 for the three edit styles.
  EXPECT_EQ(edit.GetStyle(), 0x50001044u);
  edit.SetFocus();
  EXPECT_EQ(edit.focusNotes, 1);
  edit.SetWindowText("one\r\ntwo");
  EXPECT_EQ(edit.GetLineCount(), 2);
  // Positions count the line break as two characters, so the second line starts at 3 + 2 = 5.
  // LineLength below takes such a position, not a line number.
  EXPECT_EQ(edit.LineIndex(1), 5);
  EXPECT_EQ(edit.LineLength(5), 3);
  char line[8] = {};
  EXPECT_EQ(edit.GetLine(1, line, sizeof line), 3);
  // The string is built from the returned length because GetLine does not promise a terminator.
  EXPECT_EQ(std::string(line, 3), "two");
  // Positions 1 to 3 select "ne", the end being exclusive, so the replacement turns "one" into
  // "oNE".
  edit.SetSel(1, 3);
  int start = 0;
  int end = 0;
  edit.GetSel(start, end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 3);
  edit.ReplaceSel("NE");
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(std::string(text), "oNE\r\ntwo");
  edit.LimitText(1024);
  EXPECT_EQ(edit.GetLimitText(), 1024u);
  // Painting has to happen now, because it is what makes the edit ask for its colours.
  edit.UpdateWindow();
  EXPECT_GT(edit.colourRequests, 0);

  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 120, 100, 200), &owner_, 101));
  combo.AddString("b");
  combo.AddString("a");
  // Without CBS_SORT the entries keep the order in which they were added, so index 1 is "a".
  EXPECT_EQ(combo.SetCurSel(1), 1);
  CString entry;
  combo.GetLBText(1, entry);
  EXPECT_EQ(std::string(entry), "a");
  // There is no entry 5. The string must come back empty and not keep the "a" from the call
  // before.
  combo.GetLBText(5, entry);
  EXPECT_EQ(std::string(entry), "");

  CSliderCtrl slider;
  ASSERT_TRUE(slider.Create(WS_VISIBLE | TBS_AUTOTICKS, CRect(0, 210, 160, 240), &owner_, 102));
  slider.SetRange(1, 20);
  // A position beyond the range is pulled back to its end.
  slider.SetPos(25);
  EXPECT_EQ(slider.GetPos(), 20);

  CButton check;
  ASSERT_TRUE(check.Create("Check", WS_VISIBLE | BS_AUTOCHECKBOX, CRect(200, 0, 300, 20), &owner_, 103));
  check.SetCheck(BST_CHECKED);
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);
  EXPECT_EQ(check.GetButtonStyle() & BS_TYPEMASK, BS_AUTOCHECKBOX);
  CStatic label;
  EXPECT_TRUE(label.Create("Label", WS_VISIBLE | SS_LEFT, CRect(200, 30, 300, 50), &owner_));
}

}  // namespace
