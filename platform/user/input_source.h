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
  // The driver addresses each message to its window and fills time and pt (screen
  // coordinates).
  virtual bool Poll(MSG& msg) = 0;

  // Blocks until input may be waiting. False when no input will come any more: the message
  // queue then ends its loops instead of waiting.
  virtual bool Wait() = 0;
};

// Installs the source of every message queue and returns the previous one. Null stands for
// the source without input, as argument and as result. The caller keeps ownership.
InputSource* SetInputSource(InputSource* source);
InputSource& CurrentInputSource();

}  // namespace uao::user
