// Dialog creation, dialog units and the dialog class's procedure.
#include <strings.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/control_draw.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dialog/dialog_state.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/win/rect.h"

namespace uao::user::detail {
namespace {

// The records of the live dialogs made here. Never destroyed, so that dialogs destroyed at
// exit still find it.
std::unordered_map<HWND, DialogState*>& States() {
  // The map holds the only owning pointer to each record: CreateDialogIndirectParamA puts it in,
  // and the WM_NCDESTROY case of DefaultDialogProcessing removes and frees it.
  static auto* states = new std::unordered_map<HWND, DialogState*>;
  return *states;
}

// value * num / den rounded to the nearest integer, halves away from zero.
int Scale(int value, int num, int den) {
  if (den == 0) return 0;
  const int64_t n = int64_t{value} * num;
  // Adding half the divisor before dividing rounds to nearest, and working on absolute values
  // keeps both signs symmetric. Scale(1, 6, 4) is 1.5: (2 * 6 + 4) / 8 gives 2, and -1 gives -2.
  // The product is taken in 64 bits so that it cannot overflow.
  const int64_t q = (2 * std::llabs(n) + std::llabs(den)) / (2 * std::llabs(int64_t{den}));
  return static_cast<int>((n < 0) != (den < 0) ? -q : q);
}

// Messages whose answer the dialog procedure returns itself instead of in DWLP_MSGRESULT.
bool AnswersDirectly(UINT msg) {
  return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_INITDIALOG || msg == WM_COMPAREITEM;
}

// Sets the text colours on the DC as well as returning the brush, so that text drawn afterwards
// matches the background.
HBRUSH DialogColor(HDC dc) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_3DFACE));
  return GetSysColorBrush(COLOR_3DFACE);
}

// The item that Return clicks when the focus is not on a push button: the template's
// BS_DEFPUSHBUTTON item or the one DM_SETDEFID named; 0 for none.
int DefaultId(const DialogState& state) { return state.defaultId; }

// Records the id, then brings the buttons' looks into line with it. Children that report neither
// push button code are skipped, and a button is restyled only when its present look is wrong,
// which avoids needless redraws. An id that matches no child leaves no button drawn as the
// default.
void SetDefaultId(HWND hDlg, DialogState& state, int id) {
  state.defaultId = id;
  for (HWND child = GetWindow(hDlg, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const auto code = static_cast<UINT>(SendMessageA(child, WM_GETDLGCODE, 0, 0));
    if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) == 0) continue;
    const bool isDefault = GetDlgCtrlID(child) == id;
    if (((code & DLGC_DEFPUSHBUTTON) != 0) != isDefault) {
      SendMessageA(child, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
  }
}

// Handles what the dialog procedure did not. The state is null for messages that arrive while the
// window is still being created and for windows of this class that have no record, so each case
// that uses it tests it first.
LRESULT DefaultDialogProcessing(HWND hDlg, DialogState* state, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: {
      const auto dc = reinterpret_cast<HDC>(wParam);
      // The dialog asks itself for the brush by message, which gives the dialog procedure a chance
      // to choose the colour.
      auto brush = reinterpret_cast<HBRUSH>(SendMessageA(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg)));
      if (brush == nullptr) brush = DialogColor(dc);
      RECT client{};
      GetClientRect(hDlg, &client);
      uao::user::controls::FillBackground(dc, client, brush);
      return 1;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORMSGBOX:
      return reinterpret_cast<LRESULT>(DialogColor(reinterpret_cast<HDC>(wParam)));
    case WM_CLOSE:
      // Closing is only a request: it becomes the Cancel button's command, and the dialog
      // procedure decides whether the dialog ends.
      SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL)));
      return 0;
    case WM_SETFOCUS: {
      // Focus goes back to the item remembered in the state if that window still exists, otherwise
      // to the first tab stop.
      HWND target = state != nullptr && IsWindow(state->focus) ? state->focus : GetNextDlgTabItem(hDlg, nullptr, FALSE);
      if (target != nullptr) SetDialogFocus(hDlg, target);
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state != nullptr ? state->font : nullptr);
    case WM_SETFONT:
      if (state != nullptr) {
        state->font = reinterpret_cast<HFONT>(wParam);
        // The units must follow the font, because MapDialogRect and the placing of items during
        // creation read them from the state.
        state->baseUnits = DialogBaseUnits(state->font);
      }
      return 0;
    case DM_GETDEFID: {
      const int id = state != nullptr ? DefaultId(*state) : 0;
      return id != 0 ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(id), DC_HASDEFID)) : 0;
    }
    case DM_SETDEFID:
      if (state != nullptr) SetDefaultId(hDlg, *state, static_cast<int>(wParam));
      return TRUE;
    case WM_NEXTDLGCTL: {
      HWND target = nullptr;
      // The low word of lParam selects the meaning of wParam: nonzero makes it the handle of the
      // target item, zero makes it a direction, with nonzero for the previous item.
      if (LOWORD(static_cast<uintptr_t>(lParam)) != 0) {
        target = reinterpret_cast<HWND>(wParam);
      } else {
        target = GetNextDlgTabItem(hDlg, GetFocus(), wParam != 0 ? TRUE : FALSE);
      }
      if (target != nullptr) SetDialogFocus(hDlg, target);
      return 0;
    }
    case WM_NCDESTROY:
      if (state != nullptr) {
        // The entry goes before the record is freed, so DialogStateOf cannot return a dangling
        // pointer.
        States().erase(hDlg);
        if (state->ownsFont) DeleteObject(state->font);
        delete state;
      }
      return DefWindowProcA(hDlg, msg, wParam, lParam);
    default:
      return DefWindowProcA(hDlg, msg, wParam, lParam);
  }
}

