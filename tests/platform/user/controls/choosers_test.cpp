/*
 * Runs the font and colour dialogs modally against a scripted headless driver, then checks what
 * they showed and what they hand back. A test queues its keys, clicks and callbacks first, because
 * DoModal does not return until the dialog has closed. Callbacks inspect the controls while the
 * dialog is up, and the checks after DoModal read the chosen font or colour from the dialog
 * object. The shared fixture empties the thread's message queue after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/afx/color_dialog.h"
#include "platform/afx/font_dialog.h"
#include "platform/display/headless.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

namespace {

using uao::display::HeadlessDriver;

constexpr int kFace = 1136;
constexpr int kStyle = 1137;
constexpr int kSize = 1138;
constexpr int kColour = 1139;
constexpr int kUnderline = 1041;
constexpr int kRed = 706;
constexpr int kGreen = 707;
constexpr int kBlue = 708;
constexpr int kPreview = 709;
constexpr int kAddCustom = 712;
constexpr int kBasicFirst = 720;

// Looks in whichever window is active, so it finds the dialog's controls only from a callback that
// runs while the dialog is open.
HWND Item(int id) { return GetDlgItem(GetActiveWindow(), id); }

std::string Text(int id) {
  char text[64] = {};
  GetWindowTextA(Item(id), text, sizeof text);
  return text;
}

// The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a name that is
// too long is cut and still ends in a null.
LOGFONTA Face(const char* face, LONG height) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// Rounded half away from zero, for non-negative values.
LONG Scale(LONG value, LONG num, LONG den) { return (2 * value * num + den) / (2 * den); }

class ChooserTest : public ::testing::Test {
 protected:
  // The queue belongs to the thread and outlives the fixture. Leftover messages are removed
  // without being dispatched, so they cannot reach the next test's dialog.
  void TearDown() override {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
};

TEST_F(ChooserTest, TheFontDialogShowsTheDescriptionItWasGiven) {
  // A positive height is the cell: the size shown leaves out the internal leading.
  LOGFONTA lf = Face("Arial", 16);
  HFONT font = CreateFontIndirectA(&lf);
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  // The old font goes back first, since a font must not be deleted while a device context has it
  // selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
  // For example, a cell of 16 with a leading of 2 at 96 DPI gives (2 * 14 * 72 + 96) / 192 = 11
  // points.
  const LONG points = Scale(tm.tmHeight - tm.tmInternalLeading, 72, uao::gdi::ScreenDpi());

  CFontDialog dialog(&lf, CF_SCREENFONTS | CF_EFFECTS);
  dialog.m_cf.rgbColors = RGB(255, 0, 0);
  HeadlessDriver driver;
  driver.Then([&] {
    EXPECT_EQ(Text(kFace), "Arial");
    EXPECT_EQ(Text(kStyle), "Regular");
    EXPECT_EQ(Text(kSize), std::to_string(points));
    EXPECT_EQ(Text(kColour), "Red");
    EXPECT_TRUE(IsWindowVisible(Item(kUnderline)));
  });
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Cancel changes nothing.
  EXPECT_EQ(lf.lfHeight, 16);
  EXPECT_EQ(dialog.GetColor(), RGB(255, 0, 0));
  // The test never passes this flag; the dialog class adds it for the description it was given.
  EXPECT_NE(dialog.m_cf.Flags & CF_INITTOLOGFONTSTRUCT, 0u);
}

TEST_F(ChooserTest, OkGivesTheChosenFontWithANegativeCharacterHeight) {
  LOGFONTA lf = Face("Arial", -16);
  CFontDialog dialog(&lf, CF_SCREENFONTS | CF_EFFECTS);
  dialog.m_cf.rgbColors = RGB(0, 0, 255);
  HeadlessDriver driver;
  driver.Then([] {
    // A start index of -1 searches from the top of the list. Selecting by message sends the dialog
    // no notification, so the Down key that follows makes the real choice, one entry further at
    // 16.
    SendMessageA(Item(kSize), CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("14"));
    SetFocus(Item(kSize));
  });
  driver.Key(VK_DOWN);
  driver.Then([] { SetFocus(Item(kStyle)); }).Key(VK_END);
  driver.Click(HeadlessDriver::Item(kUnderline));
  driver.Then([] { SetFocus(Item(kFace)); }).Key(VK_RETURN);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  LOGFONTA chosen{};
  dialog.GetCurrentFont(&chosen);
  EXPECT_EQ(chosen.lfHeight, -Scale(16, uao::gdi::ScreenDpi(), 72));
  EXPECT_EQ(chosen.lfWeight, FW_BOLD);
  EXPECT_EQ(chosen.lfItalic, 1);
  EXPECT_EQ(chosen.lfUnderline, 1);
  EXPECT_EQ(std::string(chosen.lfFaceName), "Arial");
  // The size is in tenths of a point, so 16 points read as 160.
  EXPECT_EQ(dialog.GetSize(), 160);
  EXPECT_EQ(dialog.GetColor(), RGB(0, 0, 255));
  EXPECT_EQ(std::string(dialog.GetStyleName()), "Bold Italic");
  EXPECT_TRUE(dialog.IsBold());
  // The description given is where the result goes.
  EXPECT_EQ(lf.lfHeight, chosen.lfHeight);
}

TEST_F(ChooserTest, WithoutEffectsThereAreNoEffects) {
  LOGFONTA lf = Face("Courier New", -13);
  lf.lfUnderline = 1;
  CFontDialog dialog(&lf, CF_SCREENFONTS);
  HeadlessDriver driver;
  driver.Then([] { EXPECT_FALSE(IsWindowVisible(Item(kUnderline))); }).Key(VK_RETURN);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // With the effects hidden, the underline passed in comes through OK unchanged.
  EXPECT_EQ(dialog.m_lf.lfUnderline, 1);
  EXPECT_EQ(std::string(dialog.GetFaceName()), "Courier New");
}

TEST_F(ChooserTest, TheFaceListHoldsInstalledFamiliesAndTheWindowsFacesForThem) {
  const std::vector<CString> faces = uao::afx::ChooserFaces();
  auto has = [&](const char* face) {
    return std::any_of(faces.begin(), faces.end(), [&](const CString& f) { return std::string(f) == face; });
  };
  EXPECT_TRUE(has("Arial"));
  EXPECT_TRUE(has("Times New Roman"));
  EXPECT_TRUE(has("Liberation Sans"));
  // Comparing as std::string orders by byte value, so capitals sort before small letters.
  EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end(),
                             [](const CString& a, const CString& b) { return std::string(a) < std::string(b); }));
}

TEST_F(ChooserTest, TheColourDialogTakesASwatchOrTypedComponents) {
  CColorDialog dialog(RGB(10, 20, 30));
  HeadlessDriver driver;
  driver.Then([] {
    EXPECT_EQ(Text(kRed), "10");
    EXPECT_EQ(Text(kGreen), "20");
    EXPECT_EQ(Text(kBlue), "30");
  });
  // The ninth basic colour is red.
  driver.Click(HeadlessDriver::Item(kBasicFirst + 8)).Then([] {
    EXPECT_EQ(Text(kRed), "255");
    EXPECT_EQ(Text(kGreen), "0");
    // The pixel is read from what has been painted, so the pending paint is carried out first.
    UpdateWindow(GetActiveWindow());
    RECT r{};
    GetClientRect(Item(kPreview), &r);
    EXPECT_EQ(HeadlessDriver::PixelAt(Item(kPreview), r.right / 2, r.bottom / 2), RGB(255, 0, 0));
  });
  driver.Then([] {
    SetFocus(Item(kGreen));
    // Selecting the whole text makes the typed 128 replace the 0 instead of joining it.
    SendMessageA(Item(kGreen), EM_SETSEL, 0, -1);
  });
  driver.Type("128").Key(VK_RETURN);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetColor(), RGB(255, 128, 0));
  EXPECT_EQ(CColorDialog::BasicColors()[8], RGB(255, 0, 0));
}

TEST_F(ChooserTest, CustomColoursAreKeptAndCancelChangesNothing) {
  CColorDialog dialog(RGB(1, 2, 3));
  HeadlessDriver driver;
  driver.Click(HeadlessDriver::Item(kBasicFirst + 12)).Click(HeadlessDriver::Item(kAddCustom)).Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetColor(), RGB(1, 2, 3));
  // The saved colours are static and outlive the dialog, so the added one stays in the first slot
  // after Cancel.
  EXPECT_EQ(CColorDialog::GetSavedCustomColors()[0], CColorDialog::BasicColors()[12]);
  EXPECT_EQ(dialog.m_cc.lpCustColors, CColorDialog::GetSavedCustomColors());
}

}  // namespace
