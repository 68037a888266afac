/*
 * Converts between plain values and qpdf objects for the rest of the PDF code. Numbers written by
 * Colour pass through Number, and those read by ReadColour through NumberOf, so rounding and
 * fallbacks are each settled in one place.
 */
#include "interchange/pdf_objects.h"

#include <algorithm>
#include <cmath>

#include "platform/win/code_page.h"

namespace uao::interchange::pdf {

QPDFObjectHandle Number(double value) {
  const double rounded = std::round(value * 10000) / 10000;
  // Whole values are written as integers; the bound keeps the conversion to long long within its
  // range.
  if (rounded == std::trunc(rounded) && std::abs(rounded) < 1e15) {
    return QPDFObjectHandle::newInteger(static_cast<long long>(rounded));
  }
  return QPDFObjectHandle::newReal(rounded, 4, true);
}

QPDFObjectHandle Colour(COLORREF colour) {
  // A COLORREF has red in its lowest byte. A byte of 128 is written as 0.502 and read back as
  // 0.502 * 255 = 128.01, so 128 again.
  return QPDFObjectHandle::newArray({Number((colour & 0xFF) / 255.0), Number(((colour >> 8) & 0xFF) / 255.0),
                                     Number(((colour >> 16) & 0xFF) / 255.0)});
}

bool ReadColour(QPDFObjectHandle array, COLORREF* colour) {
  if (!array.isArray()) return false;
  const std::vector<QPDFObjectHandle> items = array.getArrayAsVector();
  for (QPDFObjectHandle item : items) {
    if (!item.isNumber()) return false;
  }
  // Values outside 0 to 1 are clamped first, so a channel can't spill into its neighbour's bits.
  const auto byte = [](double v) { return static_cast<COLORREF>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  if (items.size() == 1) {
    const COLORREF g = byte(NumberOf(items[0]));
    *colour = g | (g << 8) | (g << 16);
    return true;
  }
  if (items.size() == 3) {
    *colour = byte(NumberOf(items[0])) | (byte(NumberOf(items[1])) << 8) | (byte(NumberOf(items[2])) << 16);
    return true;
  }
  if (items.size() == 4) {
    const double k = NumberOf(items[3]);
    // Ink and black both take light away: c = 0.2 with k = 0.5 gives 0.8 * 0.5 * 255 = 102.
    const auto channel = [&](double c) { return byte((1 - c) * (1 - k)); };
    *colour = channel(NumberOf(items[0])) | (channel(NumberOf(items[1])) << 8) | (channel(NumberOf(items[2])) << 16);
    return true;
  }
  return false;
}

QPDFObjectHandle Text(std::string_view utf8) {
  std::string bytes = "\xFE\xFF";
  for (char32_t c : win::AnsiToUnicode(utf8, CP_UTF8)) {
    const auto unit = [&](char32_t u) {
      bytes += static_cast<char>((u >> 8) & 0xFF);
      bytes += static_cast<char>(u & 0xFF);
    };
    if (c >= 0x10000) {
      // Beyond 0xFFFF a character takes two units: U+1F600 becomes D83D DE00.
      c -= 0x10000;
      unit(0xD800 + (c >> 10));
      unit(0xDC00 + (c & 0x3FF));
    } else {
      unit(c);
    }
  }
  return QPDFObjectHandle::newString(bytes);
}

QPDFObjectHandle Name(std::string_view name) { return QPDFObjectHandle::newName("/" + std::string(name)); }

double NumberOf(QPDFObjectHandle object, double fallback) {
  return object.isNumber() ? object.getNumericValue() : fallback;
}

}  // namespace uao::interchange::pdf