// Sets owned only for a font created here; the stock font used as the fallback must not be deleted
// with the dialog.
HFONT MakeDialogFont(const uao::user::DialogTemplate& dialog, bool& owned) {
  owned = false;
  if ((dialog.style & DS_SETFONT) == 0 || dialog.fontFace == nullptr) {
    return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  }
  // A negative height asks for the character height without internal leading. 8 points at 96 dpi
  // is 10.67, so the height passed is -11.
  const int height = -Scale(dialog.pointSize, uao::gdi::ScreenDpi(), 72);
  HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, dialog.fontFace);
  if (font == nullptr) return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  owned = true;
  return font;
}

RECT MapUnits(SIZE units, LONG x, LONG y, LONG cx, LONG cy) {
  // The right and bottom edges are scaled, not the width and height, so items that touch in dialog
  // units also touch in pixels. With a base width of 6, x 1 and width 1 map to 2 and 3, and a
  // neighbour at x 2 also starts at 3; scaling the width alone would give 2 and an overlap.
  return RECT{Scale(x, units.cx, 4), Scale(y, units.cy, 8), Scale(x + cx, units.cx, 4), Scale(y + cy, units.cy, 8)};
}

// A child window cannot own a dialog, so this climbs to the first ancestor without WS_CHILD, or
// null.
HWND TopLevelOwner(HWND hWnd) {
  while (hWnd != nullptr && (GetWindowLongA(hWnd, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) != 0) {
    hWnd = GetParent(hWnd);
  }
  return hWnd;
}

// The dialog's window rectangle in the coordinates CreateWindowEx takes.
RECT PlaceDialog(const uao::user::DialogTemplate& dialog, SIZE units, HWND parent) {
  RECT r = MapUnits(units, dialog.x, dialog.y, dialog.cx, dialog.cy);
  const bool child = (dialog.style & WS_CHILD) != 0;
  if (child || parent == nullptr || (dialog.style & DS_ABSALIGN) != 0) {
    // The template position is final for child dialogs, and for dialogs with no parent or with
    // DS_ABSALIGN unless they are to be centred. Any other position is relative to the parent's
    // client area and still has to be moved to screen coordinates.
    if ((dialog.style & DS_CENTER) == 0 || child) return r;
  }
  RECT area{};
  if (parent != nullptr) {
    GetClientRect(parent, &area);
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    OffsetRect(&area, origin.x, origin.y);
  } else {
    area = RECT{0, 0, GetDeviceCaps(uao::gdi::ScreenDC(), HORZRES), GetDeviceCaps(uao::gdi::ScreenDC(), VERTRES)};
  }
  const LONG width = r.right - r.left;
  const LONG height = r.bottom - r.top;
  if ((dialog.style & DS_CENTER) != 0) {
    // With an area 800 wide starting at 100 and a dialog 300 wide, left becomes 100 + 250 = 350.
    r.left = area.left + (area.right - area.left - width) / 2;
    r.top = area.top + (area.bottom - area.top - height) / 2;
  } else {
    r.left += area.left;
    r.top += area.top;
  }
  r.right = r.left + width;
  r.bottom = r.top + height;
  return r;
}

bool IsGroupBox(const uao::user::DialogItem& layout) {
  // A class given as a small integer is not a string, so it must be ruled out before the
  // comparison reads it.
  return layout.windowClass != nullptr && !IS_INTRESOURCE(layout.windowClass) &&
         strcasecmp(layout.windowClass, WC_BUTTONA) == 0 && (layout.style & BS_TYPEMASK) == BS_GROUPBOX;
}

void AddStrings(HWND item, const uao::user::DialogItem& layout) {
  for (LPCSTR entry : layout.strings) SendMessageA(item, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
}

}  // namespace

// Gives null for a window that has no record or no longer exists. The pointer lasts only until the
// dialog is destroyed, so look it up again after sending messages.
DialogState* DialogStateOf(HWND hDlg) {
  const auto it = States().find(hDlg);
  return it != States().end() && IsWindow(hDlg) ? it->second : nullptr;
}

void RegisterDialogClass() {
  // The static makes registration happen once, however many dialogs are created. A failure is not
  // reported here; it shows when creating the window fails.
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = DefDlgProcA;
    // Reserves the extra bytes that the DWLP_ offsets address.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_DIALOGA;
    return RegisterClassA(&wc) != 0;
  }();
  static_cast<void>(registered);
}

}  // namespace uao::user::detail

