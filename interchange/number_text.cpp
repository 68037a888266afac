/*
 * Writes numbers and colours as text and reads colours back; COLORREF keeps red in its low byte,
 * so both colour functions reverse the byte order.
 */
#include "interchange/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace uao::interchange {

std::string Decimal(double value, int places) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  std::string s = text;
  // Without a point nothing is trimmed, so 100 at zero places keeps its zeros; 2.5000 becomes 2.5
  // and 3.0000 becomes 3.
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

std::string HexColour(COLORREF colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return text;
}

std::optional<COLORREF> ReadHexColour(const char* text) {
  if (text == nullptr || text[0] != '#' || std::strlen(text) != 7) return std::nullopt;
  char* end = nullptr;
  const unsigned long rgb = std::strtoul(text + 1, &end, 16);
  if (*end != '\0') return std::nullopt;
  return static_cast<COLORREF>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

}  // namespace uao::interchange
