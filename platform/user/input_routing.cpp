// Raw input from the driver becomes messages of windows.
#include "platform/user/input_internal.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_object.h"

namespace uao::user::detail {
namespace {

bool IsMouse(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

bool IsKey(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

WPARAM MouseKeys(const std::array<BYTE, 256>& keys) {
  WPARAM flags = 0;
  if ((keys[VK_LBUTTON] & 0x80) != 0) flags |= MK_LBUTTON;
  if ((keys[VK_RBUTTON] & 0x80) != 0) flags |= MK_RBUTTON;
  if ((keys[VK_MBUTTON] & 0x80) != 0) flags |= MK_MBUTTON;
  if ((keys[VK_SHIFT] & 0x80) != 0) flags |= MK_SHIFT;
  if ((keys[VK_CONTROL] & 0x80) != 0) flags |= MK_CONTROL;
  return flags;
}

// The casts keep the low 16 bits, so a negative coordinate survives as a signed short: -5 becomes
// 0xFFFB.
LPARAM PackPoint(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

}  // namespace

// Records the cursor position and key state before looking for a receiver, so they stay right even
// when the input is dropped. A message that already names a window keeps it and its parameters.
bool RouteInput(MSG& msg) {
  InputState& in = Input();
  if (IsMouse(msg.message)) {
    in.cursorPos = msg.pt;
    // Applied before MouseKeys reads the table, so a button press carries its own MK_ flag.
    ApplyKey(in.asyncKeys, msg.message, 0);
    if (msg.hwnd != nullptr) return true;
    if (msg.message == WM_MOUSEWHEEL) {
      // The wheel turns the focus window's content; its position stays in screen coordinates.
      msg.hwnd = in.focus != nullptr ? in.focus : in.active;
      // The high word holds the wheel movement and is kept; only the flags in the low word are
      // replaced.
      msg.wParam = (msg.wParam & ~WPARAM{0xFFFF}) | MouseKeys(in.asyncKeys);
      msg.lParam = PackPoint(msg.pt);
      return msg.hwnd != nullptr;
    }
    msg.hwnd = in.capture != nullptr ? in.capture : WindowFromPoint(msg.pt);
    if (msg.hwnd == nullptr) return false;
    POINT client = msg.pt;
    ScreenToClient(msg.hwnd, &client);
    msg.wParam = MouseKeys(in.asyncKeys);
    msg.lParam = PackPoint(client);
    return true;
  }
  if (IsKey(msg.message)) {
    msg.pt = in.cursorPos;
    ApplyKey(in.asyncKeys, msg.message, msg.wParam);
    if (msg.hwnd != nullptr) return true;
    msg.hwnd = in.focus != nullptr ? in.focus : in.active;
    return msg.hwnd != nullptr;
  }
  // Other messages pass when they name no window or one that still exists.
  return msg.hwnd == nullptr || FindWindowObject(msg.hwnd) != nullptr;
}

bool DeliverInput(const MSG& msg) {
  InputState& in = Input();
  if (IsKey(msg.message)) {
    ApplyKey(in.keys, msg.message, msg.wParam);
    return true;
  }
  if (!IsMouse(msg.message)) return true;
  ApplyKey(in.keys, msg.message, 0);
  // The window may have been destroyed since the message was routed. The wheel neither activates a
  // window nor sets the cursor.
  if (msg.message == WM_MOUSEWHEEL || FindWindowObject(msg.hwnd) == nullptr) return true;
  // Both messages below take the hit-test code in the low word and the mouse message in the high
  // word.
  const LPARAM hit = MAKELPARAM(HTCLIENT, static_cast<WORD>(msg.message));
  if (IsButtonDown(msg.message)) {
    const HWND top = TopLevelOf(msg.hwnd);
    if (top != in.active) {
      const LRESULT answer = SendMessageA(msg.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), hit);
      if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) Activate(top, WA_CLICKACTIVE);
      // The press is eaten after its key state was recorded, so GetKeyState still reports the
      // button as down.
      if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return false;
    }
  }
  // Looked up again because WM_MOUSEACTIVATE and the activation run window procedures that may
  // destroy the window or take the capture.
  if (in.capture == nullptr && FindWindowObject(msg.hwnd) != nullptr) {
    SendMessageA(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd), hit);
  }
  return true;
}

}  // namespace uao::user::detail
