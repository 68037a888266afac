#include "platform/afx/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/afx/exceptions.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

int OpenFlagsToPosix(UINT openFlags) {
  int flags = 0;
  switch (openFlags & 0x3) {
    case CFile::modeRead:
      flags = O_RDONLY;
      break;
    case CFile::modeWrite:
      flags = O_WRONLY;
      break;
    case CFile::modeReadWrite:
      flags = O_RDWR;
      break;
    default:
      return -1;
  }
  if ((openFlags & CFile::modeCreate) != 0) {
    flags |= O_CREAT;
    if ((openFlags & CFile::modeNoTruncate) == 0) flags |= O_TRUNC;
  }
  if ((openFlags & CFile::modeNoInherit) != 0) flags |= O_CLOEXEC;
  return flags;
}

CString AbsolutePath(const char* fileName) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(fileName, error);
  if (error) return CString(fileName);
  return CString(path.lexically_normal().c_str());
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(int hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(const char* fileName, UINT openFlags) : CFile() {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) {
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
  }
}

CFile::~CFile() {
  if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error) {
  auto fail = [&](int osError) {
    if (error != nullptr) {
      error->m_cause = CFileException::OsErrorToException(osError);
      error->m_lOsError = osError;
      error->m_strFileName = fileName != nullptr ? fileName : "";
    }
    return FALSE;
  };
  if (fileName == nullptr || *fileName == '\0') return fail(ENOENT);
  int flags = OpenFlagsToPosix(openFlags);
  if (flags < 0) return fail(EINVAL);

  int fd;
  do {
    fd = ::open(fileName, flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(errno);

  // A directory opens for reading under POSIX, but is not a file to read or write.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return fail(EISDIR);
  }
  m_hFile = fd;
  m_bCloseOnDelete = TRUE;
  m_strFileName = AbsolutePath(fileName);
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (m_hFile == hFileNull) CFileException::ThrowOsError(EBADF, m_strFileName);
  auto* out = static_cast<BYTE*>(buffer);
  UINT done = 0;
  // A regular file may return less than asked; keep reading until the end of the file.
  while (done < count) {
    ssize_t got = ::read(m_hFile, out + done, count - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      CFileException::ThrowOsError(errno, m_strFileName);
    }
    if (got == 0) break;
    done += static_cast<UINT>(got);
  }
  return done;
}

void CFile::Write(const void* buffer, UINT count) {
  if (m_hFile == hFileNull) CFileException::ThrowOsError(EBADF, m_strFileName);
  const auto* in = static_cast<const BYTE*>(buffer);
  UINT done = 0;
  while (done < count) {
    ssize_t put = ::write(m_hFile, in + done, count - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      CFileException::ThrowOsError(errno, m_strFileName);
    }
    // Nothing written and no error is how some file systems report that they are full.
    if (put == 0) CFileException::ThrowOsError(ENOSPC, m_strFileName);
    done += static_cast<UINT>(put);
  }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (m_hFile == hFileNull) CFileException::ThrowOsError(EBADF, m_strFileName);
  int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : from == end ? SEEK_END : -1;
  off_t result = whence < 0 ? -1 : ::lseek(m_hFile, static_cast<off_t>(offset), whence);
  if (result < 0) AfxThrowFileException(CFileException::badSeek, whence < 0 ? EINVAL : errno, m_strFileName);
  return static_cast<ULONGLONG>(result);
}

ULONGLONG CFile::GetPosition() const {
  if (m_hFile == hFileNull) CFileException::ThrowOsError(EBADF, m_strFileName);
  off_t result = ::lseek(m_hFile, 0, SEEK_CUR);
  if (result < 0) AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
  return static_cast<ULONGLONG>(result);
}

ULONGLONG CFile::GetLength() const {
  if (m_hFile == hFileNull) CFileException::ThrowOsError(EBADF, m_strFileName);
  struct stat info {};
  if (::fstat(m_hFile, &info) != 0) CFileException::ThrowOsError(errno, m_strFileName);
  return static_cast<ULONGLONG>(info.st_size);
}

void CFile::SetLength(ULONGLONG newLength) {
  if (m_hFile == hFileNull) CFileException::ThrowOsError(EBADF, m_strFileName);
  if (::ftruncate(m_hFile, static_cast<off_t>(newLength)) != 0) CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::Flush() {
  if (m_hFile == hFileNull) return;
  if (::fsync(m_hFile) != 0 && errno != EINVAL) CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::Close() {
  if (m_hFile == hFileNull) return;
  int fd = m_hFile;
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  // EINTR still leaves the descriptor closed on Linux, so it is not a failure to report.
  if (::close(fd) != 0 && errno != EINTR) CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::Abort() {
  if (m_hFile != hFileNull) ::close(m_hFile);
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
}

UINT CFile::GetBufferPtr(UINT, UINT, void**, void**) { return 0; }

CString CFile::GetFileName() const {
  return CString(std::filesystem::path(static_cast<const char*>(m_strFileName)).filename().c_str());
}

CString CFile::GetFileTitle() const {
  return CString(std::filesystem::path(static_cast<const char*>(m_strFileName)).stem().c_str());
}

void CFile::SetFilePath(const char* newName) { m_strFileName = newName != nullptr ? newName : ""; }
