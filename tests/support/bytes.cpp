/*
 * Builds expected byte sequences for tests, from hex text or from integers, strings and class tags
 * joined with Cat. Hex text that does not parse and strings too long for a one-byte length throw
 * std::invalid_argument, so a mistyped expectation fails loudly.
 */
#include "tests/support/bytes.h"

#include <stdexcept>

namespace uao::testing {

namespace {

int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument("not a hex digit");
}

}  // namespace

Bytes Hex(std::string_view text) {
  Bytes out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ' || text[i] == '\n') {
      ++i;
      continue;
    }
    // Blanks are skipped only between pairs, so "F F" reaches Digit with a space and throws.
    if (i + 1 >= text.size()) throw std::invalid_argument("odd number of hex digits");
    out.push_back(static_cast<BYTE>(Digit(text[i]) * 16 + Digit(text[i + 1])));
    i += 2;
  }
  return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes U16(WORD value) { return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)}; }

Bytes U32(DWORD value) {
  return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
          static_cast<BYTE>(value >> 24)};
}

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes ArString(std::string_view text) {
  // A length byte of 0xFF announces a longer prefix, so 254 is the longest text that fits here.
  if (text.size() >= 0xFF) throw std::invalid_argument("long strings have a longer prefix");
  return Cat({Bytes{static_cast<BYTE>(text.size())}, Text(text)});
}

Bytes NewClassTag(std::string_view name, WORD schema) {
  // For the name "CView" and schema 1 this gives FF FF 01 00 05 00 and then the five letters.
  return Cat({U16(0xFFFF), U16(schema), U16(static_cast<WORD>(name.size())), Text(name)});
}

}  // namespace uao::testing
