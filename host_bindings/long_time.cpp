/*
 * Reads the local clock and also turns its calendar fields into a count of seconds.
 */
#include "host_bindings/long_time.h"

#include <cstdint>

#include "platform/win/local_time.h"

namespace {

// Days from 1970-01-01 to the given civil date in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // Years start in March here, so a leap day falls at the year's end.
  year -= month <= 2 ? 1 : 0;
  // Rounds down for negative years too.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 years has 146097 days; 1970-01-01 gives 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

CLongTime CLongTime::GetTickCount() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  CLongTime t;
  t.m_iYear = now.wYear;
  t.m_iMonth = now.wMonth;
  t.m_iDayOfWeek = now.wDayOfWeek;
  t.m_iDay = now.wDay;
  t.m_iHour = now.wHour;
  t.m_iMinute = now.wMinute;
  t.m_iSecond = now.wSecond;
  const int64_t seconds = DaysFromCivil(now.wYear, now.wMonth, now.wDay) * 86400 + int64_t{now.wHour} * 3600 +
                          int64_t{now.wMinute} * 60 + now.wSecond;
  t.m_dwTime = static_cast<DWORD>(static_cast<uint64_t>(seconds));
  return t;
}
