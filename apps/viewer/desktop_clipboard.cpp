/*
 * Carries a memory block across the desktop clipboard as prefixed hexadecimal text. PutOnDesktop
 * encodes two lower-case digits per byte, and TakeFromDesktop accepts only that form and rebuilds
 * the block, telling no text apart from foreign text by an empty optional against a null handle.
 */
#include "apps/viewer/desktop_clipboard.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/win/global_memory.h"

namespace uao::viewer {
namespace {

constexpr std::string_view kPrefix = "uao-annotations:";
constexpr char kDigits[] = "0123456789abcdef";

int Nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool PutOnDesktop(HGLOBAL block) {
  const size_t size = GlobalSize(block);
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  if (bytes == nullptr) return false;
  std::string text(kPrefix);
  text.reserve(kPrefix.size() + 2 * size);
  for (size_t i = 0; i < size; ++i) {
    // The high half goes first: 0x3f becomes the characters 3 and f, read back as 3 << 4 | 15 =
    // 63.
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 0xF]);
  }
  GlobalUnlock(block);
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::optional<HGLOBAL> TakeFromDesktop() {
  if (SDL_HasClipboardText() == SDL_FALSE) return std::nullopt;
  char* raw = SDL_GetClipboardText();
  if (raw == nullptr) return std::nullopt;
  const std::string text(raw);
  SDL_free(raw);
  if (text.empty()) return std::nullopt;
  // substr throws when it starts past the end, so the start is capped for text shorter than the
  // prefix.
  const std::string_view hex = std::string_view(text).substr(std::min(text.size(), kPrefix.size()));
  if (!text.starts_with(kPrefix) || hex.empty() || hex.size() % 2 != 0) return HGLOBAL{nullptr};
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, hex.size() / 2);
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  if (bytes == nullptr) return HGLOBAL{nullptr};
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = Nibble(hex[i]);
    const int low = Nibble(hex[i + 1]);
    // Upper-case digits end up here too, as Nibble knows lower case only.
    if (high < 0 || low < 0) {
      GlobalUnlock(block);
      GlobalFree(block);
      return HGLOBAL{nullptr};
    }
    bytes[i / 2] = static_cast<uint8_t>(high << 4 | low);
  }
  GlobalUnlock(block);
  return block;
}

}  // namespace uao::viewer
