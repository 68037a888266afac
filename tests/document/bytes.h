// Expected bytes written by hand as hex, and global memory blocks made from them or read back.
#pragma once

#include <string_view>
#include <vector>

#include "platform/afx/object.h"
#include "platform/win/types.h"

namespace uao::document::testing {

using Bytes = std::vector<BYTE>;

// "FF 00 0a": pairs of hex digits; spaces and line breaks between pairs are ignored.
Bytes Hex(std::string_view text);
Bytes Cat(std::initializer_list<Bytes> parts);
// A little-endian 32-bit value.
Bytes U32(DWORD value);
// The text's bytes with no prefix or terminator.
Bytes Text(std::string_view text);
// An archive string shorter than 255 bytes: its length byte, then its bytes.
Bytes ArString(std::string_view text);
// A class tag naming a class for the first time: 0xFFFF, the schema, the name's length and the name.
Bytes NewClassTag(std::string_view name, WORD schema);

// The record the object's Serialize writes (no class tag).
Bytes RecordOf(CObject& object);

// A new moveable, shareable block holding the bytes; the caller frees it.
HGLOBAL BlockOf(const Bytes& bytes);
// The first `count` bytes of the block, or all of it.
Bytes BytesOf(HGLOBAL block, size_t count = static_cast<size_t>(-1));

}  // namespace uao::document::testing
