/*
 * Guesses what a file is when it is not an annotation file, and puts that guess into the reader's
 * error message. ForeignFileKind tries its tests from the most to the least specific, and
 * ExplainedReadError changes the message only when one of them gives an answer.
 */
#include "tools/rir/file_kind.h"

#include <algorithm>
#include <string_view>

#include "tools/rir/file_format.h"
#include "tools/rir/utf8_hint.h"

namespace uao::rir {
namespace {

struct Signature {
  std::string_view bytes;
  std::string_view kind;
};

constexpr Signature kSignatures[] = {
    {"\x89PNG", "a PNG picture"},
    {"\xFF\xD8\xFF", "a JPEG picture"},
    {"II*\0", "a TIFF picture"},
    {"MM\0*", "a TIFF picture"},
    {"BM", "a BMP picture"},
    {"GIF8", "a GIF picture"},
    {"%PDF", "a PDF document"},
    {"PK\x03\x04", "a ZIP archive"},
    {"<?xml", "XML"},
    {"\x1F\x8B", "gzip data"},
};

}  // namespace

std::optional<std::string> ForeignFileKind(std::span<const BYTE> bytes) {
  const auto first = bytes.first(std::min(bytes.size(), kSniffBytes));
  if (LooksLikeAnnotationFile(first)) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (const Signature& s : kSignatures) {
    if (text.starts_with(s.bytes)) return "it looks like " + std::string(s.kind);
  }
  // Leading blanks are skipped, so an indented "{" counts too. This comes before the text test,
  // which JSON would also pass.
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start != std::string_view::npos && (text[start] == '{' || text[start] == '[')) return "it looks like JSON";
  const std::string_view head = text.substr(0, 4096);
  const bool printable = std::all_of(head.begin(), head.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so that text beyond ASCII reaches the UTF-8 test; a zero byte does
    // not.
    return b >= 0x20 || b == '\t' || b == '\r' || b == '\n';
  });
  if (!head.empty() && printable && IsValidUtf8(head.substr(0, head.size() > 4 ? head.size() - 4 : head.size()))) {
    return "it looks like text";
  }
  // Other bytes may be an annotation file cut short; the reader says where.
  return std::nullopt;
}

std::string ExplainedReadError(std::span<const BYTE> bytes, const std::string& path, const std::string& message) {
  const std::optional<std::string> kind = ForeignFileKind(bytes);
  if (!kind) return message;
  std::string_view detail = message;
  // Drops the path from the message so that it is not given twice: "a.rir: bad tag" becomes
  // "a.rir: not an annotation file (it looks like JSON): bad tag". A message without that prefix
  // is kept whole.
  if (const std::string prefix = path + ": "; detail.starts_with(prefix)) detail.remove_prefix(prefix.size());
  return path + ": not an annotation file (" + *kind + "): " + std::string(detail);
}

}  // namespace uao::rir
