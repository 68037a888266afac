// The input state of the user-interface thread, for the files of this layer.
#pragma once

#include <array>

#include "platform/user/input.h"
#include "platform/win/types.h"

namespace uao::user::detail {

struct Caret {
  HWND window = nullptr;
  int width = 0;
  int height = 0;
  POINT pos{};
  // ShowCaret and HideCaret count; the caret shows at 0.
  int hidden = 1;
};

struct InputState {
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HCURSOR cursor = nullptr;
  int cursorShown = 0;
  // Where the input last put the cursor, in screen coordinates.
  POINT cursorPos{};
  std::array<BYTE, 256> keys{};
  std::array<BYTE, 256> asyncKeys{};
  Caret caret;
};

InputState& Input();

// SetActiveWindow with the WM_ACTIVATE state to send (WA_ACTIVE or WA_CLICKACTIVE).
HWND Activate(HWND hWnd, WORD how);

// Applies a key or button change to a key table: down sets bit 7, a press toggles bit 0.
void ApplyKey(std::array<BYTE, 256>& keys, UINT message, WPARAM vk);

// Addresses raw input from the driver (hwnd null) to its window when it is read from the
// driver: mouse messages by capture and position, keys by focus. False when the input has
// no receiver.
bool RouteInput(MSG& msg);
// What happens as an input message is taken from the queue: key states, WM_MOUSEACTIVATE,
// WM_SETCURSOR. False when the window asked for the message to be eaten.
bool DeliverInput(const MSG& msg);

// The caret's window and rectangle (client coordinates) when it is shown, else false.
bool ShownCaret(HWND& window, RECT& rect);

}  // namespace uao::user::detail
