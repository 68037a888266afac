/*
 * Formats a time through gmtime_r; tm counts years from 1900 and months from 0, hence the two
 * additions.
 */
#include "interchange/pdf_date.h"

#include <cstdio>

namespace uao::interchange {

std::string PdfDate(std::time_t time) {
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[80];
  std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

}  // namespace uao::interchange
