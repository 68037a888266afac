#include "tools/rir/error.h"

#include <cstdio>
#include <new>

namespace uao::rir {

void Fail(std::string_view subject, std::string_view problem) {
  std::string message(subject);
  message += ": ";
  message += problem;
  throw Error(message);
}

void Fail(const uao::Error& error) {
  if (error.code == uao::ErrorCode::kOutOfMemory) throw std::bad_alloc();
  throw Error(error.Message());
}

void FailAt(std::string_view file, uint64_t offset, std::string_view expected, std::string_view got) {
  std::string problem = "byte " + std::to_string(offset) + ": expected ";
  problem += expected;
  problem += ", got ";
  problem += got;
  Fail(file, problem);
}

std::string Quote(std::string_view bytes, size_t limit) {
  std::string out = "\"";
  for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  out += '"';
  if (bytes.size() > limit) out += "...";
  return out;
}

}  // namespace uao::rir
