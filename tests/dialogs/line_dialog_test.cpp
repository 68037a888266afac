/*
 * Runs the line dialog modally under a headless driver and checks its texts, width slider, style
 * list, placement and owner-drawn entries. A test prepares the dialog's public fields, queues
 * steps on the fixture's driver and then calls DoModal, which returns only once a queued step has
 * closed the dialog, so the steps must come first and end with Escape or OK. What is on show is
 * checked inside the steps, and what the dialog stored is checked after DoModal. The drawing tests
 * send the open dialog draw requests aimed at a bitmap of their own and read back its pixels.
 */
#include "dialogs/line_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/afx/dc.h"
#include "platform/gdi/gdi.h"
#include "resources/dialog_ids.h"
#include "tests/dialogs/dialog_test_support.h"

namespace {

using uao::display::HeadlessDriver;
using uao::resources::kLineStyleGroup;
using uao::resources::kLineStyleList;
using uao::resources::kLineThickerLabel;
using uao::resources::kLineThinnerLabel;
using uao::resources::kLineWidthGroup;
using uao::resources::kLineWidthSlider;

// Adds an optional main window to the shared fixture; a test that doesn't call MakeMainWindow runs
// its dialog without an owner.
class LineDialogTest : public uao::dialogs::test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "UaoLineDialogTestOwner";
    // The result is not checked: when an earlier test in the same process has registered the name,
    // registering it again fails and the first class goes on serving.
    RegisterClassA(&wc);
  }
  void TearDown() override {
    // The application must let go of the window before it is destroyed. The base class comes last,
    // so that its loop also removes messages left by the destruction.
    app.m_pMainWnd = nullptr;
    if (main_.GetSafeHwnd() != nullptr) main_.DestroyWindow();
    DialogTest::TearDown();
  }
  // The main window, which owns dialogs made without a parent.
  void MakeMainWindow(int x, int y, int width, int height) {
    // The caption gives the window a frame, so its client area starts below its top edge and the
    // two can't be confused when the centring is checked.
    main_.CreateEx(0, "UaoLineDialogTestOwner", "main", WS_POPUP | WS_CAPTION | WS_VISIBLE, x, y, width, height,
                   nullptr, nullptr);
    app.m_pMainWnd = &main_;
  }
  static int SliderPos() { return Send(kLineWidthSlider, TBM_GETPOS); }
  CWnd main_;
};

