/*
 * Fills SYSTEMTIME records from the real-time clock, by way of localtime_r or gmtime_r, and takes
 * the tick count from the monotonic clock. A fixed time set for tests sits behind a mutex and is
 * consulted by GetLocalTime alone. GetSystemTime and GetTickCount therefore keep running while it
 * is set.
 */
#include "platform/win/local_time.h"

#include <ctime>
#include <mutex>
#include <optional>

namespace {

struct FixedTime {
  std::mutex mutex;
  std::optional<SYSTEMTIME> time;
};

FixedTime& Fixed() {
  static FixedTime fixed;
  return fixed;
}

void FromCalendar(const std::tm& tm, long nanoseconds, SYSTEMTIME* time) {
  // std::tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  time->wYear = static_cast<WORD>(tm.tm_year + 1900);
  time->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  time->wDay = static_cast<WORD>(tm.tm_mday);
  time->wHour = static_cast<WORD>(tm.tm_hour);
  time->wMinute = static_cast<WORD>(tm.tm_min);
  // A leap second is shown as the last second of its minute, as SYSTEMTIME has no room for it.
  time->wSecond = static_cast<WORD>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
  // Truncates, so 999999999 ns gives 999 and never 1000.
  time->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}

}  // namespace

void GetLocalTime(SYSTEMTIME* time) {
  {
    FixedTime& fixed = Fixed();
    std::lock_guard lock(fixed.mutex);
    if (fixed.time) {
      *time = *fixed.time;
      return;
    }
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm tm{};
  localtime_r(&now.tv_sec, &tm);
  FromCalendar(tm, now.tv_nsec, time);
}

void GetSystemTime(SYSTEMTIME* time) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm tm{};
  gmtime_r(&now.tv_sec, &tm);
  FromCalendar(tm, now.tv_nsec, time);
}

DWORD GetTickCount() {
  timespec now{};
  // The monotonic clock does not jump when the date is set, so differences between ticks stay
  // meaningful.
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto ms =
      static_cast<unsigned long long>(now.tv_sec) * 1000ULL + static_cast<unsigned long long>(now.tv_nsec) / 1000000ULL;
  return static_cast<DWORD>(ms);
}

namespace uao::win {

void SetFixedLocalTime(const SYSTEMTIME* time) {
  FixedTime& fixed = Fixed();
  std::lock_guard lock(fixed.mutex);
  if (time == nullptr) {
    fixed.time.reset();
  } else {
    fixed.time = *time;
  }
}

}  // namespace uao::win
