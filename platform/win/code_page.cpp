/*
 * Converts text between multi-byte code pages, UTF-8 and UTF-16, with UTF-32 code points as the
 * common middle form. A call first resolves the code page and checks it, then decodes the input to
 * code points, and where another encoding is wanted encodes those again. Code page 1252 and UTF-8
 * are handled by hand, the double-byte pages by iconv. Decoders and encoders do not fail on bad
 * characters: they substitute and set a flag, and the caller decides whether that is an error.
 * Shared state is the process's ANSI code page and the cache of iconv descriptors, which has its
 * own lock.
 */
#include "platform/win/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// CP_ACP and CP_THREAD_ACP are not in the list, so callers that accept them must run Resolve
// first.
bool IsSupported(UINT codePage) {
  switch (codePage) {
    case 1252:
    case 932:
    case 936:
    case 949:
    case 950:
    case CP_UTF8:
      return true;
    default:
      return false;
  }
}

UINT FromEnvironment() {
  const char* value = std::getenv("UAO_CODEPAGE");
  if (value == nullptr) return 1252;
  char* end = nullptr;
  unsigned long parsed = std::strtoul(value, &end, 10);
  // The text must be a number and nothing else: "932x" gives 1252. The UINT_MAX test comes before
  // the cast, because with a 64-bit unsigned long 4294968228 would otherwise be cut down to 932.
  if (end == value || *end != '\0' || parsed > UINT_MAX || !IsSupported(static_cast<UINT>(parsed))) return 1252;
  return static_cast<UINT>(parsed);
}

UINT& AnsiCodePage() {
  // The environment is read once, on the first call; a later change of the variable has no effect.
  // The reference lets SetAnsiCodePage assign to the same variable.
  static UINT codePage = FromEnvironment();
  return codePage;
}

// The stored code page is a supported one, never 0 or 3, so one step of resolving is enough.
UINT Resolve(UINT codePage) { return codePage == CP_ACP || codePage == CP_THREAD_ACP ? GetACP() : codePage; }

// The single place where the helpers report a code page they cannot convert.
[[noreturn]] void Unsupported(UINT codePage) {
  throw std::invalid_argument("code page " + std::to_string(codePage) + " is not supported");
}

// Bytes 0x80..0x9F of code page 1252; the five bytes the code page leaves undefined stand for
// the C1 control characters of the same value, as the system's own conversion does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes 0x00..0x7F and 0xA0..0xFF equal their code points; the rest is searched in the table,
// where the index gives the byte. U+20AC is found at index 0 and becomes 0x80. U+0080 is not in
// the table and yields nullopt.
std::optional<char> EncodeCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (size_t i = 0; i < kCp1252High.size(); ++i) {
    if (kCp1252High[i] == c) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

// The text is complete even when invalid is set. The flag is needed because a U+FFFD in the text
// may also have been a proper character of the input.
struct Decoded {
  std::u32string text;
  bool invalid = false;
};

struct Encoded {
  std::string bytes;
  bool usedDefault = false;
};

// Malformed input costs one U+FFFD for each byte that starts no valid sequence. A truncated E2 82
// therefore gives two: one for the lead byte, one for the stray continuation byte.
Decoded DecodeUtf8(std::string_view in) {
  Decoded out;
  out.text.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    const auto b0 = static_cast<unsigned char>(in[i]);
    if (b0 < 0x80) {
      out.text.push_back(b0);
      ++i;
      continue;
    }
    size_t length = 0;
    char32_t c = 0;
    // The smallest code point that needs this sequence length; anything below it is an overlong
    // form. C0 AF decodes to 0x2F, is below 0x80 and so is rejected.
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
      length = 2, c = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      length = 3, c = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      length = 4, c = b0 & 0x07, minimum = 0x10000;
    }
    // The length stays 0 for a continuation byte or 0xF8..0xFF in lead position. The size test
    // keeps the loop below from reading past the input.
    bool ok = length != 0 && i + length <= in.size();
    for (size_t k = 1; ok && k < length; ++k) {
      const auto b = static_cast<unsigned char>(in[i + k]);
      ok = (b & 0xC0) == 0x80;
      c = (c << 6) | (b & 0x3F);
    }
    // Correct bit patterns can still name no character: surrogates are refused, and so is F4 90 80
    // 80, which comes to 0x110000.
    ok = ok && c >= minimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (ok) {
      out.text.push_back(c);
      i += length;
    } else {
      out.text.push_back(kReplacement);
      out.invalid = true;
      // Only the lead byte is skipped, so a valid character right after it is still found.
      ++i;
    }
  }
  return out;
}

