// Keyboard navigation in dialogs and the modal loop.
#include <vector>

#include "platform/user/dialog/dialog.h"
#include "platform/user/dialog/dialog_state.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal.h"
#include "platform/user/window.h"

using uao::user::detail::DialogState;
using uao::user::detail::DialogStateOf;

namespace {

// Tests the item's own WS_VISIBLE bit and not whether it is on screen, so stops are also found
// while the dialog itself is still hidden.
bool IsTabStop(HWND hWnd) {
  const auto style = static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE));
  return (style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0 && IsWindowEnabled(hWnd) != FALSE;
}

// The direct child of the dialog that holds hWnd (hWnd itself for an item), else null.
HWND ItemOf(HWND hDlg, HWND hWnd) {
  while (hWnd != nullptr && GetParent(hWnd) != hDlg) hWnd = GetParent(hWnd);
  return hWnd;
}

// With a message the control can answer for that one key through lParam; with null it answers for
// its kind in general, as the button tests below need.
UINT DialogCode(HWND hWnd, MSG* msg) {
  return static_cast<UINT>(
      SendMessageA(hWnd, WM_GETDLGCODE, msg != nullptr ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

// Tells the dialog about a click without pressing the button, so the control itself sees no
// message. The control handle in lParam is null when the item does not exist.
void Click(HWND hDlg, int id) {
  const HWND control = GetDlgItem(hDlg, id);
  // A disabled default button does not take Return; a missing one still ends the dialog.
  if (control != nullptr && IsWindowEnabled(control) == FALSE) return;
  SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// A focused push button takes Return itself. Otherwise DM_GETDEFID decides: the id is in the low
// word and counts only when the high word is DC_HASDEFID, else IDOK stands in.
int ReturnTarget(HWND hDlg, HWND focus) {
  if (focus != nullptr) {
    const UINT code = DialogCode(focus, nullptr);
    if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) return GetDlgCtrlID(focus);
  }
  const auto answer = static_cast<uintptr_t>(SendMessageA(hDlg, DM_GETDEFID, 0, 0));
  return HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : IDOK;
}

// Shows the default border on the push button that has the focus, else on the default item.
void UpdateDefaultButton(HWND hDlg, HWND focus) {
  const auto answer = static_cast<uintptr_t>(SendMessageA(hDlg, DM_GETDEFID, 0, 0));
  const int defaultId = HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : 0;
  const bool focusIsButton =
      focus != nullptr && (DialogCode(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
  for (HWND child = GetWindow(hDlg, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const UINT code = DialogCode(child, nullptr);
    if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) == 0) continue;
    // While a push button has the focus, the default item loses its border to it; once the focus
    // moves to another kind of item, the border goes back to the default id.
    const bool shown = focusIsButton ? child == focus : GetDlgCtrlID(child) == defaultId;
    // Buttons that already look right get no BM_SETSTYLE, which spares them a repaint on every
    // focus change.
    if (((code & DLGC_DEFPUSHBUTTON) != 0) != shown) {
      SendMessageA(child, BM_SETSTYLE, shown ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
  }
}

}  // namespace

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!IsWindow(hDlg)) return nullptr;
  std::vector<HWND> items;
  for (HWND child = GetWindow(hDlg, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    items.push_back(child);
  }
  if (items.empty()) return nullptr;
  // hCtl may lie deeper than the dialog's direct children, such as a window inside a compound
  // control, so the search starts from the item that contains it. A null hCtl gives null and
  // matches no child.
  const HWND from = ItemOf(hDlg, hCtl);
  size_t index = items.size();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == from) index = i;
  }
  const size_t count = items.size();
  // Without a starting item, forward begins at the first item and backward at the last.
  size_t pos = index == count ? (bPrevious ? 0 : count - 1) : index;
  // The last of the count steps comes back to the starting item, so a sole tab stop is returned as
  // its own successor.
  for (size_t step = 0; step < count; ++step) {
    // Adding count before subtracting keeps the unsigned position from wrapping below zero. With 4
    // items and no start, forward goes from 3 to (3 + 1) % 4 = 0 and backward from 0 to (0 + 3) %
    // 4 = 3.
    pos = bPrevious ? (pos + count - 1) % count : (pos + 1) % count;
    if (IsTabStop(items[pos])) return items[pos];
  }
  return from != nullptr && IsTabStop(from) ? from : nullptr;
}

namespace uao::user {

// Moves the focus as keyboard navigation does: the text of an edit-like item is selected whole
// first, and the default border is brought in line once the focus has moved.
void SetDialogFocus(HWND hDlg, HWND hCtl) {
  if ((DialogCode(hCtl, nullptr) & DLGC_HASSETSEL) != 0) SendMessageA(hCtl, EM_SETSEL, 0, -1);
  SetFocus(hCtl);
  // The record is looked up after SetFocus, because the focus messages run window procedures that
  // may have destroyed the dialog.
  if (DialogState* state = DialogStateOf(hDlg)) state->focus = hCtl;
  UpdateDefaultButton(hDlg, hCtl);
}

// A dialog without a record counts as ended, so the modal loop also stops when the window was
// destroyed without EndDialog.
bool DialogEnded(HWND hDlg) {
  const DialogState* state = DialogStateOf(hDlg);
  return state == nullptr || state->ended;
}

// Pumps the messages of all the thread's windows until the dialog is marked as ended. The window
// is not destroyed here; that is left to the caller. The result is -1 when the record is gone or
// no result was set.
INT_PTR RunModalDialog(HWND hDlg, const PreTranslate& preTranslate) {
  // When input runs out the dialog is cancelled as the user would cancel it.
  const ModalLoopScope scope([hDlg] {
    // Posted and not sent, so the cancel comes through GetMessageA and the loop like any other
    // command.
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL)));
  });
  MSG msg{};
  while (!DialogEnded(hDlg)) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      // The program quits: the dialog ends, and the loops outside it see the quit too.
      if (!DialogEnded(hDlg)) EndDialog(hDlg, IDCANCEL);
      // GetMessageA has already taken the quit from the queue, so it is posted again with the same
      // exit code.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (preTranslate && preTranslate(msg)) continue;
    // IsDialogMessageA dispatches the messages it accepts, so only those for windows outside the
    // dialog are dispatched here; doing both would deliver a message twice.
    if (IsDialogMessageA(hDlg, &msg) == FALSE) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  const DialogState* state = DialogStateOf(hDlg);
  return state != nullptr ? state->result : -1;
}

}  // namespace uao::user

