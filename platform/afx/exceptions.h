// The class library's exceptions. They are thrown and caught by value (catch by
// reference), all derive from std::exception, and their causes keep the class
// library's documented numbers because hosts compare against them.
#pragma once

#include <exception>

#include "platform/afx/string.h"
#include "platform/win/types.h"

class CException : public std::exception {
 public:
  // Fills `text` (at most `maxChars` bytes with the terminator, truncated to fit) with
  // a description; `helpContext`, when given, receives 0 since there is no help system.
  // Returns FALSE only when there is no room at all.
  virtual BOOL GetErrorMessage(char* text, UINT maxChars, UINT* helpContext = nullptr) const;

  // Exceptions live by value, so there is nothing to free; kept for host code that
  // still calls it in its handlers.
  void Delete() {}

 protected:
  CException() = default;
};

class CMemoryException : public CException {
 public:
  const char* what() const noexcept override;
};

class CFileException : public CException {
 public:
  enum {
    none = 0,
    generic = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };

  explicit CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr);

  // The operating-system errors here are errno values; both names map them to a cause.
  static int OsErrorToException(LONG osError);
  static int ErrnoToException(int error) { return OsErrorToException(error); }
  [[noreturn]] static void ThrowOsError(LONG osError, const char* fileName = nullptr);
  [[noreturn]] static void ThrowErrno(int error, const char* fileName = nullptr) { ThrowOsError(error, fileName); }

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;

  const char* what() const noexcept override;
  BOOL GetErrorMessage(char* text, UINT maxChars, UINT* helpContext = nullptr) const override;
};

class CArchiveException : public CException {
 public:
  enum {
    none = 0,
    generic = 1,
    readOnly = 2,
    endOfFile = 3,
    writeOnly = 4,
    badIndex = 5,
    badClass = 6,
    badSchema = 7,
  };

  explicit CArchiveException(int cause = none, const char* fileName = nullptr);

  int m_cause;
  CString m_strFileName;

  const char* what() const noexcept override;
  BOOL GetErrorMessage(char* text, UINT maxChars, UINT* helpContext = nullptr) const override;
};

// The only places these exceptions are made.
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const char* fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, const char* fileName = nullptr);