// Expects a valid code point and does no check of its own. U+20AC takes the three-byte branch and
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

// The double-byte code pages go through iconv. Descriptors are opened once per code page and
// direction; a descriptor keeps shift state, so each conversion holds the lock and resets it.
class IconvCache {
 public:
  ~IconvCache() {
    for (auto& entry : descriptors_) iconv_close(entry.second);
  }

  // Runs fn(descriptor) under the lock; false when iconv has no converter for the code page.
  template <typename Fn>
  bool With(UINT codePage, bool toUnicode, Fn&& fn) {
    // The lock is held while fn runs, so fn must not call With again: the mutex is not recursive.
    std::lock_guard lock(mutex_);
    iconv_t cd = Open(codePage, toUnicode);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    fn(cd);
    return true;
  }

 private:
  // The caller must hold mutex_. Only successful opens are stored, so a code page without a
  // converter is tried again on the next call.
  iconv_t Open(UINT codePage, bool toUnicode) {
    auto key = std::make_pair(codePage, toUnicode);
    auto it = descriptors_.find(key);
    if (it != descriptors_.end()) return it->second;
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    for (const char* name : Names(codePage)) {
      if (name == nullptr) break;
      // iconv_open takes the target first and the source second. Naming the byte order keeps a
      // byte order mark out of the output and fixes the layout that AppendUtf32Le and
      // EncodeDoubleByte work with.
      cd = toUnicode ? iconv_open("UTF-32LE", name) : iconv_open(name, "UTF-32LE");
      if (cd != reinterpret_cast<iconv_t>(-1)) break;
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) descriptors_[key] = cd;
    return cd;
  }

  // glibc's names; the CP names come first because they carry the system's own extensions
  // (for instance 932 keeps 0x5C as the backslash where SHIFT_JIS makes it the yen sign).
  static std::array<const char*, 3> Names(UINT codePage) {
    switch (codePage) {
      case 932:
        return {"CP932", "WINDOWS-31J", "SHIFT_JIS"};
      case 936:
        return {"CP936", "GBK", nullptr};
      case 949:
        return {"CP949", "UHC", nullptr};
      case 950:
        return {"CP950", "BIG5", nullptr};
      default:
        // 1252 and UTF-8 do not get here, since Decode and Encode handle them before iconv. An
        // empty list makes With return false.
        return {nullptr, nullptr, nullptr};
    }
  }

  std::mutex mutex_;
  std::map<std::pair<UINT, bool>, iconv_t> descriptors_;
};

IconvCache& Iconv() {
  static IconvCache cache;
  return cache;
}

// Builds each code point from single bytes, so neither the host's byte order nor the buffer's
// alignment matters: AC 20 00 00 gives U+20AC.
void AppendUtf32Le(std::u32string& out, const char* bytes, size_t count) {
  for (size_t i = 0; i + 4 <= count; i += 4) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes + i);
    out.push_back(static_cast<char32_t>(b[0]) | (static_cast<char32_t>(b[1]) << 8) |
                  (static_cast<char32_t>(b[2]) << 16) | (static_cast<char32_t>(b[3]) << 24));
  }
}

// Returns nullopt only when iconv has no converter; malformed input is reported through invalid
// instead.
std::optional<Decoded> DecodeDoubleByte(UINT codePage, std::string_view in) {
  Decoded out;
  out.text.reserve(in.size());
  bool available = Iconv().With(codePage, true, [&](iconv_t cd) {
    // The cast only satisfies iconv's parameter type; iconv moves the pointer and does not write
    // to the input.
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    std::array<char, 1024> buffer{};
    while (srcLeft > 0) {
      char* dst = buffer.data();
      size_t dstLeft = buffer.size();
      size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
      // Saved at once, because appending to the string may allocate and change errno.
      int error = errno;
      // Characters converted before an error are already in the buffer and must be appended ahead
      // of the replacement to keep the order.
      AppendUtf32Le(out.text, buffer.data(), static_cast<size_t>(dst - buffer.data()));
      // E2BIG only means that the buffer is full. src and srcLeft have moved on, so the next round
      // continues from there.
      if (rc != static_cast<size_t>(-1) || error == E2BIG) continue;
      // An invalid or truncated sequence: one replacement for its first byte, then go on.
      out.text.push_back(kReplacement);
      out.invalid = true;
      // iconv stops at the start of the bad sequence. Skipping one byte lets the next byte be
      // tried as the start of a character.
      ++src;
      --srcLeft;
    }
  });
  if (!available) return std::nullopt;
  return out;
}

