/*
 * Reads and writes annotation files: a counted list of annotation objects, a version tag, a flag
 * in some versions, and a fixed series of prototype records. Reader walks the bytes through an
 * MFC-style archive and turns its exceptions into errors with an offset, while a ListVisitor
 * supplies the object each entry is read into. ReadAnnotationFile collects all entries and then
 * reads the tail; ScanListBlock reads the list alone. The writer emits the same parts in the same
 * order, and the version table steers both sides.
 */
#include "tools/rir/file_format.h"

#include <cstring>
#include <limits>
#include <new>

#include "annotations/base.h"
#include "annotations/record.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "tools/rir/error.h"
#include "tools/rir/fields.h"

namespace uao::rir {
namespace {

// The order is that of the records in the file. They carry no class tag there, so moving a row
// would make records be read as the wrong class.
constexpr std::array<PrototypeSlot, 6> kCommonPrototypes = {{
    {"rirLine", "CUAOLine"},
    {"rirMark", "CUAOMark"},
    {"rirSticker", "CUAOSticker"},
    {"rirText", "CUAOText"},
    {"rirStroke", "CUAOStroke"},
    {"rirTextStamp", "CUAOTextStamp"},
}};

// Appends the version's own slot as the seventh, after the six common ones.
constexpr std::array<PrototypeSlot, 7> WithLast(PrototypeSlot last) {
  std::array<PrototypeSlot, 7> all{};
  for (size_t i = 0; i < kCommonPrototypes.size(); ++i) all[i] = kCommonPrototypes[i];
  all[6] = last;
  return all;
}

// The three versions differ only in the flag and in the last prototype record.
const std::array<VersionRow, 3> kVersions = {{
    {FileVersion::k2003, "Rir file version 2003", "2003", true,
     WithLast({"rirBmpStampWithMask", "CUAOBmpStampWithMask"})},
    {FileVersion::k98, "Rir file version 98", "98", true, WithLast({"rirBmpStamp", "CUAOBmpStamp"})},
    {FileVersion::k1, "Rir file version 1", "1", false, WithLast({"rirBmpStamp", "CUAOBmpStamp"})},
}};

constexpr std::string_view kExpectedTag =
    "a version tag (\"Rir file version 2003\", \"Rir file version 98\" or \"Rir file version 1\")";
// Tag values of the archive format: 0xFFFF introduces a new class by schema and name, 0x7FFF says
// that a 32-bit tag follows, and the top bit marks a class index as opposed to an object index.
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr WORD kClassTag = 0x8000;
constexpr DWORD kBigClassTag = 0x80000000;

// Little-endian fields of the raw bytes, for describing what stands where a read failed.
class Bytes {
 public:
  Bytes(std::span<const BYTE> bytes, uint64_t at) : bytes_(bytes), at_(at) {}
  // Subtracting after the first comparison avoids the overflow that at_ + n could have with a
  // large n. Take and Text do no check of their own, so callers ask Has first.
  bool Has(uint64_t n) const { return at_ <= bytes_.size() && bytes_.size() - at_ >= n; }
  uint64_t Take(int width) {
    uint64_t v = 0;
    // The lowest byte comes first: 03 80 with width 2 gives 0x8003.
    for (int i = 0; i < width; ++i) v |= static_cast<uint64_t>(bytes_[at_ + i]) << (8 * i);
    at_ += width;
    return v;
  }
  std::string_view Text(uint64_t n) {
    std::string_view text(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    return text;
  }

 private:
  std::span<const BYTE> bytes_;
  uint64_t at_;
};

std::string DescribeClassIndex(uint64_t index) {
  return "a reference to class index " + std::to_string(index) + ", which names no class read before";
}

// What stands at `at` where a class tag was expected and could not be read.
std::string DescribeTag(std::span<const BYTE> bytes, uint64_t at) {
  // The archive has already thrown and moved on, so the tag is decoded again from the raw bytes.
  Bytes b(bytes, at);
  if (!b.Has(2)) return "the end of the data";
  auto tag = static_cast<WORD>(b.Take(2));
  if (tag == kNewClassTag) {
    if (!b.Has(4)) return "a class tag cut short by the end of the data";
    auto schema = static_cast<UINT>(b.Take(2));
    auto length = b.Take(2);
    if (!b.Has(length)) return "a class tag cut short by the end of the data";
    std::string name(b.Text(length));
    // A known class with the wrong schema is told apart first, because its name alone would look
    // right in the message.
    if (const auto* family = uao::annotations::FindFamily(name); family != nullptr && family->schema != schema) {
      return "class " + name + " with schema " + std::to_string(schema) + " (expected " +
             std::to_string(family->schema) + ")";
    }
    // c_str() ends at the first zero byte, so a longer name with one inside could match a
    // registered class by its beginning; such a name counts as unknown.
    if (name.find('\0') == std::string::npos && CRuntimeClass::FromName(name.c_str()) != nullptr) {
      return "class " + Quote(name) + ", which is not an annotation class";
    }
    return "the unknown class " + Quote(name);
  }
  if (tag == kBigObjectTag) {
    if (!b.Has(4)) return "a class tag cut short by the end of the data";
    auto full = static_cast<DWORD>(b.Take(4));
    return DescribeClassIndex(full & ~kBigClassTag);
  }
  // Clearing the top bit leaves the index: 0x8003 is reported as class index 3.
  return DescribeClassIndex(tag & ~kClassTag);
}

// Reads one span from front to back, so ReadList must run before ReadTail. The span is only
// borrowed and must outlive the reader. file_ is declared before ar_ because the archive holds its
// address: it is built first and destroyed last.
class Reader {
 public:
  Reader(std::span<const BYTE> bytes, std::string_view name)
      : bytes_(bytes),
        name_(name),
        file_(Buffer(bytes, name), static_cast<UINT>(bytes.size())),
        ar_(&file_, CArchive::load) {}