// Only marks the dialog, so a dialog procedure can call it in the middle of a message; the modal
// loop notices once that message returns. A second call replaces the result.
BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
  DialogState* state = DialogStateOf(hDlg);
  if (state == nullptr) return FALSE;
  state->ended = true;
  state->result = nResult;
  return TRUE;
}

// TRUE means that the message is finished, either used for navigation or already dispatched, and
// the caller must not dispatch it again.
BOOL IsDialogMessageA(HWND hDlg, LPMSG lpMsg) {
  if (lpMsg == nullptr || !IsWindow(hDlg)) return FALSE;
  if (lpMsg->hwnd != hDlg && IsChild(hDlg, lpMsg->hwnd) == FALSE) return FALSE;
  const HWND focus = GetFocus();
  if (DialogState* state = DialogStateOf(hDlg); state != nullptr && focus != nullptr && IsChild(hDlg, focus)) {
    state->focus = focus;
  }
  if (lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_CHAR) {
    const UINT code = DialogCode(lpMsg->hwnd, lpMsg);
    const bool wanted = (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0;
    const auto key = static_cast<UINT>(lpMsg->wParam);
    if (lpMsg->message == WM_KEYDOWN && !wanted) {
      switch (key) {
        case VK_TAB:
          if ((code & DLGC_WANTTAB) == 0) {
            // The down state is bit 15 of a SHORT, so a held Shift key makes the value negative.
            const HWND next = GetNextDlgTabItem(hDlg, focus, GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE);
            if (next != nullptr) uao::user::SetDialogFocus(hDlg, next);
            // Tab is used up even when there is no item to go to.
            return TRUE;
          }
          break;
        case VK_RETURN:
          Click(hDlg, ReturnTarget(hDlg, focus));
          return TRUE;
        case VK_ESCAPE:
          Click(hDlg, IDCANCEL);
          return TRUE;
        default:
          break;
      }
    }
    // The characters of those keys are not typed into the items.
    if (lpMsg->message == WM_CHAR && !wanted &&
        (key == '\r' || key == 0x1B || (key == '\t' && (code & DLGC_WANTTAB) == 0))) {
      // Return, Escape and Tab used for navigation leave above before TranslateMessage, so this
      // catches such characters arriving another way, for example from VK_PACKET.
      return TRUE;
    }
  }
  TranslateMessage(lpMsg);
  DispatchMessageA(lpMsg);
  return TRUE;
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, const uao::user::DialogTemplate* hDialogTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  HWND owner = hWndParent;
  // Climbs from a child window to its top-level window, since disabling just the child would leave
  // the rest of that window usable behind the dialog.
  while (owner != nullptr && (GetWindowLongA(owner, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) != 0) {
    owner = GetParent(owner);
  }
  // An owner that was already disabled, say by an outer modal dialog, must stay so afterwards;
  // hence it is enabled again only if it was disabled here.
  const bool disableOwner = owner != nullptr && IsWindowEnabled(owner) != FALSE;
  if (disableOwner) EnableWindow(owner, FALSE);
  const HWND hDlg = CreateDialogIndirectParamA(hInstance, hDialogTemplate, owner, lpDialogFunc, dwInitParam);
  INT_PTR result = -1;
  if (hDlg != nullptr) {
    // The dialog procedure may call EndDialog while the dialog is being created. Such a dialog is
    // never shown, and its result is read straight from the record.
    if (!uao::user::DialogEnded(hDlg)) {
      ShowWindow(hDlg, SW_SHOWNORMAL);
      result = uao::user::RunModalDialog(hDlg);
    } else if (const DialogState* state = DialogStateOf(hDlg)) {
      result = state->result;
    }
  }
  // The owner is enabled before the dialog goes, so that it gets the activation back.
  if (disableOwner) EnableWindow(owner, TRUE);
  // The dialog may have been destroyed during the loop. The result was copied earlier because the
  // record belongs to the window.
  if (hDlg != nullptr && IsWindow(hDlg)) DestroyWindow(hDlg);
  return result;
}

INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
  const uao::user::DialogTemplate* dialog = uao::user::FindDialogTemplate(hInstance, lpTemplateName);
  if (dialog == nullptr) return -1;
  return DialogBoxIndirectParamA(hInstance, dialog, hWndParent, lpDialogFunc, dwInitParam);
}
