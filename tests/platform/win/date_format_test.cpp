/*
 * Checks how GetDateFormatA turns a date and a picture into text, and when it refuses. Most tests
 * build a SYSTEMTIME with Date and pass it through Format, which folds a failed call into the text
 * "(failed)" so that success and failure compare alike. Tests that care about the buffer or the
 * returned size call the API directly. The last test replaces the clock with a fixed date, which
 * stays in force until it is cleared.
 */
#include "platform/win/date_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win/local_time.h"

namespace {

// Nothing is checked here, so impossible dates and weekdays that contradict the date pass through
// to the call under test. The default weekday 0 means Sunday.
SYSTEMTIME Date(int year, int month, int day, int dayOfWeek = 0) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wDayOfWeek = static_cast<WORD>(dayOfWeek);
  return t;
}

std::string Format(const SYSTEMTIME& date, const char* picture, DWORD flags = 0) {
  char out[80];
  const int n = GetDateFormatA(LOCALE_USER_DEFAULT, flags, &date, picture, out, sizeof out);
  // Zero means failure only. An empty result still returns 1 for its terminator, so the empty
  // picture below gives "" and not "(failed)".
  if (n == 0) return "(failed)";
  EXPECT_EQ(static_cast<size_t>(n), std::strlen(out) + 1) << "the count includes the terminator";
  return out;
}

struct PictureCase {
  const char* picture;
  SYSTEMTIME date;
  const char* expected;
};

TEST(GetDateFormat, PictureElements) {
  // Runs of more than four letters act like four. Two quotes in a row give one quote, inside
  // quoted text or outside it, and an unclosed quote runs to the end. Letters of the wrong case,
  // such as D, m and Y, are copied as they stand.
  const PictureCase cases[] = {
      {"M'/'d'/'yyyy", Date(2005, 7, 15), "7/15/2005"},
      {"MM/dd/yy", Date(2005, 7, 5), "07/05/05"},
      {"ddd',' MMM dd yy", Date(1994, 8, 31), "Wed, Aug 31 94"},
      {"dddd, MMMM d, yyyy", Date(2000, 2, 29), "Tuesday, February 29, 2000"},
      {"dddddd MMMMMM", Date(2005, 7, 15), "Friday July"},
      {"y|yy|yyy|yyyyy", Date(2009, 1, 1), "9|09|2009|2009"},
      {"gg yyyy", Date(2005, 7, 15), "A.D. 2005"},
      {"'abc''bar'", Date(2005, 7, 15), "abc'bar"},
      {"d''M", Date(2005, 7, 15), "15'7"},
      {"'d M y' d", Date(2005, 7, 15), "d M y 15"},
      {"'unclosed d", Date(2005, 7, 15), "unclosed d"},
      {"D m Y, h:s", Date(2005, 7, 15), "D m Y, h:s"},
      {"", Date(2005, 7, 15), ""},
      {"yyyy-MM-dd", Date(1601, 1, 1), "1601-01-01"},
      {"yyyy-MM-dd", Date(30827, 12, 31), "30827-12-31"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.date, c.picture), c.expected) << c.picture;
}

// The field says 3, Wednesday, but 15 July 2005 was a Friday.
TEST(GetDateFormat, WeekdayComesFromTheDateNotTheField) { EXPECT_EQ(Format(Date(2005, 7, 15, 3), "dddd"), "Friday"); }

TEST(GetDateFormat, LocalePicturesWithoutAPicture) {
  const SYSTEMTIME date = Date(2005, 7, 15);
  EXPECT_EQ(Format(date, nullptr), "7/15/2005");
  EXPECT_EQ(Format(date, nullptr, DATE_SHORTDATE), "7/15/2005");
  EXPECT_EQ(Format(date, nullptr, DATE_LONGDATE), "Friday, July 15, 2005");
  EXPECT_EQ(Format(date, nullptr, DATE_YEARMONTH), "July 2005");
  EXPECT_EQ(Format(date, nullptr, DATE_SHORTDATE | DATE_LONGDATE), "(failed)");
  EXPECT_EQ(Format(date, "d", DATE_SHORTDATE), "(failed)") << "a picture takes no format flags";
  char out[16];
  // "15" and its terminator make 3.
  EXPECT_EQ(GetDateFormatA(LOCALE_SYSTEM_DEFAULT, 0, &date, "d", out, 16), 3);
  EXPECT_EQ(GetDateFormatA(0x0411, 0, &date, "d", out, 16), 0) << "only United States English";
}

TEST(GetDateFormat, InvalidDatesFailAndLeaveTheBuffer) {
  // 1900 divides by 100 but not by 400, so it has no 29 February, while 2000 above has one. The
  // last entry is the day before the earliest date accepted above.
  const SYSTEMTIME invalid[] = {Date(2005, 0, 1),  Date(2005, 13, 1), Date(2005, 1, 0),  Date(2005, 1, 32),
                                Date(2005, 4, 31), Date(2001, 2, 29), Date(1900, 2, 29), Date(1600, 12, 31)};
  for (const auto& date : invalid) {
    char out[16] = "untouched";
    EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &date, "d", out, 16), 0)
        << date.wYear << "-" << date.wMonth << "-" << date.wDay;
    EXPECT_STREQ(out, "untouched");
  }
  EXPECT_EQ(Format(Date(2004, 2, 29), "d"), "29") << "a leap day";
}

TEST(GetDateFormat, SizeQueryAndTooSmallBuffer) {
  const SYSTEMTIME date = Date(2005, 7, 15);
  const char* picture = "M'/'d'/'yyyy";
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &date, picture, nullptr, 0), 10);
  char out[16] = "untouched";
  // Nine bytes hold the text "7/15/2005" but not its terminator, so the call fails and writes
  // nothing.
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &date, picture, out, 9), 0);
  EXPECT_STREQ(out, "untouched");
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &date, picture, out, 10), 10);
  EXPECT_STREQ(out, "7/15/2005");
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &date, picture, out, -1), 0);
}

TEST(GetDateFormat, NoDateMeansToday) {
  const SYSTEMTIME today = Date(2005, 7, 15);
  uao::win::SetFixedLocalTime(&today);
  char out[16];
  const int n = GetDateFormatA(LOCALE_USER_DEFAULT, 0, nullptr, "yyyy-MM-dd", out, 16);
  // Cleared right after the call, so that later tests see the real clock.
  uao::win::SetFixedLocalTime(nullptr);
  EXPECT_EQ(n, 11);
  EXPECT_STREQ(out, "2005-07-15");
}

}  // namespace