  // The offset of the next unread byte. A loading archive gives back what it buffered on
  // Flush; over a memory file that costs nothing.
  uint64_t Offset() {
    ar_.Flush();
    return file_.GetPosition();
  }

  // Reads the count and then that many entries; the first bad entry ends the read with an error.
  void ReadList(ListVisitor& visitor) {
    uint64_t at = Offset();
    DWORD_PTR count = 0;
    try {
      count = ar_.ReadCount();
    } catch (const CArchiveException&) {
      FailAt(name_, at, "the annotation count", "the end of the data");
    }
    // The count is not trusted for any allocation: each entry must be there to be read.
    for (DWORD_PTR i = 0; i < count; ++i) ReadEntry(i, visitor);
  }

  void ReadTail(AnnotationFile& file) {
    uint64_t at = Offset();
    CString tag;
    try {
      ar_ >> tag;
    } catch (const CArchiveException& e) {
      // Only a true end of data is worded as such; other causes show the archive's own text.
      FailAt(name_, at, kExpectedTag, e.m_cause == CArchiveException::endOfFile ? "the end of the data" : e.what());
    } catch (const CMemoryException&) {
      Fail(name_, "out of memory");
    }
    const VersionRow* row = FindVersionByTag(std::string_view(tag, tag.GetLength()));
    if (row == nullptr) FailAt(name_, at, kExpectedTag, Quote(std::string_view(tag, tag.GetLength())));
    file.version = row->version;
    // The value for versions that store no flag.
    file.bNotified = 1;
    if (row->hasFlag) {
      at = Offset();
      try {
        ar_ >> file.bNotified;
      } catch (const CArchiveException&) {
        FailAt(name_, at, "the notification flag (4 bytes)", "the end of the data");
      }
    }
    // Raw fields of the trailing records that lie beyond the end keep their values; a short
    // file shows at the next count, string or tag.
    uao::annotations::LenientRecords lenient(ar_);
    // Each record is read into a new object of the slot's class, and the object joins the file
    // only when its record has been read.
    for (const PrototypeSlot& slot : row->prototypes) {
      at = Offset();
      std::unique_ptr<CUAO> prototype(Create(slot.className));
      ReadRecord(*prototype, at, [&] { return "a complete " + std::string(slot.member) + " prototype record"; });
      file.prototypes.push_back(std::move(prototype));
    }
  }

 private:
  // Gives the memory file a valid address even for an empty span, whose data pointer may be null.
  // Sizes that the constructor's cast to UINT would cut are refused here.
  static BYTE* Buffer(std::span<const BYTE> bytes, std::string_view name) {
    if (bytes.size() > std::numeric_limits<UINT>::max()) Fail(name, "is too large (more than 4 GiB)");
    static BYTE empty = 0;
    // The loading archive only reads the memory file's bytes.
    return bytes.empty() ? &empty : const_cast<BYTE*>(bytes.data());
  }

  // The caller owns the result. The Error from Fail passes both handlers, as they catch only
  // exhausted memory.
  CUAO* Create(std::string_view className) {
    try {
      CUAO* annotation = NewAnnotation(className);
      if (annotation == nullptr) Fail(className, "is not an annotation class");
      return annotation;
    } catch (const CMemoryException&) {
      Fail(name_, "out of memory");
    } catch (const std::bad_alloc&) {
      Fail(name_, "out of memory");
    }
  }

