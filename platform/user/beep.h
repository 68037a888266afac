// MessageBeep: the system's warning sound. There is no sound device here, so a beep is
// counted, and a display driver or a test can see that input was refused.
#pragma once

#include "platform/win/types.h"

// Any of MB_OK, MB_ICONHAND, ... or 0xFFFFFFFF; every kind is the same beep. Always TRUE.
BOOL MessageBeep(UINT uType);

namespace uao::user {

// How many beeps the thread has made.
unsigned BeepCount();

}  // namespace uao::user
