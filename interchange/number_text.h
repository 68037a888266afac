// Numbers and colours written as text in content streams, XFDF attributes and styles.
#pragma once

#include <optional>
#include <string>

#include "platform/win/types.h"

namespace uao::interchange {

// At most `places` decimals, without trailing zeros or a lone point; never "-0".
std::string Decimal(double value, int places);
// "#RRGGBB".
std::string HexColour(COLORREF colour);
// The colour of "#RRGGBB", or nothing.
std::optional<COLORREF> ReadHexColour(const char* text);

}  // namespace uao::interchange