using uao::user::detail::DialogState;
using uao::user::detail::DialogStateOf;

namespace uao::user {

SIZE DialogBaseUnits(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE extent{};
  GetTextExtentPoint32A(dc, kLetters, 52, &extent);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  // The font must be out of the DC before its owner can delete it.
  SelectObject(dc, old);
  DeleteDC(dc);
  // The extent covers 52 letters, so dividing by 26 gives twice the average width, and adding 1
  // before halving rounds it. An extent of 338 gives 13, then 14 / 2 = 7.
  return SIZE{(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

}  // namespace uao::user

LONG GetDialogBaseUnits() {
  static const SIZE units = uao::user::DialogBaseUnits(nullptr);
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(units.cx), static_cast<WORD>(units.cy)));
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect) {
  const DialogState* state = DialogStateOf(hDlg);
  if (state == nullptr || lpRect == nullptr) return FALSE;
  const SIZE u = state->baseUnits;
  *lpRect = uao::user::detail::MapUnits(u, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                                        lpRect->bottom - lpRect->top);
  return TRUE;
}

LRESULT DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  DialogState* state = DialogStateOf(hDlg);
  // Still null while CreateWindowExA runs, since it is stored only afterwards, so the dialog
  // procedure does not see the creation messages and they get default processing.
  const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
  if (proc != nullptr) {
    // Cleared so that a procedure that answers TRUE without setting a result returns 0, not the
    // result of an earlier message. A message sent to the same dialog from inside the procedure
    // clears it too, so the result has to be set after such sends.
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
    const INT_PTR handled = proc(hDlg, Msg, wParam, lParam);
    if (handled != 0) {
      if (uao::user::detail::AnswersDirectly(Msg)) return handled;
      // The procedure may have destroyed the dialog, and its extra bytes with it.
      return IsWindow(hDlg) ? GetWindowLongPtrA(hDlg, DWLP_MSGRESULT) : 0;
    }
    if (!IsWindow(hDlg)) return 0;
    // The call may have changed or freed the record, so the earlier pointer is not reused.
    state = DialogStateOf(hDlg);
  }
  return uao::user::detail::DefaultDialogProcessing(hDlg, state, Msg, wParam, lParam);
}

