#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/user/controls/control_test_support.h"

namespace uao::test {
namespace {

using uao::display::HeadlessDriver;

constexpr int kId = 2179;

class ComboBoxTest : public ControlTest {
 protected:
  HWND MakeCombo(DWORD style, int height = 120) {
    return Make(WC_COMBOBOXA, "", style | CBS_DROPDOWNLIST | WS_VSCROLL, {10, 10, 170, 10 + height}, kId);
  }

  static void Add(HWND combo, std::initializer_list<LPCSTR> entries) {
    for (LPCSTR entry : entries) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  }

  static std::string Entry(HWND combo, int index) {
    std::string text(static_cast<size_t>(SendMessageA(combo, CB_GETLBTEXTLEN, index, 0)) + 1, '\0');
    text.resize(static_cast<size_t>(SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
    return text;
  }

  // The screen point of an entry's middle in the open list.
  static HeadlessDriver::Position ListEntry(HWND combo, int index) {
    return [combo, index]() -> std::optional<POINT> {
      RECT field{};
      GetWindowRect(combo, &field);
      const auto height = static_cast<LONG>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
      // Below the field, past the list's one-pixel border.
      return POINT{field.left + 20, field.bottom + 1 + index * height + height / 2};
    };
  }
};

TEST_F(ComboBoxTest, SortedEntriesAndTheirMessages) {
  HWND combo = MakeCombo(CBS_SORT);
  Add(combo, {"pear", "apple", "Fig"});
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(Entry(combo, 0), "apple");
  EXPECT_EQ(Entry(combo, 1), "Fig");
  EXPECT_EQ(Entry(combo, 2), "pear");
  EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 3, 0), CB_ERR);

  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(Text(combo), "pear");
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 7, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);

  // Prefix search is case-insensitive, starts after the index given and wraps around.
  EXPECT_EQ(SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FI")), 1);
  EXPECT_EQ(SendMessageA(combo, CB_FINDSTRING, 1, reinterpret_cast<LPARAM>("")), 2);
  EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("pea")), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ap")), 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);

  // Deleting entries keeps the selection on its entry, or clears it with the entry.
  SendMessageA(combo, CB_SETCURSEL, 2, 0);
  EXPECT_EQ(SendMessageA(combo, CB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageA(combo, CB_DELETESTRING, 1, 0), 1);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zz")), 0);
  EXPECT_EQ(SendMessageA(combo, CB_SETITEMDATA, 1, 77), TRUE);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 1, 0), 77);
  EXPECT_EQ(SendMessageA(combo, CB_RESETCONTENT, 0, 0), CB_OKAY);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
  // The program's changes of the selection are not reported.
  EXPECT_TRUE(Codes(kId).empty());
}

TEST_F(ComboBoxTest, TheWindowIsTheFieldAndTheRestOfItsHeightIsTheList) {
  HWND combo = MakeCombo(0, 120);
  const auto itemHeight = static_cast<LONG>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
  const auto fieldItem = static_cast<LONG>(SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  RECT window{};
  GetWindowRect(combo, &window);
  // The field holds one item inside a two-pixel edge and a pixel of room on each side.
  EXPECT_EQ(window.bottom - window.top, fieldItem + 6);
  RECT dropped{};
  SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_EQ(dropped.bottom - dropped.top, 120);
  EXPECT_GT(itemHeight, 0);
}

TEST_F(ComboBoxTest, KeysChangeTheSelectionAndReportIt) {
  HWND combo = MakeCombo(0);
  Add(combo, {"one", "two", "three"});
  SetFocus(combo);
  HeadlessDriver driver;
  driver.Key(VK_DOWN).Key(VK_DOWN).Key(VK_UP).Key(VK_END).Key(VK_DOWN).Type("o");
  Run();
  // Down selects the first entry when none is selected; End the last; past it nothing.
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Codes(kId), (std::vector<UINT>{CBN_SETFOCUS, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE,
                                           CBN_SELCHANGE}));
}

