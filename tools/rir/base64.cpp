/*
 * Converts bytes to padded base64 text and back. One alphabet string drives both directions:
 * encoding indexes it, and decoding looks characters up in a reverse table built from it at
 * compile time. The decoder also runs the encoder on its own result to reject padded text with
 * stray bits, so a change to the encoder's output changes what is accepted.
 */
#include "tools/rir/base64.h"

#include <array>

namespace uao::rir {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Characters outside the alphabet, '=' among them, keep -1, which is how DecodeBase64 notices
// them.
constexpr std::array<int, 256> MakeValues() {
  std::array<int, 256> values{};
  values.fill(-1);
  for (size_t i = 0; i < kAlphabet.size(); ++i) values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  return values;
}
constexpr std::array<int, 256> kValues = MakeValues();

}  // namespace

std::string EncodeBase64(std::span<const BYTE> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  size_t left = bytes.size() - i;
  if (left > 0) {
    // A single byte 0x4D gives v = 0x4D0000, whose top indexes are 19 and 16, hence "TQ==".
    uint32_t v = bytes[i] << 16;
    if (left == 2) v |= bytes[i + 1] << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::vector<BYTE>> DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  // The size is a nonzero multiple of 4 here, so size - 2 stays in range.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  std::vector<BYTE> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      auto c = static_cast<unsigned char>(text[i + k]);
      int value = kValues[c];
      if (value < 0) {
        // '=' passes only in the padding places of the last group: "A=B=" counts one padding
        // character, so the '=' at k = 1 is refused.
        if (!(last && c == '=' && k >= 4 - padding)) return std::nullopt;
        value = 0;
      }
      v = (v << 6) | static_cast<uint32_t>(value);
    }
    out.push_back(static_cast<BYTE>(v >> 16));
    if (!last || padding < 2) out.push_back(static_cast<BYTE>(v >> 8));
    if (!last || padding < 1) out.push_back(static_cast<BYTE>(v));
  }
  // Canonical form only: the bits that padding leaves over must be zero, so each text has one meaning.
  if (padding > 0 && EncodeBase64(out) != text) return std::nullopt;
  return out;
}

}  // namespace uao::rir
