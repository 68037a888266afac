/*
 * Collects a hint, over the whole process, that texts were read in the wrong code page.
 * NoteTextBytes sets one flag, from any thread, and WarnIfTextsLookLikeUtf8 reads it later and
 * prints the warning at most once.
 */
#include "tools/rir/utf8_hint.h"

#include <atomic>
#include <iostream>

#include "platform/win/code_page.h"

namespace uao::rir {
namespace {

std::atomic<bool> sawUtf8{false};
std::atomic<bool> warned{false};

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    char32_t value = 0;
    // The smallest value that needs this length; anything below it is an overlong form.
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, value = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, value = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, value = lead & 0x07u, least = 0x10000;
    } else {
      return false;
    }
    if (bytes.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      value = (value << 6) | (next & 0x3Fu);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

void NoteTextBytes(std::string_view bytes, UINT codePage) {
  // Once the flag is set there is nothing more to learn, so later texts cost only this load.
  // Relaxed order suffices because the flag guards no other data.
  if (codePage == CP_UTF8 || sawUtf8.load(std::memory_order_relaxed)) return;
  bool wide = false;
  for (char c : bytes) wide = wide || static_cast<unsigned char>(c) >= 0x80;
  // Pure ASCII reads the same in UTF-8 and so proves nothing.
  if (wide && IsValidUtf8(bytes)) sawUtf8.store(true, std::memory_order_relaxed);
}

void WarnIfTextsLookLikeUtf8() {
  // exchange runs only after a text was noted, so an earlier call without one does not use up the
  // warning.
  if (sawUtf8.load() && !warned.exchange(true)) {
    std::cerr << "rir: warning: texts look like UTF-8; try --codepage 65001\n";
  }
}

}  // namespace uao::rir
