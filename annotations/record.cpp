#include "annotations/record.h"

#include <algorithm>
#include <vector>

#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

namespace uao::annotations {

namespace {

// Archives live on the stack of the thread that reads them; searches may read files on
// several threads at once.
std::vector<const CArchive*>& LenientArchives() {
  thread_local std::vector<const CArchive*> archives;
  return archives;
}

}  // namespace

LenientRecords::LenientRecords(CArchive& ar) : m_pArchive(&ar), m_bWasLenient(IsLenient(ar)) {
  if (!m_bWasLenient) LenientArchives().push_back(m_pArchive);
}

LenientRecords::~LenientRecords() {
  if (m_bWasLenient) return;
  std::vector<const CArchive*>& archives = LenientArchives();
  archives.erase(std::ranges::find(archives, m_pArchive));
}

bool LenientRecords::IsLenient(const CArchive& ar) {
  const std::vector<const CArchive*>& archives = LenientArchives();
  return std::ranges::find(archives, &ar) != archives.end();
}

void RaiseShortRecord(const CArchive& ar) { AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName); }

void SerializeString(CArchive& ar, CString& text) {
  if (ar.IsStoring()) {
    ar << text;
  } else {
    ar >> text;
  }
}

void RequireBytesLeft(CArchive& ar, ULONGLONG bytes) {
  // Handing the unread buffer back puts the file's position at the next byte to read.
  ar.Flush();
  CFile* file = ar.GetFile();
  if (file == nullptr) AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
  const ULONGLONG length = file->GetLength();
  const ULONGLONG position = file->GetPosition();
  if (position > length || length - position < bytes) {
    AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
  }
}

}  // namespace uao::annotations
