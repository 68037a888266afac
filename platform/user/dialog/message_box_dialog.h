// A message box as a real dialog: the text, wrapped to a comfortable width, over the buttons
// of its type (MB_OK ... MB_RETRYCANCEL), the default one chosen by MB_DEFBUTTON1..3, the
// dialog centred on its owner. Icons are not drawn.
//
// Escape answers IDCANCEL when the box has a Cancel button and IDOK for MB_OK; other boxes
// ignore it. When input runs out the box is dismissed as an unattended one would be: Cancel
// when it has one, else OK (MB_OK), No (MB_YESNO) or Abort (MB_ABORTRETRYIGNORE).
#pragma once

#include "platform/win/types.h"

namespace uao::user {

// The answer (IDOK, IDCANCEL, IDYES, ...); 0 for a type outside MB_OK ... MB_RETRYCANCEL.
int MessageBoxDialog(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // namespace uao::user
