// The standard controls: the window classes EDIT, BUTTON, STATIC, COMBOBOX and
// msctls_trackbar32, each a real window that paints itself, reacts to the mouse and the keys
// and notifies its parent (WM_COMMAND notifications, WM_HSCROLL / WM_VSCROLL, WM_CTLCOLOR*,
// WM_MEASUREITEM / WM_DRAWITEM) as the platform's controls do.
//
// EDIT: single-line or multi-line (ES_MULTILINE) with word wrap unless ES_AUTOHSCROLL or
// WS_HSCROLL; selection by mouse and keys; caret; clipboard within the process; ES_LEFT,
// ES_CENTER, ES_RIGHT, ES_UPPERCASE, ES_LOWERCASE, ES_NUMBER, ES_READONLY, ES_NOHIDESEL,
// ES_AUTOVSCROLL, ES_AUTOHSCROLL, ES_WANTRETURN; double-byte characters are one character.
// The text limit (EM_LIMITTEXT, 30000 bytes at first) holds for typing, pasting and
// EM_REPLACESEL, not for WM_SETTEXT. Without ES_AUTOVSCROLL or WS_VSCROLL a multi-line
// control refuses input that needs more lines than it shows, and without ES_AUTOHSCROLL or
// WS_HSCROLL a single-line control refuses input wider than it is. Undo and password
// characters are not offered (EM_CANUNDO answers FALSE). The default margins are 0.
// EM_CHARFROMPOS answers -1 for a point outside the client area.
#pragma once

#include "platform/win/types.h"

// What WM_COMPAREITEM carries in lParam: a sorted owner-drawn list whose entries have no text
// asks its owner to order two entries (answer -1, 0 or 1).
struct COMPAREITEMSTRUCT {
  UINT CtlType;  // NOLINT(readability-identifier-naming): the platform's field name
  UINT CtlID;    // NOLINT(readability-identifier-naming): the platform's field name
  HWND hwndItem;
  UINT itemID1;
  DWORD_PTR itemData1;
  UINT itemID2;
  DWORD_PTR itemData2;
  DWORD dwLocaleId;
};
using LPCOMPAREITEMSTRUCT = COMPAREITEMSTRUCT*;

// The class names the controls are registered under.
inline constexpr char WC_EDITA[] = "EDIT";
inline constexpr char WC_BUTTONA[] = "BUTTON";
inline constexpr char WC_STATICA[] = "STATIC";
inline constexpr char WC_COMBOBOXA[] = "COMBOBOX";
inline constexpr char TRACKBAR_CLASSA[] = "msctls_trackbar32";

namespace uao::user {

// Registers the control classes once; later calls do nothing. Every creator of controls in
// this library calls it, and a program that creates them by class name calls it first.
void RegisterControlClasses();

namespace controls {

void RegisterEditClass();
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterComboBoxClass();
void RegisterTrackbarClass();

}  // namespace controls
}  // namespace uao::user
