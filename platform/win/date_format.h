// Dates formatted as text by a picture of day, month, year and era elements.
//
// Elements: d (day), dd (day, two digits), ddd (weekday, abbreviated), dddd (weekday); M, MM,
// MMM, MMMM likewise for the month; y (last digit of the year), yy (last two digits), yyyy
// (the full year; three or five y as well); g or gg (the era, "A.D."). Text between single
// quotes is copied as it is, and two single quotes give one. Every other character is copied.
// The weekday comes from the date itself, never from wDayOfWeek.
//
// The default locales of user and system are United States English; other locales fail. A
// valid date has a year of 1601 to 30827, a month of 1 to 12 and a day that the month has.
#pragma once

#include "platform/win/types.h"

using LCID = DWORD;

constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_EN_US = 0x0409;

constexpr DWORD LOCALE_NOUSEROVERRIDE = 0x80000000;
constexpr DWORD DATE_SHORTDATE = 0x00000001;
constexpr DWORD DATE_LONGDATE = 0x00000002;
constexpr DWORD DATE_USE_ALT_CALENDAR = 0x00000004;
constexpr DWORD DATE_YEARMONTH = 0x00000008;
constexpr DWORD DATE_LTRREADING = 0x00000010;
constexpr DWORD DATE_RTLREADING = 0x00000020;

// Formats date (null: today's local date) by picture, or, when picture is null, by the
// locale's short date "M/d/yyyy", long date "dddd, MMMM d, yyyy" or year and month
// "MMMM yyyy" as flags choose; flags other than LOCALE_NOUSEROVERRIDE and DATE_LTRREADING
// must be 0 with a picture. Returns the characters written including the terminator, the
// characters needed when outSize is 0, or 0 with out untouched when the arguments or the
// date are invalid or out is too small.
int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR picture, LPSTR out, int outSize);
