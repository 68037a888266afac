/*
 * Writes a loaded annotation file to a stream for dump and info, as text or as JSON. For text,
 * VisitRecordFields walks a record and calls TextPrinter once per field; for JSON, the punctuation
 * between records is written by hand here and each record by WriteAnnotationJson. Both forms name
 * the prototypes from the table row of the file's version, matched by index. A dump goes through
 * the records one by one, while info gives only their counts by class, with the prototypes on
 * request.
 */
#include "tools/rir/report.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "annotations/base.h"
#include "annotations/stroke.h"
#include "page/dib_block.h"
#include "platform/afx/string.h"
#include "tools/rir/fields.h"
#include "tools/rir/text_codec.h"

namespace uao::rir {
namespace {

// Eight digits with leading zeros, so 255 gives 0x000000FF: ten characters and the terminator,
// within the buffer.
std::string Hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// Text lines of dump and info are at most this wide where they can be broken.
constexpr size_t kLineWidth = 100;

// One "key: value" line per field.
class TextPrinter : public FieldVisitor {
 public:
  // The stream and the codec are kept by reference and must outlive the printer. The visitor's
  // methods get the fields by non-const reference, but this one only reads them.
  TextPrinter(std::ostream& out, const TextCodec& codec) : out_(out), codec_(codec) {}

  void Int(const char* key, int& value) override { Line(key) << value << '\n'; }
  void Dword(const char* key, DWORD& value) override { Line(key) << Hex(value) << '\n'; }
  void Rect(const char* key, RECT& r) override {
    Line(key) << '(' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")\n";
  }
  void Text(const char* key, CString& value) override {
    // The length is passed along, so a zero byte inside the text does not end it. Dumped as JSON,
    // line breaks and quotes come out escaped and the value stays on one line.
    Line(key) << TextToJson(std::string_view(value, value.GetLength()), codec_).dump() << '\n';
  }
  void Font(const char* key, LOGFONTA& f) override {
    // The unary plus turns the byte-sized members into int; without it the stream would print them
    // as characters.
    Line(key) << "lfHeight=" << f.lfHeight << " lfWidth=" << f.lfWidth << " lfEscapement=" << f.lfEscapement
              << " lfOrientation=" << f.lfOrientation << " lfWeight=" << f.lfWeight << " lfItalic=" << +f.lfItalic
              << " lfUnderline=" << +f.lfUnderline << " lfStrikeOut=" << +f.lfStrikeOut << " lfCharSet=" << +f.lfCharSet
              << " lfOutPrecision=" << +f.lfOutPrecision << " lfClipPrecision=" << +f.lfClipPrecision
              << " lfQuality=" << +f.lfQuality << " lfPitchAndFamily=" << +f.lfPitchAndFamily
              << " lfFaceName=" << FaceNameToJson(f.lfFaceName, codec_).dump() << '\n';
  }
  void Position(const char* key, SCCVWPOStag& value) override {
    std::ostream& line = Line(key);
    // Two hex digits per byte, in the order stored. Formatting each byte apart leaves the stream's
    // own number format as it was, so later decimal fields are not affected.
    for (BYTE b : value.bytes) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02x", b);
      line << hex;
    }
    line << '\n';
  }
  // Long point lists go on as many lines as they need, each under the field's indent.
  void Points(const char* key, CPointArray& value) override {
    // The key goes out at once, while the rest is gathered in `line` and written at the end. An
    // empty list prints "0 points" with no colon after it.
    std::ostream& out = Line(key);
    std::string line = std::to_string(value.GetSize()) + (value.GetSize() == 1 ? " point" : " points");
    // Columns used so far on the current line: the indent of 4, the key, ": " and the count. A
    // three-letter key with "2 points" makes 4 + 3 + 2 + 8 = 17.
    size_t width = 4 + std::strlen(key) + 2 + line.size();
    for (INT_PTR i = 0; i < value.GetSize(); ++i) {
      const CPoint p = value.GetAt(i);
      const std::string point = "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
      // The 1 is the space before the point. A point of 8 characters still fits at width 91,
      // ending at 100, and moves to a new line at width 92. The first point never moves, so it
      // stays beside the count.
      if (i > 0 && width + 1 + point.size() > kLineWidth) {
        line += "\n        ";
        // Matches the eight spaces just added after the line break; change both together.
        width = 8;
      } else {
        line += i == 0 ? ": " : " ";
        width += i == 0 ? 2 : 1;
      }
      line += point;
      width += point.size();
    }
    out << line << '\n';
  }
  void Picture(const char* key, HGLOBAL& value) override {
    // A null handle means that there is no picture, and is dealt with before anything is locked.
    if (value == nullptr) {
      Line(key) << "none\n";
      return;
    }
    LockedBlock block(value);
    std::optional<DibHeader> header = CheckDib(block.Bytes());
    // A damaged picture is described by its size instead of failing, so the rest of the record
    // still prints.
    if (!header) {
      Line(key) << "not a valid packed DIB (" << block.Bytes().size() << " bytes)\n";
      return;
    }
    Line(key) << header->width << " x " << header->height << ", " << header->bitCount << " bits, " << header->bytes
              << " bytes\n";
  }

 private:
  // Writes only the indent and the key; each caller ends the line itself.
  std::ostream& Line(const char* key) { return out_ << "    " << key << ": "; }

