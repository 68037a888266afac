#include "platform/afx/exceptions.h"

#include <cerrno>
#include <cstdio>

namespace {

constexpr const char* kFileCauseText[] = {
    "No error occurred.",
    "An unspecified error occurred.",
    "The file could not be located.",
    "All or part of the path is invalid.",
    "The permitted number of open files was exceeded.",
    "The file could not be accessed.",
    "There was an attempt to use an invalid file handle.",
    "The current working directory cannot be removed.",
    "There are no more directory entries.",
    "There was an error trying to set the file pointer.",
    "There was a hardware error.",
    "A sharing violation occurred.",
    "A locking violation occurred.",
    "The disk is full.",
    "The end of file was reached.",
};

constexpr const char* kArchiveCauseText[] = {
    "No error occurred.",
    "An unspecified error occurred while reading or writing an archive.",
    "There was an attempt to write to an archive opened for loading.",
    "The end of file was reached while reading an object.",
    "There was an attempt to read from an archive opened for storing.",
    "The archive holds an invalid object or class index.",
    "The archive names an unknown class, or an object of an unexpected class.",
    "The archive holds an object of a different version of its class.",
};

template <size_t N>
const char* CauseText(const char* const (&table)[N], int cause) {
  return cause >= 0 && static_cast<size_t>(cause) < N ? table[cause] : table[1];
}

BOOL CopyMessage(char* text, UINT maxChars, UINT* helpContext, const char* message, const CString& fileName) {
  if (helpContext != nullptr) *helpContext = 0;
  if (text == nullptr || maxChars == 0) return FALSE;
  if (fileName.IsEmpty()) {
    std::snprintf(text, maxChars, "%s", message);
  } else {
    std::snprintf(text, maxChars, "%s: %s", static_cast<const char*>(fileName), message);
  }
  return TRUE;
}

}  // namespace

BOOL CException::GetErrorMessage(char* text, UINT maxChars, UINT* helpContext) const {
  return CopyMessage(text, maxChars, helpContext, what(), CString());
}

const char* CMemoryException::what() const noexcept { return "Out of memory."; }

CFileException::CFileException(int cause, LONG osError, const char* fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName != nullptr ? fileName : "") {}

const char* CFileException::what() const noexcept { return CauseText(kFileCauseText, m_cause); }

BOOL CFileException::GetErrorMessage(char* text, UINT maxChars, UINT* helpContext) const {
  return CopyMessage(text, maxChars, helpContext, what(), m_strFileName);
}

int CFileException::OsErrorToException(LONG osError) {
  switch (osError) {
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
      return accessDenied;
    case EBADF:
      return invalidFile;
    case EBUSY:
    case ETXTBSY:
      return sharingViolation;
    case ENOLCK:
    case EDEADLK:
      return lockViolation;
    case ESPIPE:
      return badSeek;
    case EIO:
      return hardIO;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return diskFull;
    default:
      return generic;
  }
}

void CFileException::ThrowOsError(LONG osError, const char* fileName) {
  AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

CArchiveException::CArchiveException(int cause, const char* fileName)
    : m_cause(cause), m_strFileName(fileName != nullptr ? fileName : "") {}

const char* CArchiveException::what() const noexcept { return CauseText(kArchiveCauseText, m_cause); }

BOOL CArchiveException::GetErrorMessage(char* text, UINT maxChars, UINT* helpContext) const {
  return CopyMessage(text, maxChars, helpContext, what(), m_strFileName);
}

void AfxThrowMemoryException() { throw CMemoryException(); }

void AfxThrowFileException(int cause, LONG osError, const char* fileName) {
  throw CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, const char* fileName) { throw CArchiveException(cause, fileName); }
