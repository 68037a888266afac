// Focus, activation, capture and key states.
#include <algorithm>
#include <cstring>

#include "platform/user/input_internal.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_object.h"

using uao::user::detail::FindWindowObject;
using uao::user::detail::Input;
using uao::user::detail::InputState;

namespace uao::user::detail {

// Each thread has its own state. The reference stays valid while handlers run, so callers keep it
// across SendMessageA and reread its fields.
InputState& Input() {
  // Never destroyed: windows destroyed at exit still clear their focus and capture.
  thread_local auto* state = new InputState;
  return *state;
}

// In each entry bit 0x80 means held and bit 0x01 is a toggle. The toggle flips only on a press
// from the up state, so key repeat leaves it alone: from 0x00 a press gives 0x81, a repeat 0x81,
// the release 0x01 and the next press 0x80.
void ApplyKey(std::array<BYTE, 256>& keys, UINT message, WPARAM vk) {
  const auto set = [&keys](WPARAM key, bool down) {
    BYTE& k = keys[key & 0xFF];
    if (down && (k & 0x80) == 0) k ^= 0x01;
    k = static_cast<BYTE>(down ? (k | 0x80) : (k & ~0x80));
  };
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
      set(vk, down);
      // The sided keys move their common key too.
      if (vk == VK_LSHIFT || vk == VK_RSHIFT) set(VK_SHIFT, down);
      if (vk == VK_LCONTROL || vk == VK_RCONTROL) set(VK_CONTROL, down);
      if (vk == VK_LMENU || vk == VK_RMENU) set(VK_MENU, down);
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      set(VK_LBUTTON, message == WM_LBUTTONDOWN);
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      set(VK_RBUTTON, message == WM_RBUTTONDOWN);
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      set(VK_MBUTTON, message == WM_MBUTTONDOWN);
      break;
    default:
      break;
  }
}

// Takes focus and activation out of hWnd and its descendants; capture and caret go only when
// destroying. hWnd must still be a known window here, or SendMessageA would drop the messages that
// tell it of the loss.
void LeaveTree(HWND hWnd, bool destroying) {
  InputState& in = Input();
  const auto inTree = [hWnd](HWND w) { return w != nullptr && (w == hWnd || IsChild(hWnd, w)); };
  if (destroying && inTree(in.capture)) ReleaseCapture();
  if (inTree(in.focus)) {
    // A child's parent takes the focus, as a dialog keeps it when a control goes away.
    const HWND parent =
        (GetWindowLongA(hWnd, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) != 0 ? GetParent(hWnd) : nullptr;
    SetFocus(parent);
  }
  if (in.active == hWnd) {
    // Activation goes to the owner, else to the next visible, enabled top-level window.
    HWND next = GetWindow(hWnd, GW_OWNER);
    if (next == nullptr || !IsWindowVisible(next) || !IsWindowEnabled(next)) {
      next = nullptr;
      // Activate puts each window it activates at the front of this list, so the search favours
      // recent ones. The call comes after the loop because it reorders the list being walked.
      for (HWND top : TopLevels()) {
        if (top != hWnd && IsWindowVisible(top) && IsWindowEnabled(top)) {
          next = top;
          break;
        }
      }
    }
    SetActiveWindow(next);
    // A WM_ACTIVATE handler may have made hWnd active again; the field is then cleared without
    // messages, so that the leaving window does not stay active.
    if (Input().active == hWnd) Input().active = nullptr;
  }
  if (destroying && inTree(in.caret.window)) DestroyCaret();
}

}  // namespace uao::user::detail