  std::ostream& out_;
  const TextCodec& codec_;
};

// The prototypes as an object of WriteDumpJson's layout, keyed by member.
void WritePrototypesJson(std::ostream& out, AnnotationFile& file, const TextCodec& codec, bool hexColours) {
  out << '{';
  const VersionRow& row = Version(file.version);
  for (size_t i = 0; i < file.prototypes.size(); ++i) {
    // The member name is looked up by index, so the version's row must list its prototypes in the
    // order the file holds them. Passing it through Json adds the quotes and any escapes.
    out << (i == 0 ? "\n    " : ",\n    ") << Json(std::string(row.prototypes[i].member)).dump() << ": ";
    WriteAnnotationJson(out, *file.prototypes[i], codec, false, hexColours, 4);
  }
  out << (file.prototypes.empty() ? "}" : "\n  }");
}

void PrintHead(std::ostream& out, const AnnotationFile& file) {
  out << "version: " << Version(file.version).tag << '\n';
  out << "bNotified: " << file.bNotified << '\n';
  out << "annotations: " << file.annotations.size() << '\n';
}

void PrintPrototypes(std::ostream& out, AnnotationFile& file, const TextCodec& codec) {
  out << "prototypes:\n";
  const VersionRow& row = Version(file.version);
  // The same pairing by index as in WritePrototypesJson: entry i of the row describes prototype i.
  for (size_t i = 0; i < file.prototypes.size(); ++i) {
    out << row.prototypes[i].member << " (" << row.prototypes[i].className << ")\n";
    TextPrinter printer(out, codec);
    VisitRecordFields(*file.prototypes[i], printer);
  }
}

// Counts by class, in the order of the family table.
std::vector<std::pair<std::string_view, size_t>> CountByClass(const AnnotationFile& file) {
  // Walks all annotations once for each class in the table. Classes without annotations are left
  // out, and an annotation whose class is not in the table is not counted. The names returned
  // refer to the table, not to the annotations.
  std::vector<std::pair<std::string_view, size_t>> counts;
  for (const auto& entry : uao::annotations::kFamily) {
    size_t n = 0;
    for (const auto& annotation : file.annotations) n += ClassName(*annotation) == entry.className ? 1 : 0;
    if (n > 0) counts.emplace_back(entry.className, n);
  }
  return counts;
}

}  // namespace

// The keys and their order are fixed by the sequence of writes. If a record fails midway, what
// came before it is already in the stream.
void WriteDumpJson(std::ostream& out, AnnotationFile& file, const TextCodec& codec, bool hexColours) {
  // Each record goes out as it is written, so the document never stands whole in memory.
  out << "{\n  \"version\": " << Json(Version(file.version).tag).dump()
      << ",\n  \"bNotified\": " << Json(file.bNotified).dump() << ",\n  \"annotations\": [";
  for (size_t i = 0; i < file.annotations.size(); ++i) {
    // The separator precedes each record instead of following it, so no comma is left after the
    // last.
    out << (i == 0 ? "\n    " : ",\n    ");
    WriteAnnotationJson(out, *file.annotations[i], codec, true, hexColours, 4);
  }
  // An empty list closes on the same line as "[]"; otherwise the bracket gets a line of its own.
  out << (file.annotations.empty() ? "]" : "\n  ]") << ",\n  \"prototypes\": ";
  WritePrototypesJson(out, file, codec, hexColours);
  out << ",\n  \"schema\": " << kDumpSchema << "\n}\n";
}

// annotationCount is the length of the whole list, while the classes object holds only the classes
// that occur.
void WriteInfoJson(std::ostream& out, AnnotationFile& file, const TextCodec& codec, bool prototypes) {
  out << "{\n  \"version\": " << Json(Version(file.version).tag).dump()
      << ",\n  \"bNotified\": " << Json(file.bNotified).dump()
      << ",\n  \"annotationCount\": " << file.annotations.size() << ",\n  \"classes\": {";
  const auto counts = CountByClass(file);
  for (size_t i = 0; i < counts.size(); ++i) {
    out << (i == 0 ? "\n    " : ",\n    ") << Json(std::string(counts[i].first)).dump() << ": " << counts[i].second;
  }
  out << (counts.empty() ? "}" : "\n  }");
  if (prototypes) {
    out << ",\n  \"prototypes\": ";
    // Info takes no colour option, so hexColours is always false here.
    WritePrototypesJson(out, file, codec, false);
  }
  out << "\n}\n";
}

void PrintDump(std::ostream& out, AnnotationFile& file, const TextCodec& codec) {
  PrintHead(out, file);
  for (size_t i = 0; i < file.annotations.size(); ++i) {
    // The number in brackets is the record's position in file.annotations, counted from 0.
    out << '[' << i << "] " << ClassName(*file.annotations[i]) << '\n';
    TextPrinter printer(out, codec);
    VisitRecordFields(*file.annotations[i], printer);
  }
  PrintPrototypes(out, file, codec);
}

void PrintInfo(std::ostream& out, AnnotationFile& file, const TextCodec& codec, bool prototypes) {
  PrintHead(out, file);
  for (const auto& [name, count] : CountByClass(file)) out << "    " << name << ": " << count << '\n';
  if (prototypes) PrintPrototypes(out, file, codec);
}

}  // namespace uao::rir
