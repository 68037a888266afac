// Dates as PDF and XFDF write them.
#pragma once

#include <ctime>
#include <string>

namespace uao::interchange {

// D:YYYYMMDDHHmmSSZ in UTC.
std::string PdfDate(std::time_t time);

}  // namespace uao::interchange
