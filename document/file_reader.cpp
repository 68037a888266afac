#include <limits>
#include <new>

#include "annotations/record.h"
#include "document/annotation_file.h"
#include "platform/afx/exceptions.h"

namespace uao::document {
namespace {

constexpr std::string_view kExpectedTag =
    "a version tag (\"Rir file version 2003\", \"Rir file version 98\" or \"Rir file version 1\")";
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kBigTag = 0x7FFF;
constexpr WORD kClassTag = 0x8000;
constexpr DWORD kBigClassTag = 0x80000000u;
// Longer than every name of the annotation family.
constexpr WORD kMaxClassName = 64;
// The highest index the format can carry beside the class bit.
constexpr size_t kMaxIndex = 0x3FFFFFFEu;

// Little-endian fields of the raw bytes, for describing what stands where a read failed.
class Bytes {
 public:
  Bytes(std::span<const BYTE> bytes, uint64_t at) : bytes_(bytes), at_(at) {}
  bool Has(uint64_t n) const { return at_ <= bytes_.size() && bytes_.size() - at_ >= n; }
  uint64_t Take(int width) {
    uint64_t v = 0;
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

std::string DescribeObject(uint64_t index) {
  return index == 0 ? "a null object" : "a reference to object " + std::to_string(index);
}

// What stands at `at` where the class tag of a list entry was expected and could not be taken.
std::string DescribeTag(std::span<const BYTE> bytes, uint64_t at) {
  Bytes b(bytes, at);
  if (!b.Has(2)) return "the end of the data";
  auto tag = static_cast<WORD>(b.Take(2));
  if (tag == kNewClassTag) {
    if (!b.Has(4)) return "a class tag cut short by the end of the data";
    auto schema = static_cast<UINT>(b.Take(2));
    auto length = b.Take(2);
    if (!b.Has(length)) return "a class tag cut short by the end of the data";
    std::string name(b.Text(length));
    if (const auto* family = annotations::FindFamily(name); family != nullptr && family->schema != schema) {
      return "class " + name + " with schema " + std::to_string(schema) + " (expected " +
             std::to_string(family->schema) + ")";
    }
    if (name.find('\0') == std::string::npos && CRuntimeClass::FromName(name.c_str()) != nullptr &&
        annotations::FindFamily(name) == nullptr) {
      return "class " + Quote(name) + ", which is not an annotation class";
    }
    return "the unknown class " + Quote(name);
  }
  if (tag == kBigTag) {
    if (!b.Has(4)) return "a class tag cut short by the end of the data";
    auto full = static_cast<DWORD>(b.Take(4));
    return (full & kBigClassTag) != 0 ? DescribeClassIndex(full & ~kBigClassTag) : DescribeObject(full);
  }
  if ((tag & kClassTag) != 0) return DescribeClassIndex(tag & ~kClassTag);
  return DescribeObject(tag);
}

}  // namespace

// The memory file and archive of a reading from bytes.
struct FileReader::Memory {
  Memory(std::span<const BYTE> data, BYTE* bytes) : data(data), file(bytes, static_cast<UINT>(data.size())) {}
  std::span<const BYTE> data;
  CMemFile file;
  CArchive ar{&file, CArchive::load};
};

CUAO* NewAnnotation(const CRuntimeClass& classRef) {
  // Every class of the family derives from CUAO.
  return static_cast<CUAO*>(classRef.CreateObject());
}

std::string ReadFault::Problem() const {
  switch (kind) {
    case Kind::kTooLarge:
      return "is too large (more than 4 GiB)";
    case Kind::kOutOfMemory:
      return "out of memory";
    default:
      return "expected " + expected + ", got " + found;
  }
}

FileReader::FileReader(CArchive& ar) : ar_(&ar) {}

FileReader::FileReader(std::span<const BYTE> data) : ar_(nullptr) {
  // Refused at the first read, so that the fault can be asked for.
  if (data.size() > std::numeric_limits<UINT>::max()) {
    fault_ = ReadFault{ReadFault::Kind::kTooLarge, 0, {}, {}, {}, {}};
    return;
  }
  static BYTE empty = 0;
  // The loading archive only reads the memory file's bytes.
  BYTE* bytes = data.empty() ? &empty : const_cast<BYTE*>(data.data());
  memory_ = std::make_unique<Memory>(data, bytes);
  ar_ = &memory_->ar;
}

FileReader::~FileReader() = default;

// A loading archive gives back what it buffered on Flush; over a memory file that costs
// nothing. Only a describing reading asks.
uint64_t FileReader::Offset() {
  if (!Describing()) return 0;
  ar_->Flush();
  return memory_->file.GetPosition();
}

void FileReader::Raise(int cause) const { AfxThrowArchiveException(cause, ar_->m_strFileName); }

void FileReader::Note(ReadFault::Kind kind, uint64_t at, std::string expected, std::string found) {
  if (!Describing()) return;
  fault_ = ReadFault{kind, at, std::move(expected), std::move(found), {}, versionTag_};
}

void FileReader::NoteOutOfMemory() {
  if (Describing()) fault_ = ReadFault{ReadFault::Kind::kOutOfMemory, 0, {}, {}, {}, versionTag_};
}

void FileReader::CheckReadable() const {
  if (ar_ == nullptr) AfxThrowArchiveException(CArchiveException::generic);
}

template <typename Work>
auto FileReader::NotingMemory(Work&& work) -> decltype(work()) {
  try {
    return work();
  } catch (const CMemoryException&) {
    NoteOutOfMemory();
    throw;
  } catch (const std::bad_alloc&) {
    NoteOutOfMemory();
    AfxThrowMemoryException();
  }
}

void FileReader::ReadList(ListVisitor& visitor) {
  CheckReadable();
  const uint64_t at = Offset();
  DWORD_PTR count = 0;
  try {
    count = ar_->ReadCount();
  } catch (const CArchiveException&) {
    Note(ReadFault::Kind::kMalformed, at, "the annotation count", "the end of the data");
    throw;
  }
  // The count is not trusted for any allocation: each entry must be there to be read.
  for (DWORD_PTR i = 0; i < count; ++i) {
    try {
      ReadEntry(i, visitor);
    } catch (...) {
      if (fault_) fault_->annotation = i;
      throw;
    }
  }
}

void FileReader::ReadEntry(uint64_t index, ListVisitor& visitor) {
  uint64_t at = Offset();
  Entry entry{};
  try {
    entry = NotingMemory([&] { return ReadClassTag(); });
  } catch (const CArchiveException&) {
    // Messages are made only on failure: a search reads many entries.
    if (Describing()) {
      Note(ReadFault::Kind::kMalformed, at, "the class tag of annotation " + std::to_string(index),
           DescribeTag(memory_->data, at));
    }
    throw;
  }
  CUAO* annotation = NotingMemory([&] {
    CUAO* target = &visitor.Target(*entry.classRef);
    Number(Entry{nullptr, nullptr});
    return target;
  });
  ar_->SetObjectSchema(entry.family->schema);
  at = Offset();
  ReadRecord(*annotation, at, [&] {
    return "a complete " + std::string(entry.family->className) + " record (annotation " + std::to_string(index) + ")";
  });
  visitor.Complete(index, *annotation);
}

// Class tags are checked against the annotation family by name and schema before anything is
// looked up or made, so a class outside it is a bad class whatever else the process has
// registered. Classes and objects share one index counter, as the archive's own writing
// numbers them.
FileReader::Entry FileReader::ReadClassTag() {
  WORD tag = 0;
  *ar_ >> tag;
  if (tag == kNewClassTag) return ReadNewClass();
  DWORD full = tag;
  if (tag == kBigTag) {
    *ar_ >> full;
  } else if ((tag & kClassTag) != 0) {
    full = kBigClassTag | (tag & ~kClassTag);
  }
  // Every entry is an annotation of its own: neither the null object nor one read before.
  if ((full & kBigClassTag) == 0) Raise(CArchiveException::badClass);
  const DWORD index = full & ~kBigClassTag;
  if (index >= numbered_.size() || numbered_[index].family == nullptr) Raise(CArchiveException::badIndex);
  return numbered_[index];
}

FileReader::Entry FileReader::ReadNewClass() {
  WORD schema = 0;
  WORD length = 0;
  *ar_ >> schema >> length;
  if (length > kMaxClassName) Raise(CArchiveException::badClass);
  char name[kMaxClassName + 1] = {};
  if (ar_->Read(name, length) < length) Raise(CArchiveException::endOfFile);
  const annotations::FamilyEntry* family = annotations::FindFamily(std::string_view(name, length));
  if (family == nullptr) Raise(CArchiveException::badClass);
  if (family->schema != schema) Raise(CArchiveException::badSchema);
  const CRuntimeClass* classRef = CRuntimeClass::FromName(name);
  if (classRef == nullptr || classRef->m_pfnCreateObject == nullptr) Raise(CArchiveException::badClass);
  const Entry entry{family, classRef};
  Number(entry);
  return entry;
}

// Gives the next index to a class, or to an object (an entry of nulls).
void FileReader::Number(const Entry& entry) {
  if (numbered_.size() >= kMaxIndex) Raise(CArchiveException::badIndex);
  try {
    numbered_.push_back(entry);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

template <typename Expected>
void FileReader::ReadRecord(CUAO& annotation, uint64_t at, const Expected& expected) {
  try {
    NotingMemory([&] { annotation.Serialize(*ar_); });
  } catch (const CArchiveException& e) {
    if (Describing()) {
      if (e.m_cause == CArchiveException::endOfFile) {
        // Short data and data that cannot be what the record says (a size beyond the bytes
        // left, a picture that cannot be decoded) both end the record; where the reading
        // stopped tells them apart.
        const uint64_t stopped = Offset();
        const uint64_t size = memory_->data.size();
        Note(ReadFault::Kind::kMalformed, at, expected(),
             stopped >= size ? "too few bytes (the file ends at byte " + std::to_string(size) + ")"
                             : "data it could not read (reading stopped at byte " + std::to_string(stopped) + ")");
      } else {
        Note(ReadFault::Kind::kMalformed, at, expected(), e.what());
      }
    }
    throw;
  } catch (const CFileException& e) {
    Note(ReadFault::Kind::kMalformed, at, expected(), e.what());
    throw;
  }
}

const VersionRow& FileReader::ReadTail(TailVisitor& visitor) {
  CheckReadable();
  uint64_t at = Offset();
  CString tag;
  try {
    NotingMemory([&] { *ar_ >> tag; });
  } catch (const CArchiveException& e) {
    Note(ReadFault::Kind::kMalformed, at, std::string(kExpectedTag),
         e.m_cause == CArchiveException::endOfFile ? "the end of the data" : e.what());
    throw;
  }
  const std::string_view read(static_cast<LPCSTR>(tag), static_cast<size_t>(tag.GetLength()));
  const VersionRow* row = FindVersionByTag(read);
  if (row == nullptr) {
    if (Describing()) Note(ReadFault::Kind::kUnknownVersion, at, std::string(kExpectedTag), Quote(read));
    AfxThrowFileException(CFileException::invalidFile, -1, nullptr);
  }
  versionTag_ = row->tag;
  visitor.Versioned(*row);
  int bNotified = 1;
  if (row->hasFlag) {
    at = Offset();
    try {
      *ar_ >> bNotified;
    } catch (const CArchiveException&) {
      Note(ReadFault::Kind::kMalformed, at, "the notification flag (4 bytes)", "the end of the data");
      throw;
    }
  }
  visitor.Notified(bNotified);
  const annotations::LenientRecords lenient(*ar_);
  for (size_t i = 0; i < row->prototypes.size(); ++i) {
    const PrototypeSlot& slot = row->prototypes[i];
    at = Offset();
    CUAO* prototype = NotingMemory([&] { return &visitor.Prototype(i, slot); });
    ReadRecord(*prototype, at, [&] { return "a complete " + std::string(slot.member) + " prototype record"; });
  }
  return *row;
}

bool LooksLikeAnnotationFile(std::span<const BYTE> firstBytes) {
  Bytes b(firstBytes, 0);
  if (!b.Has(2)) return false;
  uint64_t count = b.Take(2);
  if (count == 0xFFFF) {
    if (!b.Has(4)) return false;
    count = b.Take(4);
    if (count == 0xFFFFFFFF) {
      if (!b.Has(8)) return false;
      count = b.Take(8);
    }
  }
  if (count == 0) {
    constexpr std::string_view kPrefix = "Rir file version";
    if (!b.Has(1)) return false;
    auto length = b.Take(1);
    if (length != 0xFF) return length >= kPrefix.size() && b.Has(kPrefix.size()) && b.Text(kPrefix.size()) == kPrefix;
    // A tag stored as UTF-16: 0xFF, 0xFFFE, then its length and 16-bit units.
    if (!b.Has(3) || b.Take(2) != 0xFFFE || b.Take(1) < kPrefix.size()) return false;
    for (char c : kPrefix) {
      if (!b.Has(2) || b.Take(2) != static_cast<uint64_t>(c)) return false;
    }
    return true;
  }
  if (!b.Has(6) || b.Take(2) != kNewClassTag) return false;
  b.Take(2);
  auto length = b.Take(2);
  return length >= 4 && b.Has(4) && b.Text(4) == "CUAO";
}

}  // namespace uao::document
