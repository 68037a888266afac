// Where a thread's message queue takes its input from: a display driver feeds mouse and key
// events through this interface. Without a driver the queue reads from a source that never
// has input, so message loops end as soon as their own messages are done.
#pragma once

#include "platform/win/types.h"

namespace uao::user {

class InputSource {
 public:
  virtual ~InputSource() = default;

  // Moves the next waiting input message into msg without blocking; false when none waits.
  // The driver fills time (QueueClock) and pt (screen coordinates). Raw input leaves hwnd
  // null: mouse messages (WM_MOUSEMOVE, button downs and ups, WM_MOUSEWHEEL with the delta
  // in the high word of wParam) then go where input.h says, with wParam and lParam filled
  // in, and key messages (wParam the virtual key, lParam the repeat count and flags) to the
  // focus window. A message with a window goes to that window as it is.
  virtual bool Poll(MSG& msg) = 0;

  // Blocks until input may be waiting. False when no input will come any more: the message
  // queue then ends its loops instead of waiting.
  virtual bool Wait() = 0;
};

// Installs the source of every message queue and returns the previous one. Null stands for
// the source without input, as argument and as result. The caller keeps ownership.
InputSource* SetInputSource(InputSource* source);
InputSource& CurrentInputSource();

// The clock of message times: milliseconds since the first use.
DWORD QueueClock();

}  // namespace uao::user
