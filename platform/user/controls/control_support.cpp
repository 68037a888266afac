/*
 * Both functions use SendMessageA, so the parent's handler has finished, and may have destroyed
 * the control, by the time they return. A control without a parent notifies nobody and gets the
 * system colours.
 */
#include "platform/user/controls/control_support.h"

#include "platform/gdi/gdi.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace uao::user::controls {

void NotifyParent(HWND control, WORD code) {
  const HWND parent = GetParent(control);
  if (parent == nullptr) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
               reinterpret_cast<LPARAM>(control));
}

HBRUSH ControlColor(HWND control, HDC dc, UINT message) {
  const HWND parent = GetParent(control);
  if (parent != nullptr) {
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    if (brush != nullptr) return brush;
  }
  const int background = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_3DFACE;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(background));
  // The system owns this brush, so callers must not delete it.
  return GetSysColorBrush(background);
}

}  // namespace uao::user::controls
