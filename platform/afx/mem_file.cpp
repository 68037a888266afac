/*
 * Implements a file held in one memory block, with separate buffer size, file length and position.
 * Write and SetLength enlarge the block through GrowFile before touching it, and the space between
 * the old length and a later position is zeroed. m_bAutoDelete tells whether the block is the
 * file's own to free or was lent by Attach. GetBufferPtr gives direct access to the block in place
 * of copying.
 */
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT growBytes)
    : m_nGrowBytes(growBytes),
      m_nPosition(0),
      m_nBufferSize(0),
      m_nFileSize(0),
      m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE) {}

// Delegating first sets the buffer to null, which Attach needs because it begins with Close.
CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) : CMemFile(growBytes) { Attach(buffer, size, growBytes); }

CMemFile::~CMemFile() { Close(); }

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes) {
  Close();
  m_lpBuffer = buffer;
  m_nBufferSize = buffer != nullptr ? size : 0;
  m_nGrowBytes = growBytes;
  // With growBytes 0 the buffer is taken as existing content: 100 bytes give a length of 100.
  // Otherwise it is taken as empty working space and the length starts at 0.
  m_nFileSize = growBytes == 0 ? m_nBufferSize : 0;
  m_nPosition = 0;
  m_bAutoDelete = FALSE;
}

// Hands the block to the caller, who must release it in the way that fits its origin. The file is
// empty and usable afterwards.
BYTE* CMemFile::Detach() {
  BYTE* buffer = m_lpBuffer;
  m_lpBuffer = nullptr;
  m_nBufferSize = 0;
  m_nFileSize = 0;
  m_nPosition = 0;
  m_bAutoDelete = TRUE;
  return buffer;
}

void CMemFile::Close() {
  BYTE* buffer = m_lpBuffer;
  bool owned = m_bAutoDelete != FALSE;
  m_lpBuffer = nullptr;
  m_nBufferSize = 0;
  m_nFileSize = 0;
  m_nPosition = 0;
  m_bAutoDelete = TRUE;
  // A block lent through Attach is left to its owner. The growth step survives Close, so the file
  // can be written again.
  if (buffer != nullptr && owned) Free(buffer);
}

BYTE* CMemFile::Alloc(SIZE_T bytes) { return static_cast<BYTE*>(std::malloc(bytes)); }

BYTE* CMemFile::Realloc(BYTE* block, SIZE_T bytes) { return static_cast<BYTE*>(std::realloc(block, bytes)); }

void CMemFile::Free(BYTE* block) { std::free(block); }

void CMemFile::GrowFile(SIZE_T newLength) {
  if (newLength <= m_nBufferSize) return;
  // A growth step of 0 means a fixed buffer, so running out of room is reported like a full disk.
  if (m_nGrowBytes == 0) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
  SIZE_T missing = newLength - m_nBufferSize;
  // Rounds up to whole steps: with a step of 1024, a buffer of 1024 and 1500 bytes needed, 476 are
  // missing, which takes one step and gives 2048.
  SIZE_T steps = missing / m_nGrowBytes + (missing % m_nGrowBytes != 0 ? 1 : 0);
  // Checked by division, because the multiplication itself could wrap round and yield too small a
  // block.
  if (steps > (std::numeric_limits<SIZE_T>::max() - m_nBufferSize) / m_nGrowBytes) AfxThrowMemoryException();
  SIZE_T newSize = m_nBufferSize + steps * m_nGrowBytes;

  BYTE* block;
  if (m_lpBuffer != nullptr && m_bAutoDelete) {
    // The result stays in a local until it is known to be non-null; a failed realloc leaves the
    // old block valid and still held by the file.
    block = Realloc(m_lpBuffer, newSize);
  } else {
    // A buffer of the caller's stays the caller's: the data moves to a block of our own.
    block = Alloc(newSize);
    if (block != nullptr && m_lpBuffer != nullptr && m_nFileSize != 0) std::memcpy(block, m_lpBuffer, m_nFileSize);
  }
  if (block == nullptr) AfxThrowMemoryException();
  m_lpBuffer = block;
  m_nBufferSize = newSize;
  // The block now comes from Alloc or Realloc, so Close has to free it, even if the previous one
  // was lent.
  m_bAutoDelete = TRUE;
}

