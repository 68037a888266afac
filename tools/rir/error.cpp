#include "tools/rir/error.h"

namespace uao::rir {

void Fail(std::string_view subject, std::string_view problem) {
  std::string message(subject);
  message += ": ";
  message += problem;
  throw Error(message);
}

void Fail(const uao::Error& error) { throw Error(error.Message()); }

std::string ShortText(std::string_view utf8) {
  size_t characters = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    // A character starts at every byte that does not continue a UTF-8 sequence.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && characters++ == kMessageQuoteLimit) {
      return std::string(utf8.substr(0, i)) + "\u2026";
    }
  }
  return std::string(utf8);
}

}  // namespace uao::rir
