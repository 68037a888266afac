/*
 * Converts texts between an ANSI code page and UTF-8, and accepts a result only if converting it
 * back restores the input exactly.
 */
#include "tools/rir/text_codec.h"

#include "platform/win/code_page.h"
#include "tools/rir/utf8_hint.h"

namespace uao::rir {

std::optional<std::string> TextCodec::ToUtf8(std::string_view ansi) const {
  // Noted first, so texts that fail to convert count too.
  NoteTextBytes(ansi, codePage_);
  std::string utf8 = uao::win::AnsiToUtf8(ansi, codePage_);
  if (uao::win::Utf8ToAnsi(utf8, codePage_) != ansi) return std::nullopt;
  return utf8;
}

std::optional<std::string> TextCodec::ToAnsi(std::string_view utf8) const {
  std::string ansi = uao::win::Utf8ToAnsi(utf8, codePage_);
  if (uao::win::AnsiToUtf8(ansi, codePage_) != utf8) return std::nullopt;
  return ansi;
}

}  // namespace uao::rir
