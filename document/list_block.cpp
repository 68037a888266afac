#include "document/list_block.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "annotations/base.h"
#include "platform/afx/file.h"

namespace uao::document {

namespace {

constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
// Longer than every name of the annotation family.
constexpr WORD kMaxClassName = 64;
// The highest index the format can carry beside the class bit.
constexpr size_t kMaxIndex = 0x3FFFFFFEu;

// Reads the entries of one list block. Class tags are checked against the annotation family
// by name and schema before anything is looked up or made, so a class outside it is a bad
// class whatever else the process has registered. Classes and objects share one index
// counter, as the archive's own writing numbers them.
class EntryReader {
 public:
  explicit EntryReader(CArchive& ar) : m_ar(ar) {}

  // A new annotation that has read its record; the caller owns it.
  CObject* ReadEntry() {
    const Entry entry = ReadClassTag();
    std::unique_ptr<CObject> object;
    RaisingMemoryException([&] { object.reset(entry.classRef->CreateObject()); });
    if (object == nullptr) AfxThrowMemoryException();
    Number(Entry{nullptr, nullptr});
    m_ar.SetObjectSchema(entry.family->schema);
    object->Serialize(m_ar);
    return object.release();
  }

 private:
  struct Entry {
    const annotations::FamilyEntry* family;
    const CRuntimeClass* classRef;
  };

  [[noreturn]] void Fail(int cause) const { AfxThrowArchiveException(cause, m_ar.m_strFileName); }

  Entry ReadClassTag() {
    WORD tag = 0;
    m_ar >> tag;
    if (tag == kNewClassTag) return ReadNewClass();
    DWORD full = tag;
    if (tag == kBigTag) {
      m_ar >> full;
    } else if ((tag & kClassTag) != 0) {
      full = kBigClassTag | (tag & ~kClassTag);
    }
    // Every entry is an annotation of its own: neither the null object nor one read before.
    if ((full & kBigClassTag) == 0) Fail(CArchiveException::badClass);
    const DWORD index = full & ~kBigClassTag;
    if (index >= m_numbered.size() || m_numbered[index].family == nullptr) Fail(CArchiveException::badIndex);
    return m_numbered[index];
  }

  Entry ReadNewClass() {
    WORD schema = 0;
    WORD length = 0;
    m_ar >> schema >> length;
    if (length > kMaxClassName) Fail(CArchiveException::badClass);
    char name[kMaxClassName + 1] = {};
    if (m_ar.Read(name, length) < length) Fail(CArchiveException::endOfFile);
    const annotations::FamilyEntry* family = annotations::FindFamily(std::string_view(name, length));
    if (family == nullptr) Fail(CArchiveException::badClass);
    if (family->schema != schema) Fail(CArchiveException::badSchema);
    const CRuntimeClass* classRef = CRuntimeClass::FromName(name);
    if (classRef == nullptr || classRef->m_pfnCreateObject == nullptr) Fail(CArchiveException::badClass);
    const Entry entry{family, classRef};
    Number(entry);
    return entry;
  }

  // Gives the next index to a class, or to an object (an entry of nulls).
  void Number(const Entry& entry) {
    if (m_numbered.size() >= kMaxIndex) Fail(CArchiveException::badIndex);
    RaisingMemoryException([&] { m_numbered.push_back(entry); });
  }

  CArchive& m_ar;
  // Index 0 is the null object; classes carry their entry, objects one of nulls.
  std::vector<Entry> m_numbered{Entry{nullptr, nullptr}};
};

// A caller's block read as a memory file; the block goes back to the caller on every path.
class BorrowedBlock {
 public:
  explicit BorrowedBlock(HGLOBAL block) { m_file.SetHandle(block, FALSE); }
  ~BorrowedBlock() { m_file.Detach(); }
  BorrowedBlock(const BorrowedBlock&) = delete;
  BorrowedBlock& operator=(const BorrowedBlock&) = delete;

  CFile& File() { return m_file; }

 private:
  CSharedFile m_file;
};

constexpr UINT kBlobFlags = GMEM_MOVEABLE | GMEM_SHARE;
constexpr UINT kBlobGrowth = 4096;
constexpr int kArchiveBuffer = 4096;

// The block grows in whole steps; what lies beyond the data would otherwise be whatever the
// memory held before, handed on to whoever receives the block.
void ClearSlack(HGLOBAL block, SIZE_T length) {
  const SIZE_T size = GlobalSize(block);
  if (size <= length) return;
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  std::memset(bytes + length, 0, size - length);
  GlobalUnlock(block);
}

// A block holding a list of no annotations (the count 0), or null when memory is exhausted.
HGLOBAL EmptyBlob() {
  HGLOBAL block = GlobalAlloc(kBlobFlags, sizeof(WORD));
  if (block == nullptr) return nullptr;
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  bytes[0] = 0;
  bytes[1] = 0;
  GlobalUnlock(block);
  return block;
}

}  // namespace

void WriteListBlock(CArchive& ar, const CObList& list) {
  ar.WriteCount(static_cast<DWORD_PTR>(list.GetCount()));
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) ar << list.GetNext(position);
}

void ReadListBlock(CArchive& ar, CObList& list) {
  EntryReader reader(ar);
  for (DWORD_PTR count = ar.ReadCount(); count > 0; --count) {
    std::unique_ptr<CObject> entry(reader.ReadEntry());
    RaisingMemoryException([&] { list.AddTail(entry.get()); });
    // The list owns it now.
    static_cast<void>(entry.release());
  }
}

BOOL ReadListFile(const char* fileName, CObList& list, CFileException* error) {
  CFile file;
  if (!file.Open(fileName, CFile::modeRead | CFile::shareDenyWrite, error)) return FALSE;
  Absorbing([&] {
    CArchive ar(&file, CArchive::load, kArchiveBuffer);
    ReadListBlock(ar, list);
    ar.Close();
  });
  return TRUE;
}

void ReadBlob(void* hMem, CObList& list) {
  if (hMem == nullptr) return;
  BorrowedBlock block(static_cast<HGLOBAL>(hMem));
  Absorbing([&] {
    CArchive ar(&block.File(), CArchive::load, kArchiveBuffer);
    ReadListBlock(ar, list);
    ar.Close();
  });
}

void* WriteBlob(const CObList& list) {
  HGLOBAL written = nullptr;
  Absorbing([&] {
    CSharedFile file(kBlobFlags, kBlobGrowth);
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, kArchiveBuffer);
    WriteListBlock(ar, list);
    ar.Close();
    const auto length = static_cast<SIZE_T>(file.GetLength());
    written = file.Detach();
    ClearSlack(written, length);
  });
  // A block cut short would promise more annotations than it holds.
  return written != nullptr ? written : EmptyBlob();
}

}  // namespace uao::document
