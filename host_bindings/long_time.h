// CLongTime: a local date and time as eight 32-bit fields, and the clock that makes one.
#pragma once

#include "platform/win/types.h"

class CLongTime {
 public:
  // All fields zero, so a value never carries stale memory into a file or a comparison.
  CLongTime() = default;
  CLongTime(const CLongTime&) = default;
  CLongTime& operator=(const CLongTime&) = default;

  // The current local date and time (GetLocalTime, so the fixed test clock applies): month
  // 1 to 12, day of the week 0 (Sunday) to 6, hour 0 to 23, as SYSTEMTIME holds them.
  static CLongTime GetTickCount();

  // Seconds from 1 January 1970 00:00 to the local date and time, modulo 2^32.
  DWORD GetTime() const { return m_dwTime; }
  int GetYear() const { return m_iYear; }
  int GetMonth() const { return m_iMonth; }
  int GetDayOfWeek() const { return m_iDayOfWeek; }
  int GetDay() const { return m_iDay; }
  int GetHour() const { return m_iHour; }
  int GetMinute() const { return m_iMinute; }
  int GetSecond() const { return m_iSecond; }

 private:
  DWORD m_dwTime = 0;
  int m_iYear = 0;
  int m_iMonth = 0;
  int m_iDayOfWeek = 0;
  int m_iDay = 0;
  int m_iHour = 0;
  int m_iMinute = 0;
  int m_iSecond = 0;
};

static_assert(sizeof(CLongTime) == 32);
