#include "editor/in_place_edit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/user/beep.h"
#include "tests/editor/page_view.h"

namespace {

using uao::display::HeadlessDriver;
using uao::editor::testing::CodePageScope;
using uao::editor::testing::CPageView;
using uao::editor::testing::Extent;
using uao::editor::testing::MonoFont;
using uao::editor::testing::PagePixel;

constexpr COLORREF kInk = RGB(0, 0, 255);
constexpr DWORD kStyles = 0x50001044;
// Where the control starts in the view, before it is sized to its text.
const CPoint kAt{20, 30};

class InPlaceEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view_.Make(400, 300));
    font_ = MonoFont();
    cell_ = Extent(font_, "A");
  }

  void TearDown() override {
    edit_.reset();
    view_.DestroyWindow();
    SetKeyboardState(std::vector<BYTE>(256, 0).data());
  }

  CMyEdit& Open(CRect limit, const char* text = "") {
    edit_ = std::make_unique<CMyEdit>(&font_, kInk);
    EXPECT_TRUE(edit_->Create(kStyles, CRect(kAt.x, kAt.y, kAt.x + 10, kAt.y + 10), &view_, 100));
    edit_->SetLimitRect(limit);
    edit_->SetWindowText(text);
    edit_->DoPlacement();
    edit_->SetFocus();
    const int end = edit_->GetWindowTextLength();
    edit_->SetSel(end, end);
    return *edit_;
  }

  CRect Placement() const {
    WINDOWPLACEMENT placement{};
    edit_->GetWindowPlacement(&placement);
    return CRect(placement.rcNormalPosition);
  }
  // The window's rectangle for a text that measures columns x lines cells.
  CRect Sized(int columns, int lines) const {
    return CRect(kAt.x, kAt.y, kAt.x + (columns + 2) * cell_.cx, kAt.y + lines * cell_.cy);
  }

  std::string Text() const {
    CString text;
    edit_->GetWindowText(text);
    return std::string(text);
  }
  std::pair<int, int> Selection() const {
    int start = 0;
    int end = 0;
    edit_->GetSel(start, end);
    return {start, end};
  }

  // UTF-8 text typed as a user would, through the key messages and TranslateMessage.
  static void Type(std::string_view utf8) {
    HeadlessDriver driver;
    driver.Type(utf8);
    uao::editor::testing::RunMessages();
  }
  static void Key(UINT vk) {
    HeadlessDriver driver;
    driver.Key(vk);
    uao::editor::testing::RunMessages();
  }

  CPageView view_;
  LOGFONTA font_{};
  CSize cell_;
  std::unique_ptr<CMyEdit> edit_;
};

TEST_F(InPlaceEditTest, GrowsWithTheTextFromOneLineTwoLettersWide) {
  Open(CRect(0, 0, 400, 300));
  EXPECT_EQ(Placement(), Sized(0, 1));
  EXPECT_EQ(edit_->SendMessage(WM_GETFONT), reinterpret_cast<LRESULT>(edit_->pEditFont->m_hObject));
  EXPECT_EQ(edit_->GetLimitText(), 1024u);

  // Each key sizes the window to the text before it.
  Type("abc");
  EXPECT_EQ(Text(), "abc");
  EXPECT_EQ(Selection(), (std::pair<int, int>{3, 3}));
  EXPECT_EQ(Placement(), Sized(2, 1));

  // Return breaks the line and the window grows by it at once.
  Type("\r");
  EXPECT_EQ(Text(), "abc\r\n");
  EXPECT_EQ(Selection(), (std::pair<int, int>{5, 5}));
  EXPECT_EQ(Placement(), Sized(3, 2));

  Type("de\b\b\b");
  EXPECT_EQ(Text(), "abc") << "the last backspace takes the whole line break";
  EXPECT_EQ(Selection(), (std::pair<int, int>{3, 3}));
  // The window follows at the next key.
  Key(VK_LEFT);
  EXPECT_EQ(Placement(), Sized(3, 1));
  EXPECT_EQ(Selection(), (std::pair<int, int>{2, 2}));
}

TEST_F(InPlaceEditTest, TabAndRepeatCounts) {
  Open(CRect(0, 0, 400, 300), "ab");
  Key(VK_TAB);
  edit_->SendMessage(WM_CHAR, 9, 1);
  EXPECT_EQ(Text(), "ab");
  edit_->SetSel(1, 1);
  edit_->SendMessage(WM_CHAR, 'x', 3);
  EXPECT_EQ(Text(), "axxxb");
  EXPECT_EQ(Selection(), (std::pair<int, int>{4, 4}));
}

