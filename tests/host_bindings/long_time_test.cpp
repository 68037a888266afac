/*
 * Fixes the local clock at chosen dates and checks the calendar fields and the seconds count that
 * CLongTime::GetTickCount takes from it. A test builds a FixedClock first and then calls
 * GetTickCount, so the results do not depend on the day the test runs. The expected seconds are
 * worked out by hand from the date.
 */
#include "host_bindings/long_time.h"

#include <gtest/gtest.h>

#include "platform/win/local_time.h"

namespace {

// Destruction clears the fixed time with null, also when a test leaves early. Copies are refused
// because the end of a copy would clear the time while the first object is still in scope.
struct FixedClock {
  explicit FixedClock(const SYSTEMTIME& t) { uao::win::SetFixedLocalTime(&t); }
  ~FixedClock() { uao::win::SetFixedLocalTime(nullptr); }
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;
};

TEST(CLongTime, StartsAtZero) {
  const CLongTime t;
  EXPECT_EQ(t.GetTime(), 0u);
  EXPECT_EQ(t.GetYear(), 0);
  EXPECT_EQ(t.GetMonth(), 0);
  EXPECT_EQ(t.GetDayOfWeek(), 0);
  EXPECT_EQ(t.GetDay(), 0);
  EXPECT_EQ(t.GetHour(), 0);
  EXPECT_EQ(t.GetMinute(), 0);
  EXPECT_EQ(t.GetSecond(), 0);
}

TEST(CLongTime, GetTickCountReadsTheLocalClock) {
  // Friday 15 July 2005, 09:05:07: 12979 days after 1 January 1970 (35 years with 9 leap
  // days, then 181 + 14 days), so 12979 * 86400 + 32707 seconds.
  const FixedClock clock(SYSTEMTIME{2005, 7, 5, 15, 9, 5, 7, 250});
  const CLongTime t = CLongTime::GetTickCount();
  EXPECT_EQ(t.GetYear(), 2005);
  EXPECT_EQ(t.GetMonth(), 7);
  EXPECT_EQ(t.GetDayOfWeek(), 5);
  EXPECT_EQ(t.GetDay(), 15);
  EXPECT_EQ(t.GetHour(), 9);
  EXPECT_EQ(t.GetMinute(), 5);
  EXPECT_EQ(t.GetSecond(), 7);
  EXPECT_EQ(t.GetTime(), 1121418307u);

  CLongTime copy;
  copy = t;
  const CLongTime constructed(t);
  for (const CLongTime* c : {static_cast<const CLongTime*>(&copy), &constructed}) {
    EXPECT_EQ(c->GetTime(), t.GetTime());
    EXPECT_EQ(c->GetYear(), 2005);
    EXPECT_EQ(c->GetDayOfWeek(), 5);
    EXPECT_EQ(c->GetSecond(), 7);
  }
}

TEST(CLongTime, TimeWrapsAt32Bits) {
  // 2^32 seconds after the start of 1970 is 7 February 2106, 06:28:16.
  const FixedClock wrap(SYSTEMTIME{2106, 2, 0, 7, 6, 28, 16, 0});
  EXPECT_EQ(CLongTime::GetTickCount().GetTime(), 0u);
  // Replaces the time set by wrap, which is still in scope; both destructors then clear it.
  const FixedClock before(SYSTEMTIME{2106, 2, 0, 7, 6, 28, 15, 0});
  EXPECT_EQ(CLongTime::GetTickCount().GetTime(), 0xFFFFFFFFu);
}

TEST(CLongTime, MonthsAndYearsCountInTheGregorianCalendar) {
  // 1 March 2000 follows 29 February of a leap century: 11017 days after 1970.
  const FixedClock clock(SYSTEMTIME{2000, 3, 3, 1, 0, 0, 0, 0});
  // 30 years with 7 leap days are 10957 days, then 31 + 29 more.
  EXPECT_EQ(CLongTime::GetTickCount().GetTime(), 11017u * 86400u);
}

}  // namespace
