// What the control procedures share: notifications to the parent, colours asked of the
// parent, and the unpacking of message parameters.
#pragma once

#include "platform/win/messages.h"
#include "platform/win/types.h"

namespace uao::user::controls {

// Sends the parent WM_COMMAND with the control's identifier and the notification code.
void NotifyParent(HWND control, WORD code);

// Asks the parent for the colours of the control on dc with message (one of WM_CTLCOLOR*)
// and returns the brush to fill its background with. When the parent gives no brush, the
// system colours for that kind of control are set on dc and their brush returned.
HBRUSH ControlColor(HWND control, HDC dc, UINT message);

// The client point packed in a mouse message's lParam (signed words).
inline POINT PointFromLParam(LPARAM lParam) {
  const auto packed = static_cast<uintptr_t>(lParam);
  return POINT{static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed))};
}

}  // namespace uao::user::controls
