// Texts in annotation files are bytes in an ANSI code page; rir shows and takes them as UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace uao::rir {

class TextCodec {
 public:
  explicit TextCodec(UINT codePage) : codePage_(codePage) {}

  UINT CodePage() const { return codePage_; }
  // The UTF-8 form of the bytes, or nothing when converting it back would not give the same
  // bytes (bytes the code page does not define, a cut double-byte character). The bytes are
  // noted for the UTF-8 warning (utf8_hint.h).
  std::optional<std::string> ToUtf8(std::string_view ansi) const;
  // The code page's bytes for the UTF-8 text, or nothing when the code page cannot hold every
  // character of it.
  std::optional<std::string> ToAnsi(std::string_view utf8) const;

 private:
  UINT codePage_;
};

}  // namespace uao::rir