// Needs a buffer already grown to position. Without it, a write after a seek past the end would
// expose uninitialised bytes.
void CMemFile::FillGapTo(SIZE_T position) {
  if (position > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, position - m_nFileSize);
}

BYTE* CMemFile::BufferAtPosition() const {
  // A position past the buffer (after a seek) has no address; nothing lies there anyway.
  return m_lpBuffer + (m_nPosition < m_nBufferSize ? m_nPosition : m_nBufferSize);
}

UINT CMemFile::Read(void* buffer, UINT count) {
  // The position may lie beyond the end after Seek; testing this first keeps the subtraction below
  // from wrapping.
  if (m_nPosition >= m_nFileSize || count == 0) return 0;
  SIZE_T available = m_nFileSize - m_nPosition;
  UINT n = available < count ? static_cast<UINT>(available) : count;
  std::memcpy(buffer, m_lpBuffer + m_nPosition, n);
  m_nPosition += n;
  return n;
}

void CMemFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  if (m_nPosition > std::numeric_limits<SIZE_T>::max() - count) AfxThrowMemoryException();
  SIZE_T end = m_nPosition + count;
  // Growing comes first since it may throw or move the block; the file's length and position are
  // still unchanged then.
  GrowFile(end);
  FillGapTo(m_nPosition);
  std::memcpy(m_lpBuffer + m_nPosition, buffer, count);
  m_nPosition = end;
  // Overwriting inside the file does not shorten it.
  if (end > m_nFileSize) m_nFileSize = end;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
  LONGLONG base = from == begin     ? 0
                  : from == current ? static_cast<LONGLONG>(m_nPosition)
                  : from == end     ? static_cast<LONGLONG>(m_nFileSize)
                                    : -1;
  // The overflow test precedes the sum, as && and || evaluate left to right. An unknown origin
  // gives base -1 and fails here too.
  bool bad = base < 0 || (offset > 0 && base > std::numeric_limits<LONGLONG>::max() - offset) || base + offset < 0;
  if (bad) AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
  // Going past the end is allowed and allocates nothing; the length changes only when data is
  // written.
  m_nPosition = static_cast<SIZE_T>(base + offset);
  return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG newLength) {
  if (newLength > std::numeric_limits<SIZE_T>::max()) AfxThrowMemoryException();
  auto length = static_cast<SIZE_T>(newLength);
  GrowFile(length);
  if (length > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, length - m_nFileSize);
  // Shrinking keeps the buffer at its size, so later growth within it needs no allocation.
  m_nFileSize = length;
  if (m_nPosition > length) m_nPosition = length;
}

UINT CMemFile::GetBufferPtr(UINT command, UINT count, void** start, void** max) {
  switch (command) {
    case bufferCheck:
      return bufferDirect;
    case bufferCommit:
      // Completes a bufferWrite: count is the number of bytes the caller filled in, and must not
      // exceed what was offered.
      if (m_nPosition + count > m_nFileSize) m_nFileSize = m_nPosition + count;
      m_nPosition += count;
      return 0;
    case bufferRead: {
      SIZE_T available = m_nPosition < m_nFileSize ? m_nFileSize - m_nPosition : 0;
      UINT n = available < count ? static_cast<UINT>(available) : count;
      BYTE* at = BufferAtPosition();
      if (start != nullptr) *start = at;
      if (max != nullptr) *max = at + n;
      // Reading needs no commit; the position moves past the range at once.
      m_nPosition += n;
      return n;
    }
    case bufferWrite: {
      // A fixed buffer offers the room it has; the caller falls back to Write for the rest,
      // which reports the full buffer.
      if (m_nGrowBytes != 0 && m_nPosition <= std::numeric_limits<SIZE_T>::max() - count) {
        GrowFile(m_nPosition + count);
      }
      SIZE_T room = m_nPosition < m_nBufferSize ? m_nBufferSize - m_nPosition : 0;
      UINT n = room < count ? static_cast<UINT>(room) : count;
      // A non-zero n means the position lies inside the buffer, so the gap can be zeroed within
      // it.
      if (n != 0) FillGapTo(m_nPosition);
      BYTE* at = BufferAtPosition();
      if (start != nullptr) *start = at;
      if (max != nullptr) *max = at + n;
      // The position and length stay put until bufferCommit, so the caller may use less than was
      // offered.
      return n;
    }
    default:
      return 0;
  }
}
