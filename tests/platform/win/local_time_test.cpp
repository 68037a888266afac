/*
 * Checks that a fixed time overrides GetLocalTime until it is cleared, and that the real clock and
 * tick counter behave sensibly.
 */
#include "platform/win/local_time.h"

#include <gtest/gtest.h>

namespace {

void ExpectPlausible(const SYSTEMTIME& t) {
  EXPECT_GE(t.wYear, 2020);
  EXPECT_GE(t.wMonth, 1);
  EXPECT_LE(t.wMonth, 12);
  EXPECT_GE(t.wDay, 1);
  EXPECT_LE(t.wDay, 31);
  EXPECT_LE(t.wDayOfWeek, 6);
  EXPECT_LE(t.wHour, 23);
  EXPECT_LE(t.wMinute, 59);
  EXPECT_LE(t.wSecond, 59);
  EXPECT_LE(t.wMilliseconds, 999);
}

TEST(LocalTime, FixedTimeReplacesTheClockUntilCleared) {
  // The weekday comes third, before the day: 5 is Friday and 15 the day.
  SYSTEMTIME fixed{2005, 7, 5, 15, 9, 5, 7, 250};
  uao::win::SetFixedLocalTime(&fixed);
  fixed.wYear = 1999;  // the hook keeps its own copy
  SYSTEMTIME t{};
  GetLocalTime(&t);
  EXPECT_EQ(t.wYear, 2005);
  EXPECT_EQ(t.wDay, 15);
  EXPECT_EQ(t.wSecond, 7);

  uao::win::SetFixedLocalTime(nullptr);
  GetLocalTime(&t);
  ExpectPlausible(t);
  GetSystemTime(&t);
  ExpectPlausible(t);
}

TEST(LocalTime, TickCountDoesNotGoBack) {
  const DWORD first = GetTickCount();
  const DWORD second = GetTickCount();
  // Unsigned subtraction survives the counter's wrap: 4 - 0xFFFFFFFF is 5. A step back would give
  // a huge difference.
  EXPECT_LE(static_cast<DWORD>(second - first), 1000u);
}

}  // namespace
