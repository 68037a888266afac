// Small builders of PDF objects through qpdf, shared by the PDF export and import.
#pragma once

#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace uao::interchange::pdf {

// A number with at most four decimals, so positions are exact to 1/100 point and colours
// come back to the same byte.
QPDFObjectHandle Number(double value);
// /C and /IC: red, green, blue from 0 to 1.
QPDFObjectHandle Colour(COLORREF colour);
// The colour an array of 1, 3 or 4 components names (grey, RGB, CMYK); false for anything
// else, such as the empty array of "no colour".
bool ReadColour(QPDFObjectHandle array, COLORREF* colour);
// A text string in UTF-16BE with its byte order mark, from UTF-8.
QPDFObjectHandle Text(std::string_view utf8);
QPDFObjectHandle Name(std::string_view name);
// The number an object holds, integer or real; `fallback` when it holds none.
double NumberOf(QPDFObjectHandle object, double fallback = 0);

}  // namespace uao::interchange::pdf
