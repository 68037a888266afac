// Files of the class library: CFile over POSIX file descriptors, CMemFile over a
// growable memory buffer, CSharedFile over a global memory block.
#pragma once

#include "platform/afx/object.h"
#include "platform/afx/string.h"
#include "platform/win/global_memory.h"
#include "platform/win/types.h"

class CFileException;

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)

 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    // POSIX has no mandatory share modes; the share flags are accepted and not enforced.
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    // Files are always binary here; text translation belongs to stream classes.
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
  static constexpr int hFileNull = -1;

  // Direct buffer access, used by CArchive to work in a memory file's own memory.
  enum BufferCommand : UINT { bufferRead, bufferWrite, bufferCommit, bufferCheck };
  enum BufferFlags : UINT { bufferDirect = 0x01, bufferBlocking = 0x02 };

  CFile();
  // Uses an open descriptor; Close closes it, destroying the object does not.
  explicit CFile(int hFile);
  // Opens or throws CFileException with the cause and the file name.
  CFile(const char* fileName, UINT openFlags);
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Returns FALSE on failure and fills *error when given; never throws for the open itself.
  virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);

  // Reads up to `count` bytes; returns the number read, 0 at the end of the file.
  virtual UINT Read(void* buffer, UINT count);
  // Writes all `count` bytes or throws CFileException (diskFull when the space runs out).
  virtual void Write(const void* buffer, UINT count);

  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG newLength);
  virtual void Flush();
  virtual void Close();
  // Closes without reporting failures, for cleanup after an error.
  virtual void Abort();

  // For bufferCheck: returns bufferDirect when the file supports direct access, else 0.
  // For bufferRead: *start..*max spans up to `count` bytes at the position, which moves past
  // them; returns their number. For bufferWrite: *start..*max spans room for up to `count`
  // bytes at the position. For bufferCommit: moves the position past `count` written bytes.
  virtual UINT GetBufferPtr(UINT command, UINT count = 0, void** start = nullptr, void** max = nullptr);

  // The name part of the path, the path as opened (made absolute), the name without extension.
  CString GetFileName() const;
  CString GetFilePath() const { return m_strFileName; }
  CString GetFileTitle() const;
  virtual void SetFilePath(const char* newName);

  int m_hFile;

 protected:
  BOOL m_bCloseOnDelete;
  CString m_strFileName;
};

class CMemFile : public CFile {
  DECLARE_DYNAMIC(CMemFile)

 public:
  // An empty memory file that grows in steps of `growBytes`.
  explicit CMemFile(UINT growBytes = 1024);
  // The same as Attach(buffer, size, growBytes) on an empty memory file.
  CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
  ~CMemFile() override;

  // With growBytes 0 the buffer's contents are the file, which cannot grow: a write past its
  // end throws CFileException diskFull. With growBytes > 0 the file starts empty in the
  // buffer; when it outgrows it, the data moves to a block of this file's own, and the
  // caller's buffer is left alone.
  void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
  // Hands the buffer to the caller and leaves the file empty; GetLength before tells how
  // much of it is data.
  BYTE* Detach();

  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override { return m_nPosition; }
  ULONGLONG GetLength() const override { return m_nFileSize; }
  void SetLength(ULONGLONG newLength) override;
  void Flush() override {}
  void Close() override;
  void Abort() override { Close(); }
  UINT GetBufferPtr(UINT command, UINT count = 0, void** start = nullptr, void** max = nullptr) override;

 protected:
  // Memory hooks: Alloc and Realloc return null when memory is exhausted (a failed Realloc
  // leaves the old block as it was); GrowFile turns that into CMemoryException.
  virtual BYTE* Alloc(SIZE_T bytes);
  virtual BYTE* Realloc(BYTE* block, SIZE_T bytes);
  virtual void Free(BYTE* block);
  // Makes the buffer hold at least `newLength` bytes, growing it by whole growth steps.
  virtual void GrowFile(SIZE_T newLength);

  SIZE_T m_nGrowBytes;
  SIZE_T m_nPosition;
  SIZE_T m_nBufferSize;
  SIZE_T m_nFileSize;
  BYTE* m_lpBuffer;
  BOOL m_bAutoDelete;

 private:
  // Zeroes the bytes between the end of the data and the position before data lands there.
  void FillGapTo(SIZE_T position);
  BYTE* BufferAtPosition() const;
};

class CSharedFile : public CMemFile {
  DECLARE_DYNAMIC(CSharedFile)

 public:
  explicit CSharedFile(UINT allocFlags = GMEM_DDESHARE | GMEM_MOVEABLE, UINT growBytes = 4096);
  ~CSharedFile() override;

  // Takes ownership of `block`; its whole GlobalSize is the file's data.
  void SetHandle(HGLOBAL block, BOOL allowGrow = TRUE);
  // Returns the block unlocked and no longer owned, and leaves the file empty.
  HGLOBAL Detach();
  void Close() override;

 protected:
  BYTE* Alloc(SIZE_T bytes) override;
  BYTE* Realloc(BYTE* block, SIZE_T bytes) override;
  void Free(BYTE* block) override;
  void GrowFile(SIZE_T newLength) override;

  UINT m_nAllocFlags;
  HGLOBAL m_hGlobalMemory;
  BOOL m_bAllowGrow;
};
