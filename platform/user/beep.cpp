/*
 * Counts beeps in a thread-local variable, so BeepCount answers for the calling thread.
 */
#include "platform/user/beep.h"

namespace {

thread_local unsigned t_beeps = 0;

}  // namespace

BOOL MessageBeep(UINT /*uType*/) {
  ++t_beeps;
  return TRUE;
}

namespace uao::user {

unsigned BeepCount() { return t_beeps; }

}  // namespace uao::user