// Builds the dialog in a fixed order: font, base units, window, record, items, WM_INITDIALOG,
// focus, show. Each step needs the ones before it, and since messages sent on the way can run code
// that destroys the dialog, its existence is checked again between steps.
HWND CreateDialogIndirectParamA(HINSTANCE hInstance, const uao::user::DialogTemplate* lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  if (lpTemplate == nullptr || lpTemplate->signature != uao::user::kDialogTemplateSignature) return nullptr;
  uao::user::RegisterControlClasses();
  uao::user::detail::RegisterDialogClass();
  const uao::user::DialogTemplate& dialog = *lpTemplate;

  auto state = std::make_unique<DialogState>();
  state->font = uao::user::detail::MakeDialogFont(dialog, state->ownsFont);
  state->baseUnits = uao::user::DialogBaseUnits(state->font);
  // The position is worked out against this window too, so a dialog opened from a control is
  // placed relative to the control's top-level window.
  const HWND owner = (dialog.style & WS_CHILD) != 0 ? hWndParent : uao::user::detail::TopLevelOwner(hWndParent);
  const RECT place = uao::user::detail::PlaceDialog(dialog, state->baseUnits, owner);

  // WS_VISIBLE is held back until the end, so the dialog does not appear half built.
  const HWND hDlg =
      CreateWindowExA(dialog.exStyle, WC_DIALOGA, dialog.caption, dialog.style & ~WS_VISIBLE, place.left, place.top,
                      place.right - place.left, place.bottom - place.top, owner, nullptr, hInstance, nullptr);
  if (hDlg == nullptr) {
    // The unique_ptr frees the record but not the font handle.
    if (state->ownsFont) DeleteObject(state->font);
    return nullptr;
  }
  const HFONT font = state->font;
  // From here the window owns the record through WM_NCDESTROY, so later failures only need to
  // destroy the window.
  uao::user::detail::States()[hDlg] = state.release();
  SetWindowLongPtrA(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(lpDialogFunc));

  // The template gives the client size; borders come on top of it.
  RECT client{};
  GetClientRect(hDlg, &client);
  // If a window 200 wide has a client width of 194, the extra is 6, and widening the window to 206
  // makes the client area the 200 that was asked for.
  const LONG extraWidth = (place.right - place.left) - client.right;
  const LONG extraHeight = (place.bottom - place.top) - client.bottom;
  if (extraWidth != 0 || extraHeight != 0) {
    MoveWindow(hDlg, place.left, place.top, place.right - place.left + extraWidth,
               place.bottom - place.top + extraHeight, FALSE);
  }
  // The record has to be registered by now, because the default handling stores the font and
  // recomputes the units there.
  if ((dialog.style & DS_SETFONT) != 0) SendMessageA(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  std::vector<HWND> groupBoxes;
  for (const uao::user::DialogItem& layout : dialog.items) {
    if (!IsWindow(hDlg)) return nullptr;
    const DialogState* current = DialogStateOf(hDlg);
    // Uses the record's current units, which WM_SETFONT may have changed since the dialog was
    // placed.
    const RECT r = uao::user::detail::MapUnits(current->baseUnits, layout.x, layout.y, layout.cx, layout.cy);
    const HWND item = CreateWindowExA(layout.exStyle, layout.windowClass, layout.text, layout.style | WS_CHILD, r.left,
                                      r.top, r.right - r.left, r.bottom - r.top, hDlg,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.id)), hInstance, nullptr);
    if (item == nullptr) {
      if ((dialog.style & DS_NOFAILCREATE) != 0) continue;
      // Destroying the dialog also destroys the items made so far and releases the record.
      DestroyWindow(hDlg);
      return nullptr;
    }
    SendMessageA(item, WM_SETFONT, reinterpret_cast<WPARAM>(current->font), FALSE);
    uao::user::detail::AddStrings(item, layout);
    if (uao::user::detail::IsGroupBox(layout)) groupBoxes.push_back(item);
    // The first item that reports itself as a default push button sets the default id; later ones
    // do not replace it. The record is looked up again because the item's messages may have ended
    // the dialog.
    if (DialogState* live = DialogStateOf(hDlg); live != nullptr && live->defaultId == 0 &&
                                                 (SendMessageA(item, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
      live->defaultId = layout.id;
    }
  }

  // Group boxes go below every other item: they frame them, and clicks inside the frame are
  // for the items.
  for (HWND box : groupBoxes) {
    // The flags leave position, size and activation alone, so only the stacking order changes.
    SetWindowPos(box, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  const HWND first = GetNextDlgTabItem(hDlg, nullptr, FALSE);
  // A zero answer means that the procedure has placed the focus itself, and it is then left where
  // it is.
  const LRESULT setFocus = SendMessageA(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), dwInitParam);
  if (!IsWindow(hDlg)) return nullptr;
  // The procedure may have destroyed the first item while keeping the dialog.
  if (setFocus != 0 && first != nullptr && IsWindow(first)) uao::user::SetDialogFocus(hDlg, first);
  if ((dialog.style & WS_VISIBLE) != 0) ShowWindow(hDlg, SW_SHOWNORMAL);
  return hDlg;
}

HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
  // A null template is turned away by the first check there, so a failed lookup comes back as a
  // null window.
  return CreateDialogIndirectParamA(hInstance, uao::user::FindDialogTemplate(hInstance, lpTemplateName), hWndParent,
                                    lpDialogFunc, dwInitParam);
}