  // Reads one entry in a fixed order: class tag, checks of family and schema, the visitor's
  // object, its record, then Complete. The class is checked before the visitor is asked for an
  // object, so Target sees only names of the family.
  void ReadEntry(DWORD_PTR index, ListVisitor& visitor) {
    // Messages are made only on failure: a search reads many entries.
    auto tagExpected = [index] { return "the class tag of annotation " + std::to_string(index); };
    uint64_t at = Offset();
    UINT schema = 0;
    DWORD objectTag = 0;
    CRuntimeClass* classRef = nullptr;
    try {
      // Passing null accepts any class, and the schema is handed out, so both are judged below
      // with messages of our own.
      classRef = ar_.ReadClass(nullptr, &schema, &objectTag);
    } catch (const CArchiveException&) {
      FailAt(name_, at, tagExpected(), DescribeTag(bytes_, at));
    }
    // Without a class the tag was null or pointed back at an earlier object; a list entry has to
    // be a new object.
    if (classRef == nullptr) {
      FailAt(name_, at, tagExpected(),
             objectTag == 0 ? "a null object" : "a reference to object " + std::to_string(objectTag));
    }
    std::string_view className = classRef->m_lpszClassName;
    const auto* family = uao::annotations::FindFamily(className);
    if (family == nullptr) {
      FailAt(name_, at, tagExpected(), "class " + Quote(className) + ", which is not an annotation class");
    }
    if (family->schema != schema) {
      FailAt(name_, at, tagExpected(),
             "class " + std::string(className) + " with schema " + std::to_string(schema) + " (expected " +
                 std::to_string(family->schema) + ")");
    }
    CUAO& annotation = Target(visitor, className);
    // Keeps the archive's index numbering in step, so later class references resolve.
    ar_.MapObject(&annotation);
    at = Offset();
    ReadRecord(annotation, at, [&] {
      return "a complete " + std::string(className) + " record (annotation " + std::to_string(index) + ")";
    });
    // Reached only when the whole record was read, so a visitor may treat the object as filled.
    visitor.Complete(index, annotation);
  }

  CUAO& Target(ListVisitor& visitor, std::string_view className) const {
    try {
      return visitor.Target(className);
    } catch (const CMemoryException&) {
      Fail(name_, "out of memory");
    } catch (const std::bad_alloc&) {
      Fail(name_, "out of memory");
    }
  }

  // Runs the annotation's own Serialize and words its failures. The text for what was expected
  // comes from a callable, so it is built only when needed; `at` is the record's start, not the
  // place where reading stopped.
  template <typename Expected>
  void ReadRecord(CUAO& annotation, uint64_t at, const Expected& expected) {
    try {
      annotation.Serialize(ar_);
    } catch (const CArchiveException& e) {
      if (e.m_cause == CArchiveException::endOfFile) {
        // Short data and data that cannot be what the record says (a size beyond the bytes
        // left, a picture that cannot be decoded) both end the record; where the reading
        // stopped tells them apart.
        uint64_t stopped = Offset();
        // In a file of 500 bytes, a record that runs out at byte 500 has too few bytes; one that
        // stops at byte 480 held data that could not be read.
        if (stopped >= bytes_.size()) {
          FailAt(name_, at, expected(), "too few bytes (the file ends at byte " + std::to_string(bytes_.size()) + ")");
        }
        FailAt(name_, at, expected(),
               "data it could not read (reading stopped at byte " + std::to_string(stopped) + ")");
      }
      FailAt(name_, at, expected(), e.what());
    } catch (const CFileException& e) {
      FailAt(name_, at, expected(), e.what());
    } catch (const CMemoryException&) {
      Fail(name_, "out of memory");
    } catch (const std::bad_alloc&) {
      Fail(name_, "out of memory");
    }
  }

  std::span<const BYTE> bytes_;
  std::string name_;
  CMemFile file_;
  CArchive ar_;
};

// Keeps every entry in a list of new objects.
class Collector : public ListVisitor {
 public:
  explicit Collector(std::vector<std::unique_ptr<CUAO>>& annotations) : annotations_(annotations) {}
  CUAO& Target(std::string_view className) override {
    // The object stays in pending_ until its record is complete. If reading fails, it is freed
    // with the collector and never enters the list.
    pending_.reset(NewAnnotation(className));
    if (pending_ == nullptr) Fail(className, "is not a registered annotation class");
    return *pending_;
  }
  // Both arguments can be ignored: the annotation is the one Target handed out, and entries arrive
  // in list order.
  void Complete(size_t, CUAO&) override { annotations_.push_back(std::move(pending_)); }

