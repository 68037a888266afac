// Reading and writing the raw fields of annotation records.
//
// A record read from a list entry must be complete: when the data ends inside its raw fields
// the read raises CArchiveException::endOfFile, so a list reader keeps only whole
// annotations. Inside a LenientRecords scope for an archive (the document sets one while it
// reads its trailing prototype records) raw fields beyond the end of the data keep their
// values instead, and the failure shows at the next count, string or tag.
#pragma once

#include "platform/afx/archive.h"
#include "platform/afx/string.h"
#include "platform/win/types.h"

namespace uao::annotations {

// Marks an archive lenient for the scope's lifetime, on the calling thread.
class LenientRecords {
 public:
  explicit LenientRecords(CArchive& ar);
  ~LenientRecords();
  LenientRecords(const LenientRecords&) = delete;
  LenientRecords& operator=(const LenientRecords&) = delete;

  static bool IsLenient(const CArchive& ar);

 private:
  const CArchive* m_pArchive;
  bool m_bWasLenient;
};

[[noreturn]] void RaiseShortRecord(const CArchive& ar);

// Writes or reads `size` raw bytes at `field`, by the archive's direction. Inline, so that a
// field of known size is one move.
inline void SerializeRaw(CArchive& ar, void* field, UINT size) {
  if (ar.IsStoring()) {
    ar.Write(field, size);
  } else if (ar.Read(field, size) < size && !LenientRecords::IsLenient(ar)) {
    RaiseShortRecord(ar);
  }
}

template <typename T>
void SerializeField(CArchive& ar, T& field) {
  SerializeRaw(ar, &field, sizeof(T));
}

// Writes or reads an archive string (length prefix, then its bytes), by the archive's direction.
void SerializeString(CArchive& ar, CString& text);

// Raises CArchiveException::endOfFile when the archive holds fewer than `bytes` more bytes.
// Sizes read from the data are checked with it before anything is allocated. The archive's
// file must know its length (disk and memory files do).
void RequireBytesLeft(CArchive& ar, ULONGLONG bytes);

}  // namespace uao::annotations
