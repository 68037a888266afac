#include "document/list_block.h"

#include <cstring>
#include <memory>

#include "annotations/base.h"
#include "document/annotation_file.h"
#include "platform/afx/file.h"

namespace uao::document {

namespace {

// Appends each entry at the tail of the list as soon as its record is complete.
class Appending : public ListVisitor {
 public:
  explicit Appending(CObList& list) : m_list(list) {}

  CUAO& Target(const CRuntimeClass& classRef) override {
    m_pending.reset(NewAnnotation(classRef));
    if (m_pending == nullptr) AfxThrowMemoryException();
    return *m_pending;
  }
  void Complete(uint64_t /*index*/, CUAO& /*annotation*/) override {
    RaisingMemoryException([&] { m_list.AddTail(m_pending.get()); });
    // The list owns it now.
    static_cast<void>(m_pending.release());
  }

 private:
  CObList& m_list;
  std::unique_ptr<CUAO> m_pending;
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
  FileReader reader(ar);
  ReadListBlock(reader, list);
}

void ReadListBlock(FileReader& reader, CObList& list) {
  Appending appending(list);
  reader.ReadList(appending);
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