 private:
  std::vector<std::unique_ptr<CUAO>>& annotations_;
  std::unique_ptr<CUAO> pending_;
};

}  // namespace

// Returns a row in every case; a value outside the table falls back to 2003.
const VersionRow& Version(FileVersion version) {
  for (const VersionRow& row : kVersions) {
    if (row.version == version) return row;
  }
  return kVersions[0];
}

// The match is exact, so a tag with other case or trailing characters gives null.
const VersionRow* FindVersionByTag(std::string_view tag) {
  for (const VersionRow& row : kVersions) {
    if (row.tag == tag) return &row;
  }
  return nullptr;
}

const VersionRow* FindVersionByOption(std::string_view option) {
  for (const VersionRow& row : kVersions) {
    if (row.option == option) return &row;
  }
  return nullptr;
}

// Makes one object per slot in slot order, which the writer and the JSON builder depend on.
std::vector<std::unique_ptr<CUAO>> DefaultPrototypes(FileVersion version) {
  std::vector<std::unique_ptr<CUAO>> prototypes;
  for (const PrototypeSlot& slot : Version(version).prototypes) {
    prototypes.emplace_back(NewAnnotation(slot.className));
    if (prototypes.back() == nullptr) Fail(slot.className, "is not a registered annotation class");
  }
  return prototypes;
}

AnnotationFile ReadAnnotationFile(std::span<const BYTE> bytes, std::string_view name) {
  AnnotationFile file;
  Reader reader(bytes, name);
  Collector collector(file.annotations);
  reader.ReadList(collector);
  reader.ReadTail(file);
  return file;
}

// Needs no version tag after the list; whatever follows the last entry is left unread.
void ScanListBlock(std::span<const BYTE> bytes, std::string_view name, ListVisitor& visitor) {
  Reader reader(bytes, name);
  reader.ReadList(visitor);
}

// A cheap guess from the first bytes that creates no objects. Too few bytes give false, and true
// does not promise that the file can be read in full.
bool LooksLikeAnnotationFile(std::span<const BYTE> firstBytes) {
  Bytes b(firstBytes, 0);
  if (!b.Has(2)) return false;
  uint64_t count = b.Take(2);
  // Counts widen in steps: 3 is stored as 03 00, while 70000 is stored as FF FF 70 11 01 00.
  if (count == 0xFFFF) {
    if (!b.Has(4)) return false;
    count = b.Take(4);
    if (count == 0xFFFFFFFF) {
      if (!b.Has(8)) return false;
      count = b.Take(8);
    }
  }
  // With no annotations the version tag follows the count directly, so its text is tested instead
  // of a class name.
  if (count == 0) {
    constexpr std::string_view kPrefix = "Rir file version";
    if (!b.Has(1)) return false;
    auto length = b.Take(1);
    // A short string has a one-byte length: 21 for "Rir file version 2003", of which only the
    // first 16 characters are compared.
    if (length != 0xFF) return length >= kPrefix.size() && b.Has(kPrefix.size()) && b.Text(kPrefix.size()) == kPrefix;
    // A tag stored as UTF-16: 0xFF, 0xFFFE, then its length and 16-bit units.
    if (!b.Has(3) || b.Take(2) != 0xFFFE || b.Take(1) < kPrefix.size()) return false;
    for (char c : kPrefix) {
      if (!b.Has(2) || b.Take(2) != static_cast<uint64_t>(c)) return false;
    }
    return true;
  }
  // The first entry must introduce its class in full, as there is no earlier one to refer to. The
  // six bytes are tag, schema and name length.
  if (!b.Has(6) || b.Take(2) != kNewClassTag) return false;
  b.Take(2);
  auto length = b.Take(2);
  // Only the beginning of the name is compared, so the exact class is left for the full read to
  // judge.
  return length >= 4 && b.Has(4) && b.Text(4) == "CUAO";
}

// Expects file.prototypes to hold one object per slot of the file's version, in slot order: they
// are stored one after another without tags, and their number is not compared with the row.
std::vector<BYTE> WriteAnnotationFile(const AnnotationFile& file, std::string_view name) {
  const VersionRow& row = Version(file.version);
  CMemFile memory(64 * 1024);
  try {
    CArchive ar(&memory, CArchive::store);
    ar.WriteCount(file.annotations.size());
    // WriteObject stores class information with each annotation, which ReadEntry needs; the
    // prototypes are stored bare, since their slots fix the class.
    for (const auto& annotation : file.annotations) ar.WriteObject(annotation.get());
    ar << CString(row.tag.data(), static_cast<int>(row.tag.size()));
    if (row.hasFlag) ar << file.bNotified;
    for (const auto& prototype : file.prototypes) prototype->Serialize(ar);
    // Flushes the archive's buffer into the memory file. It has to happen before the length is
    // taken, and inside the try so that a late write error is still reported under the file's
    // name.
    ar.Close();
  } catch (const CMemoryException&) {
    Fail(name, "out of memory");
  } catch (const CException& e) {
    Fail(name, std::string("cannot write: ") + e.what());
  }
  std::vector<BYTE> bytes(static_cast<size_t>(memory.GetLength()));
  memory.SeekToBegin();
  if (!bytes.empty()) memory.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

}  // namespace uao::rir
