// Expected bytes written by hand as hex and the pieces records are built from.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/win/types.h"
#include "tests/support/store.h"

namespace uao::testing {

using Bytes = std::vector<BYTE>;

// "FF 00 0a": pairs of hex digits; spaces and line breaks between pairs are ignored.
Bytes Hex(std::string_view text);
// Concatenation, for records built from parts.
Bytes Cat(std::initializer_list<Bytes> parts);
// Little-endian 16- and 32-bit values.
Bytes U16(WORD value);
Bytes U32(DWORD value);
// The text's bytes with no prefix or terminator.
Bytes Text(std::string_view text);
// An archive string shorter than 255 bytes: its length byte, then its bytes.
Bytes ArString(std::string_view text);
// A class tag naming a class for the first time: 0xFFFF, the schema, the name's length and the name.
Bytes NewClassTag(std::string_view name, WORD schema);

}  // namespace uao::testing
