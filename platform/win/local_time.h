// The clock: local and universal date and time, and milliseconds since start.
#pragma once

#include "platform/win/types.h"

void GetLocalTime(SYSTEMTIME* time);
void GetSystemTime(SYSTEMTIME* time);

// Milliseconds since an arbitrary start, wrapping after about 49.7 days.
DWORD GetTickCount();

namespace uao::win {

// Test hook: GetLocalTime answers this time from now on (copied); null returns to the real clock.
void SetFixedLocalTime(const SYSTEMTIME* time);

}  // namespace uao::win