TEST_F(InPlaceEditTest, DoubleByteCharactersAreOneCharacterAndUnheldOnesAreRefused) {
  const CodePageScope cp(932);
  Open(CRect(0, 0, 400, 300));
  // Two hiragana, A and I: each arrives as lead and trail byte, and goes in as one.
  Type("\xe3\x81\x82\xe3\x81\x84");
  EXPECT_EQ(Text(), "\x82\xa0\x82\xa2");
  EXPECT_EQ(Selection(), (std::pair<int, int>{4, 4}));
  Key(VK_LEFT);
  EXPECT_EQ(Selection(), (std::pair<int, int>{2, 2}));
  Key(VK_END);
  Type("\b");
  EXPECT_EQ(Text(), "\x82\xa0");
  EXPECT_EQ(Selection(), (std::pair<int, int>{2, 2}));
  Key(VK_RIGHT);
  EXPECT_EQ(Placement().right, kAt.x + Extent(font_, "\x82\xa0").cx + 2 * cell_.cx);

  // What the code page cannot hold (e with acute, not in code page 932) and a lead byte
  // whose trail byte never came are refused with a beep; nothing is stored.
  const unsigned beeps = uao::user::BeepCount();
  Type("\xc3\xa9");
  edit_->SendMessage(WM_CHAR, 0x82, 1);
  EXPECT_EQ(Text(), "\x82\xa0");
  EXPECT_EQ(uao::user::BeepCount(), beeps + 2);
  Type("a");
  EXPECT_EQ(Text(),
            "\x82\xa0"
            "a");
}

struct LimitCase {
  const char* name;
  UINT codePage;
  std::string unit;  // One character.
};