// Expects a resolved, supported code page. Decoding 1252 never sets invalid, as all 256 bytes have
// a meaning there.
std::optional<Decoded> Decode(UINT codePage, std::string_view in) {
  if (codePage == CP_UTF8) return DecodeUtf8(in);
  if (codePage == 1252) {
    Decoded out;
    out.text.reserve(in.size());
    for (char ch : in) {
      const auto b = static_cast<unsigned char>(ch);
      out.text.push_back(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b);
    }
    return out;
  }
  return DecodeDoubleByte(codePage, in);
}

std::optional<Encoded> EncodeDoubleByte(UINT codePage, std::u32string_view text, std::string_view defaultChar) {
  Encoded out;
  out.bytes.reserve(text.size() * 2);
  std::string src(text.size() * 4, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    // Little-endian, to match the "UTF-32LE" that the descriptor was opened with.
    for (int k = 0; k < 4; ++k) src[i * 4 + k] = static_cast<char>((text[i] >> (8 * k)) & 0xFF);
  }
  bool available = Iconv().With(codePage, false, [&](iconv_t cd) {
    char* in = src.data();
    size_t inLeft = src.size();
    std::array<char, 1024> buffer{};
    while (inLeft > 0) {
      char* dst = buffer.data();
      size_t dstLeft = buffer.size();
      size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
      int error = errno;
      out.bytes.append(buffer.data(), static_cast<size_t>(dst - buffer.data()));
      if (rc != static_cast<size_t>(-1) || error == E2BIG) continue;
      // A character the code page cannot hold: the default character stands for it.
      out.bytes.append(defaultChar);
      out.usedDefault = true;
      in += 4;
      // One character is four bytes here, so the input stays aligned on whole code points.
      inLeft -= 4;
    }
  });
  if (!available) return std::nullopt;
  return out;
}

// For UTF-8 the default character is ignored and usedDefault stays false.
std::optional<Encoded> Encode(UINT codePage, std::u32string_view text, std::string_view defaultChar) {
  if (codePage == CP_UTF8) return Encoded{EncodeUtf8(text), false};
  if (codePage == 1252) {
    Encoded out;
    out.bytes.reserve(text.size());
    for (char32_t c : text) {
      if (auto b = EncodeCp1252(c)) {
        out.bytes.push_back(*b);
      } else {
        out.bytes.append(defaultChar);
        out.usedDefault = true;
      }
    }
    return out;
  }
  return EncodeDoubleByte(codePage, text, defaultChar);
}

// UTF-16 to code points; a lone surrogate becomes U+FFFD and marks the text invalid.
Decoded DecodeUtf16(std::u16string_view in) {
  Decoded out;
  out.text.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t c = in[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      // Each surrogate carries ten bits above the offset 0x10000: D83D DE00 gives 0x10000 + 0xF400
      // + 0x200 = U+1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
      out.invalid = true;
    }
    out.text.push_back(c);
  }
  return out;
}

// The inverse of the pair arithmetic in DecodeUtf16: U+1F600 less 0x10000 is 0xF600, which splits
// into D83D and DE00.
std::u16string EncodeUtf16(std::u32string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

// Copies a converted text out under the size-query convention: the length when the output
// size is 0, 0 when it does not fit (the output untouched), else the length written.
template <typename Char>
int CopyOut(const std::basic_string<Char>& text, Char* out, int outSize) {
  if (text.size() > static_cast<size_t>(INT_MAX)) return 0;
  const int length = static_cast<int>(text.size());
  // Comes before the fit test, since a size query may pass a null output.
  if (outSize == 0) return length;
  // An exact fit is accepted and no terminator is added; the output has one only if the converted
  // text included it.
  if (length > outSize) return 0;
  std::copy(text.begin(), text.end(), out);
  return length;
}

}  // namespace

UINT GetACP() { return AnsiCodePage(); }

