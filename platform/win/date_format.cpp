/*
 * Formats a calendar date as United States English text from a picture string. GetDateFormatA
 * checks the arguments, picks a default picture if none is given, takes today's date if none is
 * given, and validates the date. Only then does Format walk the picture and build the text,
 * because it indexes the name tables with the month unchecked. The result is built in a string
 * first, so its size is known before the caller's buffer is touched.
 */
#include "platform/win/date_format.h"

#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/win/local_time.h"

namespace {

// Indexed by the result of DayOfWeek, so Sunday must stay first. The month tables are indexed by
// month - 1.
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> kDayAbbreviations = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
constexpr std::array<const char*, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kEra = "A.D.";

constexpr const char* kShortDate = "M/d/yyyy";
constexpr const char* kLongDate = "dddd, MMMM d, yyyy";
constexpr const char* kYearMonth = "MMMM yyyy";

// Flags that change nothing for a left-to-right Gregorian locale.
constexpr DWORD kHarmlessFlags = LOCALE_NOUSEROVERRIDE | DATE_LTRREADING;

// Century years are leap years only when divisible by 400: 2000 is one, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(const SYSTEMTIME& date) {
  // The month is tested before DaysInMonth is called, which would otherwise index outside its
  // table.
  return date.wYear >= 1601 && date.wYear <= 30827 && date.wMonth >= 1 && date.wMonth <= 12 && date.wDay >= 1 &&
         date.wDay <= DaysInMonth(date.wYear, date.wMonth);
}

// 0 = Sunday, for a date of the Gregorian calendar.
int DayOfWeek(int year, int month, int day) {
  constexpr std::array<int, 12> kMonthOffsets = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as the end of the previous year, so that a leap day affects only
  // the dates after it. For 29 February 2000 the sum is 1999 + 499 - 19 + 4 + 3 + 29 = 2515, and
  // 2515 % 7 = 2, a Tuesday.
  if (month < 3) year -= 1;
  return (year + year / 4 - year / 100 + year / 400 + kMonthOffsets[month - 1] + day) % 7;
}

// Pads with zeros but never cuts: 7 with two digits gives "07", 2024 with one digit gives "2024".
void AppendNumber(std::string& out, int value, int minimumDigits) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < minimumDigits) out.append(minimumDigits - digits.size(), '0');
  out += digits;
}

std::string Format(std::string_view picture, const SYSTEMTIME& date) {
  std::string out;
  size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    if (c == '\'') {
      // Outside a literal a pair of quotes is one quote character, so it must be tested before a
      // literal is opened.
      if (i + 1 < picture.size() && picture[i + 1] == '\'') {
        out += '\'';
        i += 2;
        continue;
      }
      // A quoted literal runs to the next lone quote, or to the end of an unclosed picture.
      for (++i; i < picture.size(); ++i) {
        if (picture[i] != '\'') {
          out += picture[i];
        } else if (i + 1 < picture.size() && picture[i + 1] == '\'') {
          out += '\'';
          ++i;
        } else {
          // The break skips the loop's own increment, so the closing quote is stepped over here.
          ++i;
          break;
        }
      }
      continue;
    }
    // Case matters: D, m or Y is copied as ordinary text.
    if (c != 'd' && c != 'M' && c != 'y' && c != 'g') {
      out += c;
      ++i;
      continue;
    }
    // The whole run of equal letters is one element, so "ddddd" is the weekday name once, the same
    // as "dddd".
    size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    i += run;
    switch (c) {
      case 'd':
        if (run <= 2) {
          // The run length doubles as the minimum number of digits: the fifth is "5" for d and
          // "05" for dd.
          AppendNumber(out, date.wDay, static_cast<int>(run));
        } else {
          const int weekday = DayOfWeek(date.wYear, date.wMonth, date.wDay);
          out += run == 3 ? kDayAbbreviations[weekday] : kDayNames[weekday];
        }
        break;
      case 'M':
        if (run <= 2) {
          AppendNumber(out, date.wMonth, static_cast<int>(run));
        } else {
          out += run == 3 ? kMonthAbbreviations[date.wMonth - 1] : kMonthNames[date.wMonth - 1];
        }
        break;
      case 'y':
        if (run == 1) {
          AppendNumber(out, date.wYear % 10, 1);
        } else if (run == 2) {
          // Padded to two digits, so 2005 gives "05".
          AppendNumber(out, date.wYear % 100, 2);
        } else {
          AppendNumber(out, date.wYear, 1);
        }
        break;
      default:
        out += kEra;
        break;
    }
  }
  return out;
}

bool IsUsEnglish(LCID locale) {
  return locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT || locale == LOCALE_EN_US;
}

// The locale's own picture for a call without one, or null when the flags ask for none or
// for more than one.
const char* DefaultPicture(DWORD flags) {
  // The harmless flags are masked out first, so LOCALE_NOUSEROVERRIDE alone still selects the
  // short date. Two format flags together match no case.
  switch (flags & ~kHarmlessFlags) {
    case 0:
    case DATE_SHORTDATE:
      return kShortDate;
    case DATE_LONGDATE:
      return kLongDate;
    case DATE_YEARMONTH:
      return kYearMonth;
    default:
      return nullptr;
  }
}

}  // namespace

int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR picture, LPSTR out, int outSize) {
  if (!IsUsEnglish(locale) || outSize < 0 || (outSize > 0 && out == nullptr)) return 0;
  if (picture != nullptr && (flags & ~kHarmlessFlags) != 0) return 0;
  // Assigns the default picture inside the condition; null means that the flags were not usable.
  if (picture == nullptr && (picture = DefaultPicture(flags)) == nullptr) return 0;

  // Declared outside the if because date may point to it until Format has run.
  SYSTEMTIME today{};
  if (date == nullptr) {
    GetLocalTime(&today);
    date = &today;
  }
  if (!IsValidDate(*date)) return 0;

  const std::string text = Format(picture, *date);
  // Leaves room for the terminator, so the addition below cannot overflow an int.
  if (text.size() >= static_cast<size_t>(INT_MAX)) return 0;
  const int needed = static_cast<int>(text.size()) + 1;
  if (outSize == 0) return needed;
  if (needed > outSize) return 0;
  // One byte more than the text, to include the terminator.
  std::memcpy(out, text.c_str(), text.size() + 1);
  return needed;
}