class InPlaceEditLimitTest : public InPlaceEditTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(InPlaceEditLimitTest, HoldsAtMostTheLimitOfCharacters) {
  const CodePageScope cp(GetParam().codePage);
  std::string text;
  for (int i = 0; i < CMyEdit::kMaxChars - 1; ++i) text += GetParam().unit;
  // Room enough that only the number of characters limits.
  Open(CRect(0, 0, 1 << 20, 300), text.c_str());
  // The bytes of one character wait in the queue, as typing leaves them.
  for (char byte : GetParam().unit) edit_->PostMessage(WM_CHAR, static_cast<BYTE>(byte), 1);
  uao::editor::testing::RunMessages();
  text += GetParam().unit;
  EXPECT_TRUE(Text() == text) << Text().size() << " bytes";
  edit_->SendMessage(WM_CHAR, 'x', 1);
  edit_->SendMessage(WM_CHAR, 13, 1);
  EXPECT_TRUE(Text() == text) << Text().size() << " bytes";
  // A replacement of a selection makes room.
  edit_->SetSel(0, static_cast<int>(GetParam().unit.size()));
  edit_->SendMessage(WM_CHAR, 'x', 1);
  EXPECT_TRUE(Text() == "x" + text.substr(GetParam().unit.size())) << Text().size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(CodePages, InPlaceEditLimitTest,
                         ::testing::Values(LimitCase{"SingleByte", 1252, "a"}, LimitCase{"Japanese", 932, "\x82\xa0"},
                                           LimitCase{"SimplifiedChinese", 936, "\xb0\xa1"},
                                           LimitCase{"Korean", 949, "\xb0\xa1"},
                                           LimitCase{"TraditionalChinese", 950, "\xa4\x40"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InPlaceEditTest, AtTheRightLimitOnlyLinesThatStillFitTakeCharacters) {
  // The window may reach 8 cells; a line may take characters while it is at most 7 wide.
  Open(CRect(0, 0, kAt.x + 8 * cell_.cx, 300));
  Type("aaaaaaaaaa");
  EXPECT_EQ(Text(), "aaaaaaaa");
  EXPECT_EQ(Placement().right, kAt.x + 8 * cell_.cx);
  // Wherever the caret is in the line.
  Key(VK_HOME);
  Type("b");
  EXPECT_EQ(Text(), "aaaaaaaa");
  // Return and backspace are still taken.
  Key(VK_END);
  Type("\b\rc");
  EXPECT_EQ(Text(), "aaaaaaa\r\nc");
}

TEST_F(InPlaceEditTest, AtTheBottomLimitReturnAndThenEverythingButDeletionIsRefused) {
  // Three lines fit; Return is taken while the window ends above the last of them.
  Open(CRect(0, 0, 400, kAt.y + 3 * cell_.cy));
  Type("a\r\rb");
  EXPECT_EQ(Text(), "a\r\nb");

  edit_->SetWindowText("1\r\n2\r\n3");
  edit_->SetSel(0, 0);
  Type("x");
  EXPECT_EQ(Text(), "1\r\n2\r\n3");
  Key(VK_DELETE);
  EXPECT_EQ(Text(), "\r\n2\r\n3");
  edit_->SetSel(7, 7);
  Type("\b");
  EXPECT_EQ(Text(), "\r\n2\r\n");
}

TEST_F(InPlaceEditTest, AnEmptyLimitIsTheParentsClientArea) {
  Open(CRect(0, 0, 0, 0));
  EXPECT_EQ(CRect(edit_->rcGrowLimit), CRect(0, 0, 400, 300));
  EXPECT_EQ(edit_->iMaxLineRight, 400 - cell_.cx);
  EXPECT_EQ(edit_->iMaxNewLineBottom, 300 - cell_.cy);
  Type("ab");
  EXPECT_EQ(Placement(), Sized(1, 1));
}

TEST_F(InPlaceEditTest, LosingTheFocusTellsWhetherTheTextIsEmpty) {
  Open(CRect(0, 0, 400, 300));
  EXPECT_EQ(edit_->IsEmpty(), 0);
  EXPECT_EQ(edit_->bLostFocus, 0);
  view_.SetFocus();
  EXPECT_EQ(edit_->IsEmpty(), 1);
  EXPECT_EQ(edit_->bLostFocus, 1);
  edit_->SetFocus();
  EXPECT_EQ(edit_->bLostFocus, 0);
  Type("a");
  EXPECT_EQ(edit_->IsEmpty(), 1) << "only a loss of the focus looks at the text";
  view_.SetFocus();
  EXPECT_EQ(edit_->IsEmpty(), 0);
}

TEST_F(InPlaceEditTest, AReleasedDragLeavesNoSelectionAndTheRightButtonDoesNothing) {
  Open(CRect(0, 0, 400, 300), "abcdef");
  HeadlessDriver driver;
  driver.Drag(HeadlessDriver::Client(edit_->m_hWnd, POINT{1, cell_.cy / 2}),
              HeadlessDriver::Client(edit_->m_hWnd, POINT{4 * cell_.cx, cell_.cy / 2}));
  uao::editor::testing::RunMessages();
  const auto [start, end] = Selection();
  EXPECT_EQ(start, end);
  EXPECT_EQ(start, 4);
  edit_->SetSel(0, 2);
  driver.Click(HeadlessDriver::Client(edit_->m_hWnd, POINT{5 * cell_.cx, cell_.cy / 2}),
               uao::display::MouseButton::kRight);
  uao::editor::testing::RunMessages();
  EXPECT_EQ(Selection(), (std::pair<int, int>{0, 2}));
}

TEST_F(InPlaceEditTest, AnswersTheColourRequestWithTheHollowBrushAndItsInk) {
  Open(CRect(0, 0, 400, 300));
  CClientDC dc(edit_.get());
  const LRESULT brush =
      view_.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.m_hDC), reinterpret_cast<LPARAM>(edit_->m_hWnd));
  EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
  EXPECT_EQ(dc.GetTextColor(), kInk);
  EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
}

TEST_F(InPlaceEditTest, PaintsOnlyItsTextInItsColourOverThePage) {
  Open(CRect(0, 0, 400, 300));
  Type("Hi\rW");
  view_.SetFocus();  // no caret in the picture
  view_.UpdateWindow();
  const CRect ink(kAt.x, kAt.y, kAt.x + 2 * cell_.cx, kAt.y + 2 * cell_.cy);
  const auto pixels = HeadlessDriver::Pixels(view_.m_hWnd);
  ASSERT_EQ(pixels->Width(), 400);
  int inked = 0;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) {
      const COLORREF c = pixels->PixelToColor(pixels->GetPixel(x, y));
      if (c == PagePixel(x, y)) continue;
      ++inked;
      ASSERT_TRUE(ink.PtInRect(CPoint(x, y))) << x << "," << y;
      ASSERT_EQ(c, kInk) << x << "," << y;
    }
  }
  EXPECT_GT(inked, 10);
}

TEST_F(InPlaceEditTest, ANewFontIsTakenBeforeTheOldOneGoes) {
  Open(CRect(0, 0, 400, 300), "ab");
  const CFont* old = edit_->pEditFont;
  LOGFONTA larger = MonoFont(-32);
  edit_->SetFont(&larger);
  EXPECT_NE(edit_->pEditFont, old);
  EXPECT_EQ(edit_->SendMessage(WM_GETFONT), reinterpret_cast<LRESULT>(edit_->pEditFont->m_hObject));
  const CSize cell = Extent(larger, "A");
  EXPECT_EQ(Placement(), CRect(kAt.x, kAt.y, kAt.x + 4 * cell.cx, kAt.y + cell.cy));
  EXPECT_EQ(edit_->iMaxLineRight, 400 - cell_.cx) << "the limit is not worked out again";

  const HWND hWnd = edit_->m_hWnd;
  edit_.reset();
  EXPECT_FALSE(IsWindow(hWnd));
}

}  // namespace
