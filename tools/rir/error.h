// How rir reports failures: every error is made here, as one line "<subject>: <problem>" that
// main prints after "rir: " before it exits with kExitError.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "document/annotation_file.h"
#include "page/result.h"

namespace uao::rir {

inline constexpr int kExitOk = 0;
// find only: nothing matched.
inline constexpr int kExitNotFound = 1;
inline constexpr int kExitError = 2;

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(std::string_view subject, std::string_view problem);
// The library's error, in the same one line.
[[noreturn]] void Fail(const uao::Error& error);

// The value of a library call, or its error raised.
template <typename T>
T Take(uao::Result<T>&& result) {
  if (!result) Fail(result.GetError());
  return std::move(result).Value();
}

// Bytes from a file and UTF-8 text from an input shown in a message, as the file reader shows
// them.
using document::kMessageQuoteLimit;
using document::Quote;
using document::ShortText;

}  // namespace uao::rir