HWND SetFocus(HWND hWnd) {
  InputState& in = Input();
  if (hWnd != nullptr && FindWindowObject(hWnd) == nullptr) return nullptr;
  const HWND old = in.focus;
  if (hWnd == old) return old;
  if (hWnd != nullptr) {
    const HWND top = uao::user::detail::TopLevelOf(hWnd);
    // Activation comes first because Activate drops a focus that lies outside the active window.
    if (top != in.active) SetActiveWindow(top);
    // Activation may have moved the focus already.
    if (in.focus == hWnd || FindWindowObject(hWnd) == nullptr) return old;
  }
  // Read again, since activation may have cleared the focus. When it moves from A to B in another
  // top-level window, Activate has already sent A its WM_KILLFOCUS, so previous is null and A is
  // not told twice, while the caller still gets A.
  const HWND previous = in.focus;
  in.focus = hWnd;
  if (previous != nullptr) SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  // Skipped when the WM_KILLFOCUS handler has moved the focus elsewhere.
  if (hWnd != nullptr && in.focus == hWnd) SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return old;
}

HWND GetFocus() { return Input().focus; }

HWND uao::user::detail::Activate(HWND hWnd, WORD how) {
  InputState& in = Input();
  if (hWnd != nullptr) {
    hWnd = uao::user::detail::TopLevelOf(hWnd);
    if (hWnd == nullptr) return nullptr;
  }
  const HWND old = in.active;
  if (hWnd == old) return old;
  // Stored before any message goes out, so handlers calling GetActiveWindow see the new window and
  // a nested call for it returns at once.
  in.active = hWnd;
  if (hWnd != nullptr) {
    auto& tops = uao::user::detail::TopLevels();
    tops.erase(std::remove(tops.begin(), tops.end(), hWnd), tops.end());
    tops.insert(tops.begin(), hWnd);
  }
  if (old != nullptr) SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hWnd));
  if (hWnd != nullptr && in.active == hWnd) {
    SendMessageA(hWnd, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
  }
  // The focus never stays in a window that is no longer active.
  if (in.focus != nullptr && uao::user::detail::TopLevelOf(in.focus) != in.active) SetFocus(nullptr);
  return old;
}

HWND SetActiveWindow(HWND hWnd) { return uao::user::detail::Activate(hWnd, WA_ACTIVE); }

HWND GetActiveWindow() { return Input().active; }
HWND GetForegroundWindow() { return Input().active; }

BOOL SetForegroundWindow(HWND hWnd) {
  if (FindWindowObject(hWnd) == nullptr) return FALSE;
  SetActiveWindow(hWnd);
  return TRUE;
}

HWND SetCapture(HWND hWnd) {
  InputState& in = Input();
  const HWND old = in.capture;
  if (FindWindowObject(hWnd) == nullptr || hWnd == old) return old;
  in.capture = hWnd;
  if (old != nullptr) SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  return old;
}

HWND GetCapture() { return Input().capture; }

BOOL ReleaseCapture() {
  InputState& in = Input();
  // Cleared before the message, so a handler that calls ReleaseCapture again finds nothing and
  // sends no second WM_CAPTURECHANGED.
  const HWND old = std::exchange(in.capture, nullptr);
  if (old != nullptr) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

SHORT GetKeyState(int nVirtKey) {
  const BYTE k = Input().keys[static_cast<size_t>(nVirtKey) & 0xFF];
  // A held key gives a negative result and the toggle sits in bit 0: 0x81 becomes 0xFF81, 0x01
  // stays 0x0001.
  return static_cast<SHORT>(((k & 0x80) != 0 ? 0xFF80 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vKey) {
  const BYTE k = Input().asyncKeys[static_cast<size_t>(vKey) & 0xFF];
  return static_cast<SHORT>((k & 0x80) != 0 ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* lpKeyState) {
  if (lpKeyState == nullptr) return FALSE;
  std::memcpy(lpKeyState, Input().keys.data(), Input().keys.size());
  return TRUE;
}

// The buffer must hold as many bytes as the keys table; asyncKeys is not changed.
BOOL SetKeyboardState(const BYTE* lpKeyState) {
  if (lpKeyState == nullptr) return FALSE;
  std::memcpy(Input().keys.data(), lpKeyState, Input().keys.size());
  return TRUE;
}
