#include "document/list_block.h"

#include <memory>

#include "annotations/base.h"
#include "platform/afx/file.h"

namespace uao::document {

namespace {

// One list entry: a class tag of the annotation family, then a new object of that class
// reading its record. The caller owns the result.
CObject* ReadEntry(CArchive& ar) {
  UINT schema = 0;
  DWORD objectTag = 0;
  const CRuntimeClass* classRef = ar.ReadClass(nullptr, &schema, &objectTag);
  // Every entry is an annotation of its own: neither a null object nor one read before.
  if (classRef == nullptr) AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
  const annotations::FamilyEntry* family = annotations::FindFamily(classRef->m_lpszClassName);
  if (family == nullptr || classRef->m_pfnCreateObject == nullptr) {
    AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
  }
  if (family->schema != schema) AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);

  std::unique_ptr<CObject> object;
  RaisingMemoryException([&] { object.reset(classRef->CreateObject()); });
  if (object == nullptr) AfxThrowMemoryException();
  // The object takes its index as the archive's own object reading gives it, so the indices
  // of the classes that follow stay those of the format.
  ar.MapObject(object.get());
  ar.SetObjectSchema(schema);
  object->Serialize(ar);
  return object.release();
}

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
  for (DWORD_PTR count = ar.ReadCount(); count > 0; --count) {
    std::unique_ptr<CObject> entry(ReadEntry(ar));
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
    written = file.Detach();
  });
  // A block cut short would promise more annotations than it holds.
  return written != nullptr ? written : EmptyBlob();
}

}  // namespace uao::document
