// Storing an annotation's record into bytes and loading it back, and hex text for expected
// bytes written by hand.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/afx/object.h"
#include "platform/win/types.h"

namespace uao::annotations::testing {

using Bytes = std::vector<BYTE>;

// "FF 00 0a": pairs of hex digits; spaces and line breaks between pairs are ignored.
Bytes Hex(std::string_view text);
// Concatenation, for records built from parts.
Bytes Cat(std::initializer_list<Bytes> parts);
// The record the object's Serialize writes (no class tag).
Bytes Store(CObject& object);
// Serialize reads `bytes` into the object; returns how many bytes were left unread.
size_t Load(CObject& object, const Bytes& bytes);
// The same inside a lenient-records scope.
size_t LoadLenient(CObject& object, const Bytes& bytes);

// Loading every proper prefix of `record` into a fresh object raises
// CArchiveException::endOfFile (a gtest failure names the first prefix that does not).
void ExpectEveryCutRaisesEndOfFile(const std::function<std::unique_ptr<CObject>()>& make, const Bytes& record);

// A little-endian 32-bit value and an archive string of fewer than 255 bytes, for records.
Bytes U32(DWORD value);
Bytes ArString(std::string_view text);

}  // namespace uao::annotations::testing
