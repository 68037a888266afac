/*
 * Drives in-place editing of a text annotation from start to end. A test sets up the annotation,
 * opens an edit control over it with ToEdit on a device context of the view, types through the
 * headless driver and ends the edit by RemoveTracker, RemoveEdit or assignment. The fixture's
 * view, font and annotation are shared by its helpers, and the view's zoom and the mouse position
 * must be set before Edit, because they are read while the control opens. Typed text lives in the
 * control until the edit ends or the annotation is stored, so the checks look at the control and
 * the annotation separately.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "annotations/text.h"
#include "editor/in_place_edit.h"
#include "platform/afx/archive.h"
#include "platform/afx/dc.h"
#include "platform/afx/file.h"
#include "tests/annotations/page_dc.h"
#include "tests/editor/page_view.h"

namespace {

using uao::display::HeadlessDriver;
using uao::editor::testing::CodePageScope;
using uao::editor::testing::CPageView;
using uao::editor::testing::Extent;
using uao::editor::testing::MonoFont;
using uao::editor::testing::PagePixel;
using uao::editor::testing::RunMessages;

constexpr COLORREF kInk = RGB(200, 0, 0);

class TextEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view_.Make(400, 300));
    view_.limit = RECT{0, 0, 400, 300};
    // The page starts at (5, 5) of the view.
    view_.origin = CPoint(5, 5);
    font_ = MonoFont(-12);
    text_ = std::make_unique<CUAOText>(&font_, kInk);
    // An empty rectangle, so its growth after an edit comes from the fitted text alone.
    text_->rcPos = {10, 20, 10, 20};
    // The mouse is away from the page unless a test puts it there.
    SetCursorPos(399, 299);
  }

  void TearDown() override {
    // The annotation goes first: a control still open is a child of the view's window, so it is
    // released while its parent still exists.
    text_.reset();
    view_.DestroyWindow();
  }

  // The host calls ToEdit with a device context of its view that it prepared itself.
  void Edit() {
    CClientDC dc(&view_);
    // SendMessage returns after the view has handled the message, so dc is prepared before ToEdit
    // reads it, and passing the address of a local is fine.
    view_.SendMessage(0x1F59, 0, reinterpret_cast<LPARAM>(&dc));
    text_->ToEdit(&dc);
  }

  // Takes UTF-8, with \r for Return and \b for Backspace. The messages are run before it returns,
  // so the control has already handled the keys when the next line looks at it.
  static void Type(std::string_view utf8) {
    HeadlessDriver driver;
    driver.Type(utf8);
    RunMessages();
  }

  // For a child window the placement is in the parent's client coordinates, so the result already
  // includes the page's origin and zoom.
  CRect EditPlacement() const {
    WINDOWPLACEMENT placement{};
    text_->pEdit->GetWindowPlacement(&placement);
    return CRect(placement.rcNormalPosition);
  }

  // A negative height asks for a character height and a positive one for a cell height; the sign
  // must survive the scaling to the zoom.
  int EditFontHeight() const {
    LOGFONTA lf{};
    text_->pEdit->pEditFont->GetLogFont(&lf);
    return lf.lfHeight;
  }

  // Walks the view's direct children, so 0 means that no edit control was left behind.
  int ChildWindows() const {
    int count = 0;
    for (CWnd* child = view_.GetTopWindow(); child != nullptr; child = child->GetNextWindow()) ++count;
    return count;
  }

  CPageView view_;
  LOGFONTA font_{};
  std::unique_ptr<CUAOText> text_;
};

TEST_F(TextEditTest, TheControlLiesAtTheTextInScreenPixelsWithItsFontAndColour) {
  view_.zoom = 2;
  text_->strText = "ab";
  Edit();
  ASSERT_EQ(text_->HasEdit(), 1);
  ASSERT_NE(text_->pEdit, nullptr);
  EXPECT_EQ(text_->pEdit->GetParent(), &view_);
  EXPECT_EQ(text_->pEdit->GetDlgCtrlID(), 100);
  EXPECT_EQ(text_->pEdit->GetStyle(), 0x50001044u);
  EXPECT_EQ(text_->pEdit->crEditText, kInk);
  EXPECT_EQ(EditFontHeight(), -24);
  EXPECT_EQ(CRect(text_->pEdit->rcGrowLimit), CRect(0, 0, 400, 300));
  // (10, 20) of the page at twice the size from (5, 5), sized to the text in the doubled font.
  const CSize cell = Extent(MonoFont(-24), "A");
  // Left is 5 + 2 * 10 = 25 and top 5 + 2 * 20 = 45. The two letters get a width of four cells and
  // the height of one line.
  EXPECT_EQ(EditPlacement(), CRect(25, 45, 25 + 4 * cell.cx, 45 + cell.cy));
  EXPECT_EQ(text_->GetText(), "ab");
  EXPECT_EQ(CWnd::GetFocus(), text_->pEdit);

  // The annotation draws nothing while it is edited.
  uao::annotations::testing::PageDC page(60, 60);
  text_->Draw(&page.dc, nullptr);
  EXPECT_EQ(page.dc.GetPixel(11, 21), RGB(255, 255, 255));
  EXPECT_EQ(page.dc.GetPixel(12, 25), RGB(255, 255, 255));
}

TEST_F(TextEditTest, TypedTextIsTakenBackTrimmedAndTheRectangleFitted) {
  Edit();
  Type("Hi\rthere  \r");
  EXPECT_EQ(text_->GetText(), "") << "the text is taken back only when editing ends";
  // Passing the view gives the annotation a window whose device context can measure the text. The
  // Return between the words stays as \r\n, while the trailing blanks and the last Return go.
  text_->RemoveTracker(&view_);
  EXPECT_EQ(text_->pEdit, nullptr);
  EXPECT_EQ(ChildWindows(), 0);
  EXPECT_EQ(text_->GetText(), "Hi\r\nthere");
  EXPECT_EQ(text_->IsEmpty(), 0);
  const CSize size = Extent(font_, "Hi\r\nthere");
  EXPECT_EQ(CRect(text_->rcPos), CRect(10, 20, 10 + size.cx, 20 + size.cy));
}

TEST_F(TextEditTest, TextLeftBlankEndsEmptyAtItsCorner) {
  // Starts with a real area, so that the collapse to the top left corner shows.
  text_->rcPos = {10, 20, 50, 40};
  Edit();
  Type("  \r");
  text_->RemoveTracker(&view_);
  EXPECT_EQ(text_->GetText(), "");
  EXPECT_EQ(text_->IsEmpty(), 1);
  EXPECT_EQ(CRect(text_->rcPos), CRect(10, 20, 10, 20));
}

TEST_F(TextEditTest, JapaneseIsTypedLeftReenteredAndEditedAgain) {
  // Must live through both edits: typed UTF-8 becomes code page 932, where each of these letters
  // takes two bytes. Backspace has to remove both bytes, or half a character would stay in the
  // text.
  const CodePageScope cp(932);
  Edit();
  // Hiragana A, I, backspace, U.
  Type("\xe3\x81\x82\xe3\x81\x84\b\xe3\x81\x86");
  text_->RemoveTracker(&view_);
  EXPECT_EQ(text_->GetText(), "\x82\xa0\x82\xa4");

  Edit();
  ASSERT_NE(text_->pEdit, nullptr);
  CString shown;
  text_->pEdit->GetWindowText(shown);
  EXPECT_EQ(shown, "\x82\xa0\x82\xa4");
  // Positions count bytes, so 4 is the end of the two letters. The keys then add a line break and
  // x, as the y is taken out again.
  text_->pEdit->SetSel(4, 4);
  Type("\rxy\b");
  text_->RemoveTracker(&view_);
  EXPECT_EQ(text_->GetText(), "\x82\xa0\x82\xa4\r\nx");
  const CSize size = Extent(font_, "\x82\xa0\x82\xa4\r\nx");
  EXPECT_EQ(CRect(text_->rcPos), CRect(10, 20, 10 + size.cx, 20 + size.cy));
}

TEST_F(TextEditTest, TheCaretGoesUnderTheMouseWhenTheMouseIsOverTheControl) {
  text_->strText = "abcd";
  const CSize cell = Extent(font_, "A");
  // The page's (10, 20) is the view's (15, 25); the mouse is over the third letter's left half.
  SetCursorPos(15 + 2 * cell.cx + 1, 25 + cell.cy / 2);
  Edit();
  int start = -1;
  int end = -1;
  text_->pEdit->GetSel(start, end);
  // The mouse is one pixel into the third cell, which is nearer to the gap before that letter than
  // to the one after it: position 2.
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 2);
  text_->RemoveTracker(&view_);

  // Away from the control the caret stays where setting the text left it.
  SetCursorPos(300, 200);
  Edit();
  text_->pEdit->GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
}

TEST_F(TextEditTest, PaintsOnlyTheTextInTheAnnotationsColourOverThePage) {
  Edit();
  Type("Ok\rgo");
  view_.SetFocus();  // no caret in the picture
  // Paints now, so the pixels read next show the typed text.
  view_.UpdateWindow();
  const auto pixels = HeadlessDriver::Pixels(view_.m_hWnd);
  const CSize size = Extent(font_, "Ok\r\ngo");
  // The text's corner is the view's origin plus the page position: 5 + 10 = 15 and 5 + 20 = 25.
  const CRect ink(15, 25, 15 + size.cx, 25 + size.cy);
  int inked = 0;
  for (int y = 0; y < pixels->Height(); ++y) {
    for (int x = 0; x < pixels->Width(); ++x) {
      const COLORREF c = pixels->PixelToColor(pixels->GetPixel(x, y));
      // Pixels that still show the page's own pattern are passed over. A background filled in by
      // the control would differ from the pattern and fail the checks below.
      if (c == PagePixel(x, y)) continue;
      ++inked;
      ASSERT_TRUE(ink.PtInRect(CPoint(x, y))) << x << "," << y;
      ASSERT_EQ(c, kInk) << x << "," << y;
    }
  }
  // Without a lower bound, a picture with no text at all would pass the loop.
  EXPECT_GT(inked, 10);
}

TEST_F(TextEditTest, StoringWhileEditingWritesTheTextOnTheScreen) {
  text_->strText = "old";
  Edit();
  // The caret opens at the start, so it is moved behind "old" for the typing to append.
  text_->pEdit->SetSel(3, 3);
  Type(" new ");
  CMemFile file;
  {
    // The inner scope closes the archive, which flushes its buffer into the file before the file
    // is rewound and read.
    CArchive ar(&file, CArchive::store);
    text_->Serialize(ar);
  }
  EXPECT_EQ(text_->GetText(), "old new ") << "stored untrimmed";
  EXPECT_EQ(text_->HasEdit(), 1);
  file.SeekToBegin();
  CUAOText loaded;
  {
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
  }
  EXPECT_EQ(loaded.GetText(), "old new ");
}

// Unlike RemoveTracker, both ways drop what was typed: neither "!" nor "?" reaches the
// annotation's text.
TEST_F(TextEditTest, AssignmentAndRemoveEditDeleteTheControlWithoutTakingTheText) {
  text_->strText = "kept";
  Edit();
  Type("!");
  CUAOText other;
  other.strText = "other";
  *text_ = other;
  EXPECT_EQ(text_->pEdit, nullptr);
  EXPECT_EQ(ChildWindows(), 0);
  EXPECT_EQ(text_->GetText(), "other");

  Edit();
  Type("?");
  text_->RemoveEdit();
  EXPECT_EQ(text_->pEdit, nullptr);
  EXPECT_EQ(ChildWindows(), 0);
  EXPECT_EQ(text_->GetText(), "other");
}

// Faults mended in what the interface describes: each keeps the user's text and the page
// free of stray controls.

TEST_F(TextEditTest, ADeviceContextWithoutWindowOrAFailedCreationChangesNothing) {
  text_->strText = "text";
  text_->rcPos = {10, 20, 50, 40};
  // A memory device context belongs to no window, so there is no parent for a control.
  uao::annotations::testing::PageDC memory(50, 50);
  text_->ToEdit(&memory.dc);
  EXPECT_EQ(text_->pEdit, nullptr);

  view_.destroyOnLimit = true;
  CClientDC dc(&view_);
  text_->ToEdit(&dc);
  EXPECT_EQ(text_->pEdit, nullptr);
  EXPECT_EQ(text_->GetText(), "text");
  EXPECT_EQ(text_->IsEmpty(), 0);
  // Neither failure may fit or collapse the rectangle, which would move the annotation although no
  // edit took place.
  EXPECT_EQ(CRect(text_->rcPos), CRect(10, 20, 50, 40));
}

TEST_F(TextEditTest, EndingWithoutAWindowKeepsTheTypedTextAndTheRectangle) {
  text_->rcPos = {10, 20, 50, 40};
  Edit();
  Type("typed \r");
  text_->RemoveTracker(nullptr);
  EXPECT_EQ(text_->pEdit, nullptr);
  EXPECT_EQ(ChildWindows(), 0);
  EXPECT_EQ(text_->GetText(), "typed");
  EXPECT_EQ(text_->IsEmpty(), 0);
  EXPECT_EQ(CRect(text_->rcPos), CRect(10, 20, 50, 40)) << "no device context to fit it on";
}

TEST_F(TextEditTest, ASecondEditEndsTheFirst) {
  Edit();
  Type("one ");
  // Kept now, because the second edit replaces pEdit.
  const HWND first = text_->pEdit->m_hWnd;
  Edit();
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(ChildWindows(), 1);
  // The first edit ends as usual, with its text trimmed, and the second control opens on that
  // result.
  EXPECT_EQ(text_->GetText(), "one");
  CString shown;
  text_->pEdit->GetWindowText(shown);
  EXPECT_EQ(shown, "one");
}

TEST_F(TextEditTest, ANewFontWhileEditingReachesTheControlInScreenPixels) {
  view_.zoom = 2;
  Edit();
  LOGFONTA larger = MonoFont(-10);
  text_->SetFont(&larger);
  // The annotation keeps the height in page units while the control gets it times the zoom: -10
  // becomes -20, and 15 below becomes 30.
  EXPECT_EQ(text_->lfFont.lfHeight, -10);
  EXPECT_EQ(EditFontHeight(), -20);

  tagWLOGFONT wide{};
  wide.lfHeight = 15;
  wide.lfWeight = FW_BOLD;
  std::snprintf(wide.lfFaceName, sizeof wide.lfFaceName, "%s", "Courier New");
  text_->SetFont(&wide);
  EXPECT_EQ(text_->lfFont.lfHeight, 15);
  EXPECT_EQ(EditFontHeight(), 30);
}

}  // namespace
