// The dialog manager: dialogs built from our templates (dialog_template.h), dialog units,
// modal loops with a disabled owner, keyboard navigation (Tab and Shift+Tab among WS_TABSTOP
// items, Return to the focused push button or the default button, Escape to IDCANCEL) and
// the dialog item helpers.
//
// A modal loop ends when the dialog calls EndDialog or is destroyed. When input runs out
// (modal.h) the dialog is posted WM_COMMAND IDCANCEL, as if the user had cancelled it. On
// WM_QUIT it ends with IDCANCEL and the WM_QUIT is posted again for the loops outside it.
#pragma once

#include <functional>

#include "platform/user/dialog/dialog_template.h"
#include "platform/win/messages.h"
#include "platform/win/types.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// The dialog class and the layout of its extra window bytes.
inline constexpr char WC_DIALOGA[] = "#32770";
constexpr int DWLP_DLGPROC = DWLP_MSGRESULT + static_cast<int>(sizeof(LRESULT));
constexpr int DWLP_USER = DWLP_DLGPROC + static_cast<int>(sizeof(DLGPROC));
constexpr int DLGWINDOWEXTRA = DWLP_USER + static_cast<int>(sizeof(LONG_PTR));

// Creates the dialog and its items, sends WM_SETFONT (with DS_SETFONT), then WM_INITDIALOG
// (wParam the first tab-stop item, lParam dwInitParam); when that answers TRUE the focus goes
// to that item. Shows the dialog when the template has WS_VISIBLE. Null when the template or
// an item cannot be made (an item may fail with DS_NOFAILCREATE).
HWND CreateDialogIndirectParamA(HINSTANCE hInstance, const uao::user::DialogTemplate* lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam);
HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam);

// Runs the dialog modally: disables the owner's top-level window, shows the dialog, runs the
// modal loop, enables the owner again and destroys the dialog. Returns EndDialog's result,
// or -1 when the dialog could not be made.
INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, const uao::user::DialogTemplate* hDialogTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam);
INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam);

// Ends the modal loop of the dialog with nResult; the dialog is destroyed by whoever runs it.
BOOL EndDialog(HWND hDlg, INT_PTR nResult);

// Handles the dialog's keyboard navigation for a message taken from the queue; TRUE when
// the message was meant for the dialog or one of its items (it has then been dispatched).
BOOL IsDialogMessageA(HWND hDlg, LPMSG lpMsg);

// The procedure of the dialog class: calls the dialog procedure (DWLP_DLGPROC) and does the
// default processing when it answers FALSE.
LRESULT DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);

// Dialog units to pixels: x and widths times the base width / 4, y and heights times the
// base height / 8, of the dialog's font.
BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);
// The base units of the system font: width in the low word, height in the high word.
LONG GetDialogBaseUnits();

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax);
BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
// Leading and trailing blanks are allowed; anything else that is not a number in range
// sets *lpTranslated to FALSE and returns 0.
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);

namespace uao::user {

// The base units (width, height) of a font, from its letters' average width and its height.
SIZE DialogBaseUnits(HFONT font);

// Runs the modal loop of a dialog made by CreateDialog*: each message is offered to
// preTranslate first (a class library's hook; TRUE means it was handled), then to
// IsDialogMessage, then translated and dispatched. Returns the EndDialog result (-1 when the
// dialog was destroyed without one).
using PreTranslate = std::function<bool(MSG& msg)>;
INT_PTR RunModalDialog(HWND hDlg, const PreTranslate& preTranslate = nullptr);

// Sets the focus to a dialog item as Tab does: an item that takes EM_SETSEL has its text
// selected, and a push button that gets the focus shows itself as the default button.
void SetDialogFocus(HWND hDlg, HWND hCtl);

// Whether EndDialog has been called for the dialog.
bool DialogEnded(HWND hDlg);

}  // namespace uao::user