TEST_F(ComboBoxTest, ClickingOpensTheListAndClickingAnEntryChoosesIt) {
  HWND combo = MakeCombo(0);
  Add(combo, {"one", "two", "three"});
  HeadlessDriver driver;
  driver.Click(HeadlessDriver::Client(combo, {10, 5}))
      .Then([&] {
        EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
        EXPECT_NE(GetCapture(), nullptr);
      })
      .Click(ListEntry(combo, 2));
  Run();
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Codes(kId), (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));

  // A click outside the open list closes it and changes nothing.
  Log().commands.clear();
  HeadlessDriver outside;
  outside.Click(HeadlessDriver::Client(combo, {10, 5})).Click(HeadlessDriver::Client(parent_, {300, 250}));
  Run();
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Codes(kId), (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, ReturnAndEscapeCloseTheOpenList) {
  HWND combo = MakeCombo(0);
  Add(combo, {"one", "two"});
  SetFocus(combo);
  HeadlessDriver driver;
  driver.Key(VK_F4).Key(VK_DOWN).Key(VK_RETURN).Key(VK_F4).Key(VK_DOWN).Key(VK_ESCAPE);
  Run();
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
}

TEST_F(ComboBoxTest, OwnerDrawnEntriesAreMeasuredDrawnAndKeepTheirOrder) {
  Log().measuredHeight = 18;
  HWND combo = MakeCombo(CBS_OWNERDRAWFIXED | CBS_SORT);
  EXPECT_EQ(Log().measured, (std::vector<UINT>{static_cast<UINT>(-1), 0}));
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0), 18);
  // Entries without text of their own: the owner does not order them, so they keep the
  // order they were added in, their "strings" kept as item data.
  static constexpr LPCSTR kEntries[] = {"plain", "head arrow", "tail arrow", "head And tail arrow"};
  for (LPCSTR entry : kEntries) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, i, 0), reinterpret_cast<LRESULT>(kEntries[i]));
  }
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  Log().drawn.clear();
  UpdateWindow(combo);
  ASSERT_EQ(Log().drawn.size(), 1u);
  const DRAWITEMSTRUCT field = Log().drawn[0];
  EXPECT_EQ(field.CtlType, static_cast<UINT>(ODT_COMBOBOX));
  EXPECT_EQ(field.CtlID, static_cast<UINT>(kId));
  EXPECT_EQ(field.itemID, 1u);
  EXPECT_EQ(field.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_NE(field.itemState & ODS_COMBOBOXEDIT, 0u);
  EXPECT_EQ(field.hwndItem, combo);

  // Opening draws every entry; moving over another entry redraws the two as a selection change.
  SetFocus(combo);
  Log().drawn.clear();
  HeadlessDriver driver;
  driver.Key(VK_F4)
      .Then([] {
        // The open list holds the capture.
        UpdateWindow(GetCapture());
      })
      .Key(VK_DOWN);
  Run();
  std::vector<std::pair<UINT, UINT>> list;  // itemID, action for the list's entries
  std::vector<UINT> selectStates;
  for (const DRAWITEMSTRUCT& d : Log().drawn) {
    if ((d.itemState & ODS_COMBOBOXEDIT) != 0) continue;
    list.emplace_back(d.itemID, d.itemAction);
    if (d.itemAction == ODA_SELECT) selectStates.push_back(d.itemState & ODS_SELECTED);
  }
  const std::vector<std::pair<UINT, UINT>> expected{{0, ODA_DRAWENTIRE}, {1, ODA_DRAWENTIRE}, {2, ODA_DRAWENTIRE},
                                                    {3, ODA_DRAWENTIRE}, {1, ODA_SELECT},     {2, ODA_SELECT}};
  EXPECT_EQ(list, expected);
  EXPECT_EQ(selectStates, (std::vector<UINT>{0, ODS_SELECTED}));
}

}  // namespace
}  // namespace uao::test
