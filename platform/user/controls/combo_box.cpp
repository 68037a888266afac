// The COMBOBOX control as a drop-down list (CBS_DROPDOWNLIST), plain or owner-drawn with
// fixed item heights. The list drops down in a pop-up window of the class ComboLBox that
// holds the mouse capture while it is open, so a click anywhere else closes it.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/control_draw.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/win/rect.h"

namespace uao::user::controls {
namespace {

constexpr char kListClass[] = "ComboLBox";
constexpr int kButtonWidth = 16;
constexpr int kBorder = 2;  // Of the sunken field edge.

// One entry. With strings, data is the extra value of CB_SETITEMDATA; without them, data is the
// entry itself and text stays empty.
struct Item {
  std::string text;
  DWORD_PTR data = 0;
};

// The state of one combo box, allocated at WM_NCCREATE and deleted at WM_NCDESTROY. A message to
// the parent can end with the window destroyed, which is why several callers fetch this pointer
// again or test IsWindow after sending one.
struct Combo {
  HWND hwnd = nullptr;
  HWND list = nullptr;  // The dropped-down list while it is open.
  HFONT font = nullptr;
  std::vector<Item> items;
  // An index into items, or -1 for no selection; inserting and deleting entries shift it so that
  // it stays on the same entry.
  int selection = -1;
  int hilite = -1;  // The item marked in the open list.
  int top = 0;      // The first item the list shows.
  int itemHeight = 0;
  int fieldHeight = 0;
  int totalHeight = 0;  // Field and list, as the combo box was created.
  bool focused = false;
  bool pressInField = false;  // The button press that opened the list is still held.
};

// Null until WM_NCCREATE has stored the state and again once WM_NCDESTROY has cleared it.
Combo* ComboOf(HWND hwnd) { return reinterpret_cast<Combo*>(GetWindowLongPtrA(hwnd, 0)); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
bool OwnerDrawn(HWND hwnd) { return (Style(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
// Decides how an lParam is read throughout: as a string pointer, or, for an owner-drawn box
// without CBS_HASSTRINGS, as a bare value.
bool HasStrings(HWND hwnd) { return !OwnerDrawn(hwnd) || (Style(hwnd) & CBS_HASSTRINGS) != 0; }
int Count(const Combo& c) { return static_cast<int>(c.items.size()); }
bool Valid(const Combo& c, int index) { return index >= 0 && index < Count(c); }

// Compares byte by byte without regard to case; when one text begins with the other, the shorter
// sorts first. "Ab" against "abc" matches for two characters and then gives -1.
int CompareText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && CompareText(text.substr(0, prefix.size()), prefix) == 0;
}

// Orders a new entry among the others: by text, or by the owner's WM_COMPAREITEM when the
// entries have no text of their own.
int Compare(const Combo& c, const Item& a, int indexA, const Item& b, int indexB) {
  if (HasStrings(c.hwnd)) return CompareText(a.text, b.text);
  const HWND parent = GetParent(c.hwnd);
  // With nobody to ask, all entries count as equal, so a new one goes to the end.
  if (parent == nullptr) return 0;
  // AddSorted passes -1 for the entry that has no place yet, and the owner sees it as the largest
  // UINT.
  COMPAREITEMSTRUCT compare{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(c.hwnd)),
                            c.hwnd,       static_cast<UINT>(indexA),
                            a.data,       static_cast<UINT>(indexB),
                            b.data,       0};
  return static_cast<int>(SendMessageA(parent, WM_COMPAREITEM, compare.CtlID, reinterpret_cast<LPARAM>(&compare)));
}

// Text is copied, so the caller's string need not outlive the message; a null pointer becomes an
// empty text.
Item MakeItem(const Combo& c, LPARAM lParam) {
  Item item;
  if (HasStrings(c.hwnd)) {
    item.text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
  } else {
    item.data = static_cast<DWORD_PTR>(lParam);
  }
  return item;
}

// The rows that fit below the field, but no more than there are items and at least one. With a
// total height of 100, a field of 24 and items of 18, the room is 76 and four rows fit; two items
// give two rows, and an empty list gives one.
int VisibleRows(const Combo& c) {
  const int room = std::max(c.itemHeight, c.totalHeight - c.fieldHeight);
  return std::max(1, std::min(std::max(Count(c), 1), room / std::max(1, c.itemHeight)));
}

void InvalidateField(const Combo& c) { InvalidateRect(c.hwnd, nullptr, FALSE); }

// Keeps the item inside the rows the list shows.
void ScrollTo(Combo& c, int index) {
  // With four rows and top at 0, item 6 moves top to 3, so that rows 3 to 6 show. The final clamp
  // keeps the last page full: ten items never start below item 6.
  const int rows = VisibleRows(c);
  if (index < c.top) c.top = index;
  if (index >= c.top + rows) c.top = index - rows + 1;
  c.top = std::clamp(c.top, 0, std::max(0, Count(c) - rows));
}

// Has the parent paint one item, in the list or in the field. An index of -1, the field without a
// selection, goes out as the largest UINT with data 0.
void SendDrawItem(const Combo& c, HDC dc, int index, UINT action, UINT state, const RECT& rect) {
  const HWND parent = GetParent(c.hwnd);
  if (parent == nullptr) return;
  if (IsWindowEnabled(c.hwnd) == FALSE) state |= ODS_DISABLED;
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  DRAWITEMSTRUCT item{ODT_COMBOBOX,
                      static_cast<UINT>(GetDlgCtrlID(c.hwnd)),
                      static_cast<UINT>(index),
                      action,
                      state,
                      c.hwnd,
                      dc,
                      rect,
                      Valid(c, index) ? c.items[static_cast<size_t>(index)].data : 0};
  SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// In client coordinates of the list, counted from the first shown item: with top at 3 and a height
// of 18, item 5 spans 36 to 54.
RECT ItemRect(const Combo& c, int index) {
  RECT client{};
  GetClientRect(c.list, &client);
  const int y = (index - c.top) * c.itemHeight;
  return RECT{client.left, y, client.right, y + c.itemHeight};
}

void DrawListItem(const Combo& c, HDC dc, int index, UINT action) {
  const RECT r = ItemRect(c, index);
  const bool hilited = index == c.hilite;
  if (OwnerDrawn(c.hwnd)) {
    // Only a full paint clears the row first. On a selection change the owner gets the row with
    // its earlier pixels still there.
    if (action == ODA_DRAWENTIRE) FillSolid(dc, r, GetSysColor(COLOR_WINDOW));
    SendDrawItem(c, dc, index, action, hilited ? ODS_SELECTED : 0, r);
    return;
  }
  FillSolid(dc, r, GetSysColor(hilited ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(hilited ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  SetBkMode(dc, TRANSPARENT);
  const std::string& text = c.items[static_cast<size_t>(index)].text;
  TextOutA(dc, r.left + 2, r.top + 1, text.data(), static_cast<int>(text.size()));
}

void PaintList(Combo& c) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(c.list, &ps);
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(c.list, &client);
  // WM_ERASEBKGND does nothing for the list, so the whole client area is filled here, including
  // space below the last item.
  FillSolid(dc, client, GetSysColor(COLOR_WINDOW));
  const HGDIOBJ oldFont = SelectObject(dc, ControlFont(c.font));
  const int last = std::min(Count(c), c.top + VisibleRows(c));
  for (int i = c.top; i < last; ++i) DrawListItem(c, dc, i, ODA_DRAWENTIRE);
  SelectObject(dc, oldFont);
  EndPaint(c.list, &ps);
}

// Moves the mark in the open list; the owner redraws the two items as a selection change.
void SetHilite(Combo& c, int index) {
  if (index == c.hilite || c.list == nullptr) return;
  const int oldTop = c.top;
  const int old = c.hilite;
  c.hilite = index;
  if (Valid(c, index)) ScrollTo(c, index);
  // Scrolling moves every row, so the whole list is repainted. Otherwise only the row losing the
  // mark and the row gaining it are drawn, at once and without waiting for WM_PAINT.
  if (c.top != oldTop) {
    InvalidateRect(c.list, nullptr, FALSE);
    return;
  }
  HDC dc = GetDC(c.list);
  const HGDIOBJ oldFont = SelectObject(dc, ControlFont(c.font));
  if (Valid(c, old)) DrawListItem(c, dc, old, ODA_SELECT);
  if (Valid(c, index)) DrawListItem(c, dc, index, ODA_SELECT);
  SelectObject(dc, oldFont);
  ReleaseDC(c.list, dc);
}

void OpenList(Combo& c) {
  if (c.list != nullptr) return;
  const HWND hwnd = c.hwnd;
  NotifyParent(hwnd, CBN_DROPDOWN);
  // The parent may fill the list, destroy the combo box or open the list itself during
  // CBN_DROPDOWN, so the state is fetched afresh and checked before it is used.
  Combo* live = ComboOf(hwnd);
  if (live == nullptr || live->list != nullptr) return;
  RECT field{};
  GetWindowRect(hwnd, &field);
  live->hilite = live->selection;
  live->top = 0;
  if (Valid(*live, live->hilite)) ScrollTo(*live, live->hilite);
  // Two pixels more for the thin WS_BORDER above and below: four rows of 18 make a window 74 high.
  const int height = VisibleRows(*live) * live->itemHeight + 2;
  // A pop-up is owned by a top-level window, so the search climbs from the combo box past each
  // child window.
  HWND owner = hwnd;
  while ((GetWindowLongA(owner, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) != 0 && GetParent(owner) != nullptr) {
    owner = GetParent(owner);
  }
  const HWND list = CreateWindowExA(WS_EX_TOOLWINDOW, kListClass, "", WS_POPUP | WS_BORDER, field.left, field.bottom,
                                    field.right - field.left, height, owner, nullptr, nullptr, nullptr);
  if (list == nullptr) return;
  // The list keeps the window handle, not the state pointer, so ListProc looks the state up for
  // each message and finds none once the combo box is gone.
  SetWindowLongPtrA(list, 0, reinterpret_cast<LONG_PTR>(hwnd));
  // Must be set before the list is shown and given the capture, since ListProc passes everything
  // to the default handler until this handle matches.
  live->list = list;
  SetWindowPos(list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SetCapture(list);
  InvalidateField(*live);
}

// Closes the open list, taking its marked item as the selection when accept is set.
void CloseList(Combo& c, bool accept) {
  if (c.list == nullptr) return;
  const HWND hwnd = c.hwnd;
  // Cleared before the window is destroyed. Destroying it gives up the capture, and the
  // WM_CAPTURECHANGED that follows would otherwise enter CloseList a second time.
  const HWND list = std::exchange(c.list, nullptr);
  c.pressInField = false;
  // Accepting the item that was already selected still reports CBN_SELENDOK, but not
  // CBN_SELCHANGE.
  const bool changed = accept && Valid(c, c.hilite) && c.hilite != c.selection;
  if (changed) c.selection = c.hilite;
  DestroyWindow(list);
  InvalidateField(c);
  // The parent hears of the change first, then of how the list ended, then of the closing. Any of
  // these can destroy the combo box, so from here on only the copied handle is used.
  if (changed) NotifyParent(hwnd, CBN_SELCHANGE);
  if (IsWindow(hwnd)) NotifyParent(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (IsWindow(hwnd)) NotifyParent(hwnd, CBN_CLOSEUP);
}

// A selection made by the user in the closed field.
void SelectByUser(Combo& c, int index) {
  // Needs at least one item, or the bounds of the clamp would cross; both callers return earlier
  // when there is none.
  index = std::clamp(index, 0, Count(c) - 1);
  if (!Valid(c, index) || index == c.selection) return;
  c.selection = index;
  InvalidateField(c);
  NotifyParent(c.hwnd, CBN_SELCHANGE);
}

void Measure(Combo& c) {
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, ControlFont(c.font));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  // One pixel above and one below the text, matching the offset at which DrawListItem writes it.
  c.itemHeight = tm.tmHeight + 2;
  int fieldItem = c.itemHeight;
  if (OwnerDrawn(c.hwnd)) {
    if (const HWND parent = GetParent(c.hwnd)) {
      const auto id = static_cast<UINT>(GetDlgCtrlID(c.hwnd));
      // The owner is asked twice: item -1 stands for the field and item 0 for the rows of the
      // list. Both requests start from the font's height, which remains if the owner does not
      // answer.
      MEASUREITEMSTRUCT field{ODT_COMBOBOX, id, static_cast<UINT>(-1), 0, static_cast<UINT>(fieldItem), 0};
      SendMessageA(parent, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&field));
      MEASUREITEMSTRUCT item{ODT_COMBOBOX, id, 0, 0, static_cast<UINT>(c.itemHeight), 0};
      SendMessageA(parent, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&item));
      // A height of zero is raised to one, so that dividing by the row height stays possible.
      fieldItem = static_cast<int>(std::max<UINT>(1, field.itemHeight));
      c.itemHeight = static_cast<int>(std::max<UINT>(1, item.itemHeight));
    }
  }
  // The sunken edge of two pixels and a margin of one, on both sides: a field item of 18 gives a
  // field of 24. CB_GETITEMHEIGHT takes the same 6 off again.
  c.fieldHeight = fieldItem + 2 * (kBorder + 1);
}

// The window keeps the field's height; the rest of its created height is the list's.
void FitField(const Combo& c) {
  RECT r{};
  GetWindowRect(c.hwnd, &r);
  if (r.bottom - r.top != c.fieldHeight) {
    SetWindowPos(c.hwnd, nullptr, 0, 0, r.right - r.left, c.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void PaintField(Combo& c) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(c.hwnd, &ps);
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(c.hwnd, &client);
  const RECT inner = SunkenEdge(dc, client);
  // In a box narrower than the button, the button starts at the inner left edge instead of running
  // past it.
  RECT button{std::max(inner.left, inner.right - kButtonWidth), inner.top, inner.right, inner.bottom};
  const RECT face = RaisedEdge(dc, button);
  FillSolid(dc, face, GetSysColor(COLOR_3DFACE));
  const bool enabled = IsWindowEnabled(c.hwnd) != FALSE;
  DownArrow(dc, face, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));

  RECT field{inner.left, inner.top, button.left, inner.bottom};
  FillSolid(dc, field, GetSysColor(enabled ? COLOR_WINDOW : COLOR_3DFACE));
  const HGDIOBJ oldFont = SelectObject(dc, ControlFont(c.font));
  // The field shows the focus only while the list is closed; once it is open, the mark is in the
  // list.
  const bool marked = c.focused && c.list == nullptr;
  RECT itemRect{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
  if (OwnerDrawn(c.hwnd)) {
    SendDrawItem(c, dc, c.selection, ODA_DRAWENTIRE,
                 ODS_COMBOBOXEDIT | (marked ? static_cast<UINT>(ODS_SELECTED | ODS_FOCUS) : 0u), itemRect);
  } else {
    if (marked) FillSolid(dc, itemRect, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : marked ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
    if (Valid(c, c.selection)) {
      const std::string& text = c.items[static_cast<size_t>(c.selection)].text;
      RECT textRect{itemRect.left + 1, itemRect.top, itemRect.right, itemRect.bottom};
      DrawTextA(dc, text.data(), static_cast<int>(text.size()), &textRect,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (marked) FocusFrame(dc, itemRect);
  }
  SelectObject(dc, oldFont);
  EndPaint(c.hwnd, &ps);
}

// The search begins after start, wraps round and tries start last: with five items and start 3 the
// order is 4, 0, 1, 2, 3. An invalid start such as -1 begins at item 0. An exact match still
// ignores case.
int FindString(const Combo& c, int start, LPARAM lParam, bool exact) {
  const int count = Count(c);
  if (count == 0) return CB_ERR;
  const int from = Valid(c, start) ? start + 1 : 0;
  for (int k = 0; k < count; ++k) {
    const int i = (from + k) % count;
    const Item& item = c.items[static_cast<size_t>(i)];
    if (!HasStrings(c.hwnd)) {
      if (item.data == static_cast<DWORD_PTR>(lParam)) return i;
      continue;
    }
    const std::string_view text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
    if (exact ? CompareText(item.text, text) == 0 : StartsWith(item.text, text)) return i;
  }
  return CB_ERR;
}

int Insert(Combo& c, int index, Item item) {
  // An index out of range appends, which is how the -1 of CB_INSERTSTRING comes to mean the end.
  if (index < 0 || index > Count(c)) index = Count(c);
  c.items.insert(c.items.begin() + index, std::move(item));
  // The selection follows its item: with item 2 selected, inserting at 1 makes it 3.
  if (c.selection >= index) ++c.selection;
  if (c.list != nullptr) InvalidateRect(c.list, nullptr, FALSE);
  return index;
}

int AddSorted(Combo& c, Item item) {
  if ((Style(c.hwnd) & CBS_SORT) == 0) return Insert(c, Count(c), std::move(item));
  // After every entry that does not sort after the new one, so equal entries keep their order.
  int index = Count(c);
  // Stops at the first entry that sorts after the new one: "B" added to a, b, b, c lands at 3,
  // before c.
  for (int i = 0; i < Count(c); ++i) {
    if (Compare(c, item, -1, c.items[static_cast<size_t>(i)], i) < 0) {
      index = i;
      break;
    }
  }
  Combo* live = ComboOf(c.hwnd);
  return live != nullptr ? Insert(*live, index, std::move(item)) : CB_ERR;
}

// The message carries no buffer size, so the caller must provide room for the length
// CB_GETLBTEXTLEN gives, plus one byte for the terminator of a text. Entries without strings are
// copied as their raw value.
LRESULT CopyText(const Combo& c, int index, LPSTR buffer) {
  if (!Valid(c, index) || buffer == nullptr) return CB_ERR;
  const Item& item = c.items[static_cast<size_t>(index)];
  if (!HasStrings(c.hwnd)) {
    std::memcpy(buffer, &item.data, sizeof item.data);
    return sizeof item.data;
  }
  std::memcpy(buffer, item.text.c_str(), item.text.size() + 1);
  return static_cast<LRESULT>(item.text.size());
}

void OnKeyDown(Combo& c, UINT key, bool alt) {
  // These keys toggle the list, and closing it this way accepts the marked item, as Return does.
  if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
    if (c.list != nullptr) {
      CloseList(c, true);
    } else {
      OpenList(c);
    }
    return;
  }
  const int page = VisibleRows(c);
  // In the open list the keys move only the mark, and the selection changes on closing. With the
  // list closed they change the selection directly and the parent is told each time.
  const int current = c.list != nullptr ? c.hilite : c.selection;
  int target = current;
  switch (key) {
    case VK_UP:
    case VK_LEFT:
      // From no selection, Up goes to the first item; Down gets there too, as -1 + 1 is 0.
      target = current < 0 ? 0 : current - 1;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      target = current + 1;
      break;
    case VK_PRIOR:
      target = current - page;
      break;
    case VK_NEXT:
      target = current + page;
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = Count(c) - 1;
      break;
    case VK_RETURN:
      // With the list closed, CloseList returns at once, so Return and Escape do nothing here.
      CloseList(c, true);
      return;
    case VK_ESCAPE:
      CloseList(c, false);
      return;
    default:
      return;
  }
  if (Count(c) == 0) return;
  // A page up from item 2 with four rows gives -2, which becomes 0; steps past the end stop at the
  // last item.
  target = std::clamp(target, 0, Count(c) - 1);
  if (c.list != nullptr) {
    SetHilite(c, target);
  } else {
    SelectByUser(c, target);
  }
}

void OnChar(Combo& c, UINT ch) {
  // Control characters such as Return and Escape are no search text; their keys are handled in
  // OnKeyDown.
  if (!HasStrings(c.hwnd) || ch < 0x20) return;
  const char prefix[2] = {static_cast<char>(ch), '\0'};
  const int current = c.list != nullptr ? c.hilite : c.selection;
  // Starting after the current item makes repeated presses of one letter step through all items
  // that begin with it.
  const int found = FindString(c, current, reinterpret_cast<LPARAM>(prefix), false);
  if (found == CB_ERR) return;
  if (c.list != nullptr) {
    SetHilite(c, found);
  } else {
    SelectByUser(c, found);
  }
}

LRESULT ListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto combo = reinterpret_cast<HWND>(GetWindowLongPtrA(list, 0));
  Combo* c = combo != nullptr ? ComboOf(combo) : nullptr;
  // Covers the messages during creation, before the handle is stored, and those during
  // destruction, after CloseList has detached the list.
  if (c == nullptr || c->list != list) return DefWindowProcA(list, msg, wParam, lParam);
  RECT client{};
  GetClientRect(list, &client);
  const POINT pt = PointFromLParam(lParam);
  const bool inside = PtInRect(&client, pt) != FALSE;
  // Division rounds toward zero, so a point slightly above the list would otherwise count as row
  // 0. The position is worked out for every message but has a meaning only in the mouse cases.
  const int row = pt.y >= 0 ? pt.y / std::max(1, c->itemHeight) : -1;
  const int under = inside && Valid(*c, c->top + row) ? c->top + row : -1;
  switch (msg) {
    case WM_PAINT:
      PaintList(*c);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      // Activating the list would take the focus from the combo box, whose WM_KILLFOCUS closes the
      // list before the click could pick anything.
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
      // Outside the items the mark stays where it was last.
      if (under >= 0) SetHilite(*c, under);
      return 0;
    case WM_LBUTTONDOWN:
      // The capture brings presses from outside the list here too; they close it without
      // accepting.
      if (!inside) {
        CloseList(*c, false);
        return 0;
      }
      c->pressInField = false;
      if (under >= 0) SetHilite(*c, under);
      return 0;
    case WM_LBUTTONUP:
      if (under >= 0) {
        SetHilite(*c, under);
        CloseList(*c, true);
      } else if (!c->pressInField && !inside) {
        CloseList(*c, false);
      } else {
        c->pressInField = false;
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to anything else closes the list.
      if (reinterpret_cast<HWND>(lParam) != list) CloseList(*c, false);
      return 0;
    default:
      return DefWindowProcA(list, msg, wParam, lParam);
  }
}

LRESULT ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    if (DefWindowProcA(hwnd, msg, wParam, lParam) == FALSE) return FALSE;
    auto* c = new Combo;
    c->hwnd = hwnd;
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(c));
    return TRUE;
  }
  Combo* c = ComboOf(hwnd);
  if (c == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE: {
      // Only the drop-down list is offered; an editable combo box cannot be made.
      if ((Style(hwnd) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST) return -1;
      const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // The created height has to be kept now, because FitField then shrinks the window to the
      // field.
      c->totalHeight = cs->cy;
      Measure(*c);
      FitField(*c);
      return 0;
    }
    case WM_NCDESTROY:
      // Cleared before the delete, so that a later message finds no state and gets the default
      // handling.
      SetWindowLongPtrA(hwnd, 0, 0);
      delete c;
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_DESTROY:
      // Destroys the list directly instead of through CloseList, so the parent gets no closing
      // notifications from a box that is going away.
      if (c->list != nullptr) DestroyWindow(std::exchange(c->list, nullptr));
      return 0;
    case WM_PAINT:
      PaintField(*c);
      return 0;
    case WM_ERASEBKGND:
      // PaintField covers the whole client area, so erasing first would only cause flicker.
      return 1;
    case WM_SETFONT:
      c->font = reinterpret_cast<HFONT>(wParam);
      Measure(*c);
      // Measuring an owner-drawn box sends messages to the parent, so the state is looked up
      // again.
      if ((c = ComboOf(hwnd)) == nullptr) return 0;
      FitField(*c);
      if (LOWORD(static_cast<uintptr_t>(lParam)) != 0) InvalidateField(*c);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(c->font);
    case WM_ENABLE:
      if (wParam == 0) CloseList(*c, false);
      if ((c = ComboOf(hwnd)) != nullptr) InvalidateField(*c);
      return 0;
    case WM_GETDLGCODE:
      // While the list is open, Return and Escape close it instead of the dialog.
      return DLGC_WANTCHARS | DLGC_WANTARROWS | (c->list != nullptr ? DLGC_WANTMESSAGE : 0);
    case WM_SETFOCUS:
      c->focused = true;
      InvalidateField(*c);
      NotifyParent(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      c->focused = false;
      // Closing comes before CBN_KILLFOCUS, so the parent has heard how the list ended by the time
      // it learns of the lost focus.
      CloseList(*c, false);
      if (!IsWindow(hwnd)) return 0;
      InvalidateField(*c);
      NotifyParent(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if ((c = ComboOf(hwnd)) == nullptr) return 0;
      if (c->list != nullptr) {
        CloseList(*c, false);
      } else {
        OpenList(*c);
        // The list now has the capture and will receive the release of this press; the flag tells
        // ListProc not to treat that as a click outside.
        if ((c = ComboOf(hwnd)) != nullptr && c->list != nullptr) c->pressInField = true;
      }
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(*c, static_cast<UINT>(wParam), false);
      return 0;
    case WM_SYSKEYDOWN:
      // Only the arrows are taken, so Alt+F4 keeps its system meaning instead of toggling the
      // list.
      if (wParam == VK_DOWN || wParam == VK_UP) {
        OnKeyDown(*c, static_cast<UINT>(wParam), true);
        return 0;
      }
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CHAR:
      OnChar(*c, static_cast<UINT>(wParam));
      return 0;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPSTR>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      const std::string text =
          HasStrings(hwnd) && Valid(*c, c->selection) ? c->items[static_cast<size_t>(c->selection)].text : "";
      // The size in wParam includes the terminator: a text of ten characters with wParam 5 copies
      // four. Zero has returned above, so the subtraction cannot wrap.
      const size_t count = std::min(text.size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(buffer, text.data(), count);
      buffer[count] = '\0';
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
      return HasStrings(hwnd) && Valid(*c, c->selection)
                 ? static_cast<LRESULT>(c->items[static_cast<size_t>(c->selection)].text.size())
                 : 0;
    // Selects the entry with this text rather than storing it; without a match nothing changes.
    case WM_SETTEXT: {
      const int found = FindString(*c, -1, lParam, true);
      if (found == CB_ERR) return CB_ERR;
      c->selection = found;
      InvalidateField(*c);
      return TRUE;
    }
    case CB_ADDSTRING:
      return AddSorted(*c, MakeItem(*c, lParam));
    case CB_INSERTSTRING: {
      const auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
      // Too large an index is refused, while a negative one passes on to Insert and appends.
      // CBS_SORT is not consulted here.
      if (index > Count(*c)) return CB_ERR;
      return Insert(*c, index, MakeItem(*c, lParam));
    }
    case CB_DELETESTRING: {
      const auto index = static_cast<int>(wParam);
      if (!Valid(*c, index)) return CB_ERR;
      c->items.erase(c->items.begin() + index);
      // Deleting the selected item leaves no selection. Deleting an earlier one moves the index
      // down: 2 becomes 1 when item 0 or 1 goes.
      if (c->selection == index) {
        c->selection = -1;
      } else if (c->selection > index) {
        --c->selection;
      }
      // The mark stays within the remaining items and becomes -1 when the last one is gone.
      if (c->hilite >= Count(*c)) c->hilite = Count(*c) - 1;
      InvalidateField(*c);
      if (c->list != nullptr) InvalidateRect(c->list, nullptr, FALSE);
      return Count(*c);
    }
    case CB_RESETCONTENT:
      c->items.clear();
      c->selection = c->hilite = -1;
      c->top = 0;
      InvalidateField(*c);
      if (c->list != nullptr) InvalidateRect(c->list, nullptr, FALSE);
      return CB_OKAY;
    case CB_GETCOUNT:
      return Count(*c);
    case CB_GETCURSEL:
      return c->selection;
    case CB_SETCURSEL: {
      const auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
      // Any invalid index clears the selection, so a deliberate -1 also returns CB_ERR. No
      // CBN_SELCHANGE is sent, as that is kept for changes by the user.
      c->selection = Valid(*c, index) ? index : -1;
      if (c->list != nullptr) SetHilite(*c, c->selection);
      InvalidateField(*c);
      return c->selection >= 0 ? c->selection : CB_ERR;
    }
    case CB_GETLBTEXT:
      return CopyText(*c, static_cast<int>(wParam), reinterpret_cast<LPSTR>(lParam));
    case CB_GETLBTEXTLEN: {
      const auto index = static_cast<int>(wParam);
      if (!Valid(*c, index)) return CB_ERR;
      return HasStrings(hwnd) ? static_cast<LRESULT>(c->items[static_cast<size_t>(index)].text.size())
                              : static_cast<LRESULT>(sizeof(DWORD_PTR));
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      return FindString(*c, static_cast<int>(static_cast<INT_PTR>(wParam)), lParam, msg == CB_FINDSTRINGEXACT);
    // Matches the beginning of the text, not all of it, and selects without notifying the parent.
    case CB_SELECTSTRING: {
      const int found = FindString(*c, static_cast<int>(static_cast<INT_PTR>(wParam)), lParam, false);
      if (found == CB_ERR) return CB_ERR;
      c->selection = found;
      InvalidateField(*c);
      return found;
    }
    case CB_GETITEMDATA: {
      const auto index = static_cast<int>(wParam);
      return Valid(*c, index) ? static_cast<LRESULT>(c->items[static_cast<size_t>(index)].data) : CB_ERR;
    }
    case CB_SETITEMDATA: {
      const auto index = static_cast<int>(wParam);
      if (!Valid(*c, index)) return CB_ERR;
      c->items[static_cast<size_t>(index)].data = static_cast<DWORD_PTR>(lParam);
      return TRUE;
    }
    case CB_SHOWDROPDOWN:
      if (wParam != 0) {
        OpenList(*c);
      } else {
        CloseList(*c, false);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return c->list != nullptr ? TRUE : FALSE;
    case CB_GETITEMHEIGHT:
      return static_cast<INT_PTR>(wParam) == -1 ? c->fieldHeight - 2 * (kBorder + 1) : c->itemHeight;
    case CB_SETITEMHEIGHT:
      if (lParam <= 0 || lParam > 255) return CB_ERR;
      // Index -1 addresses the field, whose window is resized at once; any other index sets the
      // one height shared by all rows.
      if (static_cast<INT_PTR>(wParam) == -1) {
        c->fieldHeight = static_cast<int>(lParam) + 2 * (kBorder + 1);
        FitField(*c);
      } else {
        c->itemHeight = static_cast<int>(lParam);
      }
      InvalidateField(*c);
      return CB_OKAY;
    case CB_GETTOPINDEX:
      return c->top;
    case CB_SETTOPINDEX: {
      const auto index = static_cast<int>(wParam);
      if (!Valid(*c, index)) return CB_ERR;
      // Keeps the last page full: with ten items and four rows, asking for item 8 gives 6.
      c->top = std::clamp(index, 0, std::max(0, Count(*c) - VisibleRows(*c)));
      if (c->list != nullptr) InvalidateRect(c->list, nullptr, FALSE);
      return CB_OKAY;
    }
    case CB_GETDROPPEDCONTROLRECT:
      if (auto* r = reinterpret_cast<RECT*>(lParam)) {
        GetWindowRect(hwnd, r);
        // Measured from the top of the field with the height given at creation, whether or not the
        // list is open.
        r->bottom = r->top + std::max(c->totalHeight, c->fieldHeight);
      }
      return TRUE;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterComboBoxClass() {
  WNDCLASSA wc{};
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = ComboProc;
  // Room for the one pointer that ComboOf reads; the list class below reserves the same space for
  // the handle of its combo box.
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = WC_COMBOBOXA;
  RegisterClassA(&wc);

  WNDCLASSA list{};
  list.style = CS_GLOBALCLASS | CS_SAVEBITS;
  list.lpfnWndProc = ListProc;
  list.cbWndExtra = sizeof(LONG_PTR);
  list.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  list.lpszClassName = kListClass;
  RegisterClassA(&list);
}

}  // namespace uao::user::controls
