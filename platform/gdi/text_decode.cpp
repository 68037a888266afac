/*
 * Turns bytes in the process's ANSI code page into characters that each keep the offset and length
 * of their bytes. UTF-8 is decoded directly; any other code page goes through look-up tables that
 * are kept between calls and shared under one mutex. The characters cover the input without gaps,
 * so each offset is the one before plus its length, and bytes that do not decode become U+FFFD
 * instead of being dropped.
 */
#include <array>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "platform/gdi/text_layout.h"
#include "platform/win/code_page.h"

namespace uao::gdi {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The characters of one code page, filled a lead byte at a time as text needs them, so that
// decoding costs a table look-up per character instead of a conversion.
class CodePageTable {
 public:
  explicit CodePageTable(UINT code_page) : code_page_(code_page) {
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      single_[b] = Convert(std::string_view(&byte, 1));
    }
  }

  char32_t Single(uint8_t b) const { return single_[b]; }

  // Builds the row of a lead byte on first use, so even a look-up may write; the caller must hold
  // the lock taken in DecodeText.
  char32_t Pair(uint8_t lead, uint8_t trail) {
    auto& row = pairs_[lead];
    if (!row) {
      row = std::make_unique<std::array<char32_t, 256>>();
      for (int t = 0; t < 256; ++t) {
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(t)};
        (*row)[t] = Convert(std::string_view(bytes, 2));
      }
    }
    return (*row)[trail];
  }

 private:
  // Keeps one entry per byte or pair: a conversion that yields no character or several is stored
  // as U+FFFD.
  char32_t Convert(std::string_view bytes) const {
    const std::u32string text = uao::win::AnsiToUnicode(bytes, code_page_);
    return text.size() == 1 ? text[0] : kReplacement;
  }

  UINT code_page_;
  std::array<char32_t, 256> single_{};
  std::array<std::unique_ptr<std::array<char32_t, 256>>, 256> pairs_;
};

CodePageTable& TableFor(UINT code_page) {
  static std::unordered_map<UINT, std::unique_ptr<CodePageTable>> tables;
  auto& table = tables[code_page];
  if (!table) table = std::make_unique<CodePageTable>(code_page);
  return *table;
}

// One UTF-8 sequence at text[i]; a malformed one is a single replacement byte.
TextChar DecodeUtf8(const uint8_t* text, size_t count, size_t i) {
  const uint8_t b = text[i];
  int length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  char32_t code = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
  // Length 0 stands for a stray continuation byte or a lead of 0xF8 and up. Taking a single byte
  // lets decoding resume at the next one.
  if (length == 0 || i + static_cast<size_t>(length) > count) {
    return {static_cast<uint32_t>(i), 1, kReplacement};
  }
  for (int k = 1; k < length; ++k) {
    const uint8_t c = text[i + static_cast<size_t>(k)];
    if ((c & 0xC0) != 0x80) return {static_cast<uint32_t>(i), 1, kReplacement};
    code = (code << 6) | (c & 0x3F);
  }
  // Indexed by length, to reject overlong forms: C0 80 yields 0, below the 0x80 that two bytes
  // must reach.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return {static_cast<uint32_t>(i), 1, kReplacement};
  }
  return {static_cast<uint32_t>(i), static_cast<uint8_t>(length), code};
}

}  // namespace

std::vector<TextChar> DecodeText(const char* text, size_t count) {
  static std::mutex mutex;
  std::vector<TextChar> chars;
  if (text == nullptr || count == 0) return chars;
  chars.reserve(count);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  const UINT code_page = GetACP();
  if (code_page == CP_UTF8) {
    for (size_t i = 0; i < count; i += chars.back().length) chars.push_back(DecodeUtf8(bytes, count, i));
    return chars;
  }
  std::lock_guard lock(mutex);
  CodePageTable& table = TableFor(code_page);
  for (size_t i = 0; i < count;) {
    const uint8_t b = bytes[i];
    // A lead byte that ends the text is taken alone.
    if (i + 1 < count && IsDBCSLeadByteEx(code_page, b)) {
      chars.push_back({static_cast<uint32_t>(i), 2, table.Pair(b, bytes[i + 1])});
      i += 2;
    } else {
      chars.push_back({static_cast<uint32_t>(i), 1, table.Single(b)});
      i += 1;
    }
  }
  return chars;
}

}  // namespace uao::gdi