TEST_F(LineDialogTest, OpensWithTheStringFileTextsTheWidthAndTheStyle) {
  CDialogLine dialog;
  EXPECT_EQ(dialog.iLineWidth, 1);
  EXPECT_EQ(dialog.iLineStyle, 0);
  // A COLORREF is laid out as 0x00bbggrr, so this default is pure red.
  EXPECT_EQ(dialog.crLineColor, 0x000000FFu);
  dialog.iLineWidth = 6;
  dialog.iLineStyle = 2;
  // Queued before DoModal because that call blocks; the checks run while the dialog is open.
  driver.Then([] {
    EXPECT_EQ(TextOf(Dialog()), "Line Property");
    EXPECT_EQ(ItemText(kLineWidthGroup), "Width");
    EXPECT_EQ(ItemText(kLineThinnerLabel), "Thinner");
    EXPECT_EQ(ItemText(kLineThickerLabel), "Thicker");
    EXPECT_EQ(ItemText(kLineStyleGroup), "Style");
    EXPECT_EQ(ItemText(IDOK), "OK");
    EXPECT_EQ(ItemText(IDCANCEL), "Cancel");
    EXPECT_EQ(Send(kLineWidthSlider, TBM_GETRANGEMIN), 1);
    EXPECT_EQ(Send(kLineWidthSlider, TBM_GETRANGEMAX), 20);
    EXPECT_EQ(SliderPos(), 6);
    // The four entries in the template's order, sorted or not.
    EXPECT_EQ(Send(kLineStyleList, CB_GETCOUNT), 4);
    EXPECT_EQ(Send(kLineStyleList, CB_GETCURSEL), 2);
    EXPECT_TRUE(Visible(kLineStyleList));
    EXPECT_TRUE(Enabled(kLineStyleList));
  });
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(LineDialogTest, AMissingKeyShowsWhatTheStringFileAnswers) {
  // Must come before the dialog opens and reads its texts. The variable it sets outlives this test
  // and is removed by the next SetUp.
  UseEmptyStringFile();
  CDialogLine dialog;
  driver.Then([] {
    EXPECT_EQ(TextOf(Dialog()), "IDS_LINETITLE");
    EXPECT_EQ(ItemText(kLineThinnerLabel), "IDC_TINNER");
  });
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// A width outside the slider's range shows at its end and stays until the slider moves.
struct WidthCase {
  // Becomes the suffix of the test's name, so it may hold only letters and digits and must be
  // unique in the list.
  const char* name;
  int width;
  // The slider position on opening: the width brought into 1 to 20.
  int shown;
  UINT key;  // 0: the slider is not moved.
  // The width expected in the dialog's field after OK.
  int result;
};

class LineWidthTest : public LineDialogTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(LineWidthTest, TheSliderShowsAndSetsTheWidth) {
  const WidthCase& c = GetParam();
  CDialogLine dialog;
  dialog.iLineWidth = c.width;
  // Capturing by reference is sound here, since DoModal runs the step before this function's
  // locals go away. The focus is set so that the key queued next reaches the slider.
  driver.Then([&] {
    EXPECT_EQ(SliderPos(), c.shown);
    SetFocus(Item(kLineWidthSlider));
  });
  if (c.key != 0) driver.Key(c.key);
  driver.Click(HeadlessDriver::Item(IDOK));
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.iLineWidth, c.result);
}

// A moved slider counts from the position shown, not from the stored width: 25 shows as 20, and
// one step left gives 19, not 24. Unmoved, 25 and 0 come back from OK as they went in.
INSTANTIATE_TEST_SUITE_P(Widths, LineWidthTest,
                         ::testing::Values(WidthCase{"SixMovedToSeven", 6, 6, VK_RIGHT, 7},
                                           WidthCase{"TwentyFiveKept", 25, 20, 0, 25},
                                           WidthCase{"TwentyFiveMovedDown", 25, 20, VK_LEFT, 19},
                                           WidthCase{"ZeroKept", 0, 1, 0, 0},
                                           WidthCase{"ZeroMovedToTheEnd", 0, 1, VK_END, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineDialogTest, ChoosingAnEntrySetsTheStyle) {
  CDialogLine dialog;
  dialog.iLineStyle = 1;
  // Each Down moves the selection by one entry, from 1 to 2 to 3, which is the last.
  driver.Then([] { SetFocus(Item(kLineStyleList)); }).Key(VK_DOWN).Key(VK_DOWN);
  driver.Then([] { EXPECT_EQ(Send(kLineStyleList, CB_GETCURSEL), 3); });
  driver.Click(HeadlessDriver::Item(IDOK));
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.iLineStyle, 3);
}

// Without a style the dialog loses the list and its group, and is centred, shorter by the
// group's client height, on the owner's client area in screen coordinates.
TEST_F(LineDialogTest, WithoutAStyleTheDialogIsShorterAndCentredOnItsOwner) {
  MakeMainWindow(100, 50, 640, 480);
  CRect ownerArea;
  main_.GetClientRect(&ownerArea);
  main_.ClientToScreen(&ownerArea);
  // With an origin of 0, client and screen coordinates would agree, and a dialog that forgot to
  // convert them would still pass.
  ASSERT_NE(ownerArea.left, 0) << "the owner's client area must not start at the screen's origin";
  CDialogLine dialog;
  dialog.iLineStyle = -1;
  driver.Then([&] {
    EXPECT_FALSE(Visible(kLineStyleList));
    EXPECT_FALSE(Enabled(kLineStyleList));
    EXPECT_FALSE(Visible(kLineStyleGroup));
    // Both rectangles are in dialog units; MapDialogRect turns them into pixels by the dialog's
    // own font, so the checks don't depend on the font's size.
    CRect full(0, 0, 207, 107);
    MapDialogRect(Dialog(), &full);
    CRect group(0, 0, 126, 35);
    MapDialogRect(Dialog(), &group);
    CRect window;
    GetWindowRect(Dialog(), &window);
    CRect client;
    GetClientRect(Dialog(), &client);
    // The frame around the client area stays; the client area loses the group's height.
    EXPECT_EQ(client.Height(), full.Height() - group.Height());
    // Taken from the open window, since the frame is the same before and after the shortening.
    const int frameHeight = window.Height() - client.Height();
    EXPECT_EQ(window.left, ownerArea.left + (ownerArea.Width() - window.Width()) / 2);
    // The top is reckoned from the full height, before the group is taken off. With a group 60
    // pixels high, the shortened window therefore starts 30 pixels above the place that would
    // centre it exactly.
    EXPECT_EQ(window.top, ownerArea.top + (ownerArea.Height() - (full.Height() + frameHeight)) / 2);
  });
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(LineDialogTest, WithoutAStyleOrAnOwnerTheDialogIsCentredOnTheScreen) {
  CDialogLine dialog;
  dialog.iLineStyle = -1;
  driver.Then([&] {
    // A client device context on a null window covers the whole screen, which gives the size to
    // centre on.
    CClientDC screen(nullptr);
    const int width = screen.GetDeviceCaps(HORZRES);
    const int height = screen.GetDeviceCaps(VERTRES);
    CRect group(0, 0, 126, 35);
    MapDialogRect(Dialog(), &group);
    CRect window;
    GetWindowRect(Dialog(), &window);
    EXPECT_EQ(window.left, (width - window.Width()) / 2);
    // Adding the group's height back gives the full height, from which the top is reckoned here as
    // well.
    EXPECT_EQ(window.top, (height - (window.Height() + group.Height())) / 2);
  });
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// The list's items drawn into a bitmap of our own, 100 x 20 pixels: the sample runs from
// x 10 to 90 at y = (20 - 3) / 2 = 8, with heads of length 4 (the 3-pixel pen's): at the end
// the triangle (90, 8), (86, 4), (86, 12), at the start (10, 8), (14, 4), (14, 12).
class LineItemDrawing {
 public:
  // Sets up a white 24-bit bitmap in a memory context. White differs from the line and frame
  // colours under test, so a pixel that was not drawn can be told from one that was.
  LineItemDrawing() {
    dc_.CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The bitmap selected before is kept because the destructor has to put it back.
    old_ = SelectObject(dc_.GetSafeHdc(), bitmap_);
    dc_.FillSolidRect(0, 0, kWidth, kHeight, kBackground);
    dc_.SetBkColor(kBackground);
  }
  ~LineItemDrawing() {
    // A bitmap can't be deleted while it is selected into a context, so the old one goes back
    // first. The context itself is a member and goes after this body.
    SelectObject(dc_.GetSafeHdc(), old_);
    DeleteObject(bitmap_);
  }
  // A copy would delete the same bitmap a second time.
  LineItemDrawing(const LineItemDrawing&) = delete;
  LineItemDrawing& operator=(const LineItemDrawing&) = delete;

  // Plays the part of the list box, which asks its parent to draw an item. SendMessage returns
  // only after the dialog has handled the request, so the structure may live on the stack and the
  // pixels can be read at once.
  void Draw(HWND dialog, UINT item, UINT action, UINT state) {
    DRAWITEMSTRUCT draw{
        ODT_COMBOBOX,     static_cast<UINT>(kLineStyleList), item, action, state, GetDlgItem(dialog, kLineStyleList),
        dc_.GetSafeHdc(), RECT{0, 0, kWidth, kHeight},       0};
    SendMessageA(dialog, WM_DRAWITEM, kLineStyleList, reinterpret_cast<LPARAM>(&draw));
  }
  COLORREF At(int x, int y) { return dc_.GetPixel(x, y); }

  static constexpr int kWidth = 100;
  static constexpr int kHeight = 20;
  static constexpr COLORREF kBackground = RGB(255, 255, 255);

 private:
  CDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(LineDialogTest, EveryEntryIsASampleLineWithItsHeads) {
  // Static, so that the lambda below can use it without a capture.
  static constexpr COLORREF kBlue = RGB(0, 0, 255);
  CDialogLine dialog;
  dialog.crLineColor = kBlue;
  driver.Then([] {
    for (UINT style = 0; style < 4; ++style) {
      // A new bitmap for each style, or the heads of an earlier style would still be there.
      LineItemDrawing item;
      item.Draw(Dialog(), style, ODA_DRAWENTIRE, 0);
      SCOPED_TRACE("style " + std::to_string(style));
      EXPECT_EQ(item.At(50, 8), kBlue);
      // The 3-pixel pen covers rows 7 to 9, so row 5 must stay white; x 5 and 95 lie beyond the
      // ends of the line at 10 and 90.
      EXPECT_EQ(item.At(50, 8 - 3), LineItemDrawing::kBackground);
      EXPECT_EQ(item.At(5, 8), LineItemDrawing::kBackground);
      EXPECT_EQ(item.At(95, 8), LineItemDrawing::kBackground);
      const bool endHead = style == 1 || style == 3;
      const bool startHead = style == 2 || style == 3;
      // Comparing against a flag also proves that a head is absent: style 0 has none, 1 the end
      // head, 2 the start head and 3 both.
      EXPECT_EQ(item.At(86, 4) == kBlue, endHead);
      EXPECT_EQ(item.At(86, 12) == kBlue, endHead);
      EXPECT_EQ(item.At(14, 4) == kBlue, startHead);
      EXPECT_EQ(item.At(14, 12) == kBlue, startHead);
    }
  });
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(LineDialogTest, TheSelectedEntryIsFramedInGreyAndTheFrameGoesWithTheSelection) {
  static constexpr COLORREF kGrey = RGB(128, 128, 128);
  CDialogLine dialog;
  driver.Then([&] {
    LineItemDrawing item;
    item.Draw(Dialog(), 1, ODA_DRAWENTIRE, ODS_SELECTED);
    // The item's rectangle excludes its right and bottom edges, so 99 and 19 are the last column
    // and row.
    for (POINT p : {POINT{0, 0}, POINT{99, 0}, POINT{0, 19}, POINT{99, 19}, POINT{50, 0}}) {
      EXPECT_EQ(item.At(p.x, p.y), kGrey) << p.x << "," << p.y;
    }
    // One pixel further in is still white: the frame is one pixel wide and the selection does not
    // fill the item.
    EXPECT_EQ(item.At(1, 1), LineItemDrawing::kBackground);
    // A selection change away from the entry frames it in the background colour.
    item.Draw(Dialog(), 1, ODA_SELECT, 0);
    EXPECT_EQ(item.At(0, 0), LineItemDrawing::kBackground);
    EXPECT_EQ(item.At(99, 19), LineItemDrawing::kBackground);
    // Only a full draw draws the sample.
    EXPECT_EQ(item.At(50, 8), dialog.crLineColor);
    // On a bitmap that never had a full draw, a selection change leaves the frame alone, without a
    // sample line.
    LineItemDrawing reselected;
    reselected.Draw(Dialog(), 2, ODA_SELECT, ODS_SELECTED);
    EXPECT_EQ(reselected.At(0, 0), kGrey);
    EXPECT_EQ(reselected.At(50, 8), LineItemDrawing::kBackground);
  });
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