// Tests the number as given, without resolving, so CP_ACP yields FALSE.
BOOL IsValidCodePage(UINT codePage) { return IsSupported(codePage) ? TRUE : FALSE; }

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE c) {
  switch (Resolve(codePage)) {
    case 932:
      // The gap 0xA0..0xDF is where code page 932 has its single-byte katakana.
      return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? TRUE : FALSE;
    case 936:
    case 949:
    case 950:
      return c >= 0x81 && c <= 0xFE ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

BOOL IsDBCSLeadByte(BYTE c) { return IsDBCSLeadByteEx(GetACP(), c); }

LPSTR CharNextA(LPCSTR current) {
  // Stays on the terminator, so a loop cannot step past the end of the text.
  if (*current == '\0') return const_cast<LPSTR>(current);
  if (IsDBCSLeadByte(static_cast<BYTE>(*current)) && current[1] != '\0') return const_cast<LPSTR>(current + 2);
  return const_cast<LPSTR>(current + 1);
}

LPSTR CharPrevA(LPCSTR start, LPCSTR current) {
  if (current <= start) return const_cast<LPSTR>(start);
  // Characters can only be told apart from the start, since a trail byte may look like a lead.
  LPCSTR p = start;
  for (;;) {
    // A lead byte directly before current counts as one byte, so next never passes current. In
    // code page 932 with the bytes 83 5C 41, going back from offset 3 gives 2, and from 2 gives 0,
    // although 5C alone would be a backslash.
    LPCSTR next = p + (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p + 1 < current ? 2 : 1);
    if (next >= current) return const_cast<LPSTR>(p);
    p = next;
  }
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int textBytes, LPWSTR out, int outChars) {
  if (text == nullptr || textBytes == 0 || textBytes < -1 || outChars < 0 || (outChars > 0 && out == nullptr)) {
    return 0;
  }
  codePage = Resolve(codePage);
  if (!IsSupported(codePage)) return 0;
  // With -1 the terminator is converted and counted too; with an explicit length, zero bytes are
  // ordinary characters.
  const size_t length = textBytes == -1 ? std::strlen(text) + 1 : static_cast<size_t>(textBytes);
  std::optional<Decoded> decoded = Decode(codePage, std::string_view(text, length));
  // Strict mode fails before anything is written to out.
  if (!decoded || (decoded->invalid && (flags & MB_ERR_INVALID_CHARS))) return 0;
  return CopyOut(EncodeUtf16(decoded->text), out, outChars);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int textChars, LPSTR out, int outBytes,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  if (text == nullptr || textChars == 0 || textChars < -1 || outBytes < 0 || (outBytes > 0 && out == nullptr)) {
    return 0;
  }
  codePage = Resolve(codePage);
  if (!IsSupported(codePage)) return 0;
  // UTF-8 holds every character, so it takes no default character.
  if (codePage == CP_UTF8 && (defaultChar != nullptr || usedDefaultChar != nullptr)) return 0;
  size_t length = 0;
  if (textChars == -1) {
    while (text[length] != 0) ++length;
    // Includes the terminator in the conversion, as MultiByteToWideChar does.
    ++length;
  } else {
    length = static_cast<size_t>(textChars);
  }
  // A lone surrogate has become U+FFFD here. UTF-8 writes it as EF BF BD; 1252 cannot hold it and
  // uses the default character.
  Decoded decoded = DecodeUtf16(std::u16string_view(text, length));
  if (decoded.invalid && (flags & WC_ERR_INVALID_CHARS)) return 0;
  // Read as a terminated string, so a two-byte default character is inserted whole.
  std::string_view fallback = defaultChar != nullptr ? std::string_view(defaultChar) : std::string_view("?");
  std::optional<Encoded> encoded = Encode(codePage, decoded.text, fallback);
  if (!encoded) return 0;
  // Set before the copy, so a size query reports it as well.
  if (usedDefaultChar != nullptr) *usedDefaultChar = encoded->usedDefault ? TRUE : FALSE;
  return CopyOut(encoded->bytes, out, outBytes);
}

namespace uao::win {

void SetAnsiCodePage(UINT codePage) {
  // Checked without resolving: CP_ACP is refused, which keeps a value that refers to itself out of
  // the variable that Resolve reads.
  if (!IsSupported(codePage)) Unsupported(codePage);
  AnsiCodePage() = codePage;
}

// Throws when the code page is unsupported or iconv lacks a converter; malformed bytes only become
// U+FFFD.
std::u32string AnsiToUnicode(std::string_view text, UINT codePage) {
  codePage = Resolve(codePage);
  if (!IsSupported(codePage)) Unsupported(codePage);
  std::optional<Decoded> decoded = Decode(codePage, text);
  if (!decoded) Unsupported(codePage);
  return std::move(decoded->text);
}

std::string AnsiToUtf8(std::string_view text, UINT codePage) { return EncodeUtf8(AnsiToUnicode(text, codePage)); }

std::string Utf8ToAnsi(std::string_view text, UINT codePage) {
  codePage = Resolve(codePage);
  if (!IsSupported(codePage)) Unsupported(codePage);
  // The temporary that holds the decoded text lives until the end of this statement, and Encoded
  // owns its bytes, so no view is left dangling.
  std::optional<Encoded> encoded = Encode(codePage, DecodeUtf8(text).text, "?");
  if (!encoded) Unsupported(codePage);
  return std::move(encoded->bytes);
}

}  // namespace uao::win
