// The annotation file's rules in one place: its versions, the one reader of annotation files
// and memory blocks (the list block, the version tag, the notification flag and the prototype
// records) and the writer of every version.
//
// The reader reads through any loading archive and raises what the interface raises: a
// CArchiveException (endOfFile, badClass, badSchema, badIndex) for a malformed list block or
// record, a CFileException (invalidFile) for a version tag outside the table, and a
// CMemoryException when memory runs out. Read from bytes held in memory, it also describes a
// failure before raising it: the byte offset of the element that could not be read, what was
// expected there and what was found (Fault()), for messages such as
// "byte 2: expected the class tag of annotation 0, got the unknown class \"CUAOFoo\"".
//
// The objects read are the visitors': the reader creates nothing it keeps.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "annotations/base.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/afx/object.h"
#include "platform/afx/oblist.h"
#include "platform/win/types.h"

class CUAODoc;

namespace uao::document {

enum class FileVersion { k2003, k98, k1 };

struct PrototypeSlot {
  std::string_view member;  // the document's member, "rirLine"
  std::string_view className;
};

// The three versions differ only in the flag and in the last prototype record.
struct VersionRow {
  FileVersion version;
  std::string_view tag;   // "Rir file version 2003"
  std::string_view name;  // "2003"
  bool hasFlag;
  std::array<PrototypeSlot, 7> prototypes;  // in file order
};

// Newest first; storing writes the first unless told otherwise.
const std::array<VersionRow, 3>& Versions();
const VersionRow& Version(FileVersion version);
// The row of a tag read from a file (compared byte for byte, case and zero bytes included), or null.
const VersionRow* FindVersionByTag(std::string_view tag);
// The row of a version's name ("2003", "98", "1"), or null.
const VersionRow* FindVersionByName(std::string_view name);

// Where and why a reading from memory failed.
struct ReadFault {
  enum class Kind {
    kMalformed,       // an element could not be read: offset, expected, found
    kUnknownVersion,  // the version tag is outside the table: offset, expected, found
    kTooLarge,        // the data is beyond what an archive can read
    kOutOfMemory,
  };
  Kind kind = Kind::kMalformed;
  uint64_t offset = 0;
  std::string expected;  // "the class tag of annotation 0"
  std::string found;     // "the end of the data"
  // The list entry (0 is the head) being read, when the failure lies in the list block.
  std::optional<uint64_t> annotation;
  // The version tag, when it was read and known before the failure.
  std::string versionTag;

  // "expected <expected>, got <found>"; "out of memory"; "is too large (more than 4 GiB)".
  std::string Problem() const;
};

// What the list reader does with the entries it reads.
class ListVisitor {
 public:
  virtual ~ListVisitor() = default;
  // The object the next entry of the class (a member of the annotation family) is read into;
  // it stays the visitor's. A visitor may give the same object again for a later entry:
  // reading an entry sets every field of its record.
  virtual CUAO& Target(const CRuntimeClass& classRef) = 0;
  // The entry at `index` (head first) has been read completely into `annotation`.
  virtual void Complete(uint64_t index, CUAO& annotation) = 0;
};

// Where the tail after the list block goes.
class TailVisitor {
 public:
  virtual ~TailVisitor() = default;
  // The version tag was read and is one of the table.
  virtual void Versioned(const VersionRow& row) = 0;
  // bNotified as the file gives it (1 for version 1 files, which carry no flag).
  virtual void Notified(int bNotified) = 0;
  // The object the prototype record of the version's slot `index` is read into.
  virtual CUAO& Prototype(size_t index, const PrototypeSlot& slot) = 0;
};

// Objects of the annotation family, created by class as the list block names them.
CUAO* NewAnnotation(const CRuntimeClass& classRef);

class FileReader {
 public:
  // Reads through the caller's loading archive.
  explicit FileReader(CArchive& ar);
  // Reads `data` from its start and describes a failure in Fault() before raising it. Data
  // beyond 4 GiB raises CArchiveException::generic at the first read (kTooLarge).
  explicit FileReader(std::span<const BYTE> data);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // The list block: the count, then each entry's class tag and record. The entries before a
  // failure have been completed.
  void ReadList(ListVisitor& visitor);
  // The version tag, the flag and the version's prototype records. As the format has always
  // been read, the prototypes' raw fields beyond the end of the data keep their values, and
  // only a string, count or tag read there fails.
  const VersionRow& ReadTail(TailVisitor& visitor);

  // The failure of a reading from memory, once one has been raised.
  const std::optional<ReadFault>& Fault() const { return fault_; }

 private:
  struct Memory;
  struct Entry {
    const annotations::FamilyEntry* family;
    const CRuntimeClass* classRef;
  };

  void CheckReadable() const;
  uint64_t Offset();
  bool Describing() const { return memory_ != nullptr; }
  [[noreturn]] void Raise(int cause) const;
  // Records the failure (when describing) of the element at `at`; the caller then rethrows.
  void Note(ReadFault::Kind kind, uint64_t at, std::string expected, std::string found);
  void NoteOutOfMemory();
  // Runs `work`; exhausted memory is noted and raised as CMemoryException.
  template <typename Work>
  auto NotingMemory(Work&& work) -> decltype(work());

  void ReadEntry(uint64_t index, ListVisitor& visitor);
  Entry ReadClassTag();
  Entry ReadNewClass();
  void Number(const Entry& entry);
  template <typename Expected>
  void ReadRecord(CUAO& annotation, uint64_t at, const Expected& expected);

  std::unique_ptr<Memory> memory_;
  CArchive* ar_;
  std::optional<ReadFault> fault_;
  std::string versionTag_;
  // Index 0 is the null object; classes carry their entry, objects one of nulls.
  std::vector<Entry> numbered_{Entry{nullptr, nullptr}};
};

// Writes a whole file in the version: the list block, the tag, the flag when the version has
// one, and the version's seven prototype records in slot order. Archive exceptions pass to the
// caller.
void WriteAnnotationFile(CArchive& ar, const CObList& headFirst, int bNotified, std::span<CUAO* const> prototypes,
                         FileVersion version);

// The document's prototypes that the version stores, in file order.
std::array<CUAO*, 7> StoredPrototypes(CUAODoc& doc, FileVersion version);
// Reads a whole document: the list block appended to lstRir (each annotation as soon as it is
// complete), bNotified and the version's prototypes. prototypesReached, when given, is set
// once the reading starts to overwrite the prototypes.
const VersionRow& ReadDocument(FileReader& reader, CUAODoc& doc, bool* prototypesReached = nullptr);
// Writes the document in the version.
void WriteDocument(CArchive& ar, CUAODoc& doc, FileVersion version);

// How much of any input a message shows: a long name or text would bury the message.
inline constexpr size_t kMessageQuoteLimit = 80;

// Bytes from a file shown in a message: printable ASCII as it is between double quotes,
// quotes and backslashes escaped, everything else as \xNN, cut after `limit` bytes and then
// marked "…".
std::string Quote(std::string_view bytes, size_t limit = kMessageQuoteLimit);
// UTF-8 text from an input shown in a message as it is, cut after kMessageQuoteLimit
// characters and then marked "…".
std::string ShortText(std::string_view utf8);

// True when the first bytes are those of an annotation file: a count, then the class tag of an
// annotation class or, for an empty list, a version tag.
bool LooksLikeAnnotationFile(std::span<const BYTE> firstBytes);
// How many first bytes LooksLikeAnnotationFile needs at most.
inline constexpr size_t kSniffBytes = 40;

}  // namespace uao::document
