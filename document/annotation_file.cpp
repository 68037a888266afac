/*
 * Keeps the table of file versions, finds its rows by version, tag or name, writes annotation
 * files and shortens input for messages. The row found for a version gives the writer its tag and
 * decides whether the flag is stored. The lookups hand out references and pointers into the
 * constant table, which stay valid for the whole run.
 */
#include <cstdio>

#include "document/annotation_file.h"

namespace uao::document {
namespace {

constexpr std::array<PrototypeSlot, 6> kCommonPrototypes = {{
    {"rirLine", "CUAOLine"},
    {"rirMark", "CUAOMark"},
    {"rirSticker", "CUAOSticker"},
    {"rirText", "CUAOText"},
    {"rirStroke", "CUAOStroke"},
    {"rirTextStamp", "CUAOTextStamp"},
}};

constexpr std::array<PrototypeSlot, 7> WithLast(PrototypeSlot last) {
  std::array<PrototypeSlot, 7> all{};
  for (size_t i = 0; i < kCommonPrototypes.size(); ++i) all[i] = kCommonPrototypes[i];
  all[6] = last;
  return all;
}

constexpr std::array<VersionRow, 3> kVersions = {{
    {FileVersion::k2003, "Rir file version 2003", "2003", true,
     WithLast({"rirBmpStampWithMask", "CUAOBmpStampWithMask"})},
    {FileVersion::k98, "Rir file version 98", "98", true, WithLast({"rirBmpStamp", "CUAOBmpStamp"})},
    {FileVersion::k1, "Rir file version 1", "1", false, WithLast({"rirBmpStamp", "CUAOBmpStamp"})},
}};

}  // namespace

const std::array<VersionRow, 3>& Versions() { return kVersions; }

// A value outside the enumeration gets the first row, so the order of kVersions matters here too.
const VersionRow& Version(FileVersion version) {
  for (const VersionRow& row : kVersions) {
    if (row.version == version) return row;
  }
  return kVersions[0];
}

const VersionRow* FindVersionByTag(std::string_view tag) {
  for (const VersionRow& row : kVersions) {
    if (row.tag == tag) return &row;
  }
  return nullptr;
}

const VersionRow* FindVersionByName(std::string_view name) {
  for (const VersionRow& row : kVersions) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

void WriteAnnotationFile(CArchive& ar, const CObList& headFirst, int bNotified, std::span<CUAO* const> prototypes,
                         FileVersion version) {
  const VersionRow& row = Version(version);
  ar.WriteCount(static_cast<DWORD_PTR>(headFirst.GetCount()));
  for (POSITION position = headFirst.GetHeadPosition(); position != nullptr;) ar << headFirst.GetNext(position);
  ar << CString(row.tag.data(), static_cast<int>(row.tag.size()));
  if (row.hasFlag) ar << bNotified;
  // Calling Serialize directly stores the bare record without a class tag, so the prototypes must
  // come in the slot order of the version's row.
  for (CUAO* prototype : prototypes) prototype->Serialize(ar);
}

// The limit counts input bytes, not output: one byte can become four characters, as 0x0A becomes
// \x0A.
std::string Quote(std::string_view bytes, size_t limit) {
  std::string out = "\"";
  for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
    // Without the unsigned cast a byte such as 0xE9 could be sign-extended and print as more than
    // two digits.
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
  if (bytes.size() > limit) out += "\u2026";
  return out;
}

// The count is compared before it grows, so text of exactly 80 characters comes back whole. With
// 81 plain letters the test succeeds at i = 80 and the first 80 are kept. The cut falls on the
// start of a character, so no UTF-8 sequence is split.
std::string ShortText(std::string_view utf8) {
  size_t characters = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    // A character starts at every byte that does not continue a UTF-8 sequence.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && characters++ == kMessageQuoteLimit) {
      return std::string(utf8.substr(0, i)) + "\u2026";
    }
  }
  return std::string(utf8);
}

}  // namespace uao::document
