/*
 * Moves bytes between a CFile and its callers through a buffer that is owned, borrowed from the
 * caller or, in direct mode, the file's own memory. m_lpBufCur advances from m_lpBufStart towards
 * m_lpReadMax when loading or m_lpWriteMax when storing; on reaching the limit, FillBuffer or
 * EmptyBuffer sets up the next stretch. Stored bytes may sit in the buffer until Flush or Close,
 * and Abort gives them up.
 */
#include "platform/afx/archive.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

namespace {

// A buffer smaller than this would only add refills; the caller's buffer must at least hold
// the widest value so that nothing depends on it being larger.
constexpr UINT kMinOwnBuffer = 128;
constexpr UINT kMinCallerBuffer = sizeof(ULONGLONG);

}  // namespace

CArchive::CArchive(CFile* file, UINT mode, int bufSize, void* buf)
    : m_pFile(file), m_nMode(mode), m_bDirect(false), m_bUserBuf(false), m_nBufSize(0) {
  if (file == nullptr) AfxThrowArchiveException(CArchiveException::generic);
  m_strFileName = file->GetFilePath();
  m_bDirect = (file->GetBufferPtr(CFile::bufferCheck) & CFile::bufferDirect) != 0;
  if (!m_bDirect) {
    UINT size = bufSize > 0 ? static_cast<UINT>(bufSize) : 0;
    // A caller's buffer of under 8 bytes is passed over for an owned one of at least 128.
    // m_bUserBuf keeps the destructor from freeing borrowed memory.
    if (buf != nullptr && size >= kMinCallerBuffer) {
      m_lpBufStart = static_cast<BYTE*>(buf);
      m_bUserBuf = true;
    } else {
      size = std::max(size, kMinOwnBuffer);
      m_lpBufStart = static_cast<BYTE*>(std::malloc(size));
      if (m_lpBufStart == nullptr) AfxThrowMemoryException();
    }
    m_nBufSize = size;
  } else {
    // Nothing is allocated in direct mode; the size only serves as the least room EmptyBuffer asks
    // the file for.
    m_nBufSize = bufSize > 0 ? static_cast<UINT>(bufSize) : kMinOwnBuffer;
  }
  m_lpBufCur = m_lpBufStart;
  m_lpReadMax = m_lpBufStart;
  // Equal pointers mean nothing to read or no room to write, so the first read, or the first
  // direct write, goes to the file for a stretch.
  m_lpWriteMax = IsStoring() && !m_bDirect ? m_lpBufStart + m_nBufSize : m_lpBufStart;
  // Entry 0 is taken by null, so entries added later are numbered from 1.
  if (IsLoading()) m_loadArray.push_back(LoadEntry{nullptr, 0, false});
}

CArchive::~CArchive() {
  // A destructor must not throw, so a CException from the last flush is swallowed here. Callers
  // that need to know whether the data was written must call Close themselves.
  if (m_pFile != nullptr && (m_nMode & bNoFlushOnDelete) == 0) {
    try {
      Close();
    } catch (const CException&) {
      m_pFile = nullptr;
    }
  }
  if (!m_bDirect && !m_bUserBuf) std::free(m_lpBufStart);
}

// The schema can be fetched once: the call resets it, and a second one gets -1 cast to UINT.
UINT CArchive::GetObjectSchema() {
  UINT schema = m_nObjectSchema;
  m_nObjectSchema = static_cast<UINT>(-1);
  return schema;
}

void CArchive::ThrowWrongDirection(int cause) const { AfxThrowArchiveException(cause, m_strFileName); }

UINT CArchive::FillBuffer() {
  if (m_pFile == nullptr) AfxThrowArchiveException(CArchiveException::generic, m_strFileName);
  if (m_bDirect) {
    // A memory file is read where it lies: all of its remaining bytes at once.
    void* start = nullptr;
    void* end = nullptr;
    UINT got = m_pFile->GetBufferPtr(CFile::bufferRead, std::numeric_limits<UINT>::max(), &start, &end);
    m_lpBufStart = static_cast<BYTE*>(start);
    m_lpBufCur = m_lpBufStart;
    m_lpReadMax = static_cast<BYTE*>(end);
    m_lpWriteMax = m_lpBufStart;
    return got;
  }
  UINT got = m_pFile->Read(m_lpBufStart, m_nBufSize);
  m_lpBufCur = m_lpBufStart;
  m_lpReadMax = m_lpBufStart + got;
  return got;
}

UINT CArchive::EmptyBuffer(UINT wanted) {
  if (m_pFile == nullptr) AfxThrowArchiveException(CArchiveException::generic, m_strFileName);
  if (m_bDirect) {
    UINT used = Span(m_lpBufStart, m_lpBufCur);
    // Forget the committed room first, so that a failure to get more cannot commit it twice.
    m_lpBufStart = m_lpBufCur = m_lpReadMax = m_lpWriteMax = nullptr;
    m_pFile->GetBufferPtr(CFile::bufferCommit, used);
    void* start = nullptr;
    void* end = nullptr;
    // Asking for at least m_nBufSize spares a run of small writes a trip to the file for each.
    UINT room = m_pFile->GetBufferPtr(CFile::bufferWrite, std::max(wanted, m_nBufSize), &start, &end);
    m_lpBufStart = static_cast<BYTE*>(start);
    m_lpBufCur = m_lpBufStart;
    m_lpWriteMax = static_cast<BYTE*>(end);
    m_lpReadMax = m_lpBufStart;
    return room;
  }
  if (m_lpBufCur != m_lpBufStart) m_pFile->Write(m_lpBufStart, Span(m_lpBufStart, m_lpBufCur));
  m_lpBufCur = m_lpBufStart;
  return m_nBufSize;
}

UINT CArchive::ReadBuffered(void* buf, UINT max) {
  CheckLoading();
  auto* out = static_cast<BYTE*>(buf);
  UINT done = 0;
  while (done < max) {
    UINT available = Span(m_lpBufCur, m_lpReadMax);
    if (available == 0) {
      UINT left = max - done;
      // With a 128-byte buffer holding 50 unread bytes, a read of 300 copies the 50 and takes the
      // other 250 straight from the file. A read of 100 copies 50, refills the buffer and copies
      // 50 more.
      if (!m_bDirect && left >= m_nBufSize) {
        // Large reads go straight from the file into the caller's memory.
        if (m_pFile == nullptr) AfxThrowArchiveException(CArchiveException::generic, m_strFileName);
        done += m_pFile->Read(out + done, left);
        break;
      }
      if (FillBuffer() == 0) break;
      continue;
    }
    UINT n = std::min(available, max - done);
    std::memcpy(out + done, m_lpBufCur, n);
    m_lpBufCur += n;
    done += n;
  }
  // Less than max means that the file ran short; ReadExactly turns such a count into an exception.
  return done;
}

void CArchive::ReadExactly(void* buf, UINT count) {
  if (Read(buf, count) < count) AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

ULONGLONG CArchive::ReadValue(UINT size) {
  // Zeroed first because a narrow value fills only the low bytes on little-endian Windows: bytes
  // 34 12 give 0x1234. The size may be at most 8.
  ULONGLONG bits = 0;
  ReadExactly(&bits, size);
  return bits;
}

void CArchive::WriteValue(ULONGLONG bits, UINT size) { Write(&bits, size); }

void CArchive::WriteBuffered(const void* buf, UINT count) {
  CheckStoring();
  const auto* in = static_cast<const BYTE*>(buf);
  while (count > 0) {
    UINT room = Span(m_lpBufCur, m_lpWriteMax);
    if (room == 0) {
      // Earlier bytes leave the buffer before a large write bypasses it, which keeps the file in
      // order. With 100 of 128 bytes used, a write of 300 copies 28, empties the buffer and sends
      // the remaining 272 directly.
      room = EmptyBuffer(count);
      if (m_bDirect ? room == 0 : count >= m_nBufSize) {
        // Either a large write that the buffer would only copy, or a memory file with no
        // room left, which reports itself as full.
        m_pFile->Write(in, count);
        return;
      }
    }
    UINT n = std::min(room, count);
    std::memcpy(m_lpBufCur, in, n);
    m_lpBufCur += n;
    in += n;
    count -= n;
  }
}

void CArchive::Flush() {
  if (m_pFile == nullptr) return;
  if (IsLoading()) {
    // Counted before the pointers are reset. The file has been read ahead, so it is moved back to
    // where the callers stopped: 128 bytes fetched and 28 used means a seek of -100.
    UINT unread = Span(m_lpBufCur, m_lpReadMax);
    if (m_bDirect) {
      m_lpBufStart = m_lpBufCur = m_lpReadMax = m_lpWriteMax = nullptr;
    } else {
      m_lpBufCur = m_lpReadMax = m_lpBufStart;
    }
    if (unread != 0) m_pFile->Seek(-static_cast<LONGLONG>(unread), CFile::current);
    return;
  }
  if (m_bDirect) {
    UINT used = Span(m_lpBufStart, m_lpBufCur);
    m_lpBufStart = m_lpBufCur = m_lpReadMax = m_lpWriteMax = nullptr;
    // Tells the file how much of the room it lent was filled.
    m_pFile->GetBufferPtr(CFile::bufferCommit, used);
    return;
  }
  EmptyBuffer(0);
}

// Only detaches the file, without closing it. A second Close does nothing, as Flush returns at
// once on a null file.
void CArchive::Close() {
  Flush();
  m_pFile = nullptr;
}

void CArchive::Abort() { m_pFile = nullptr; }

// Neither a length nor a terminating zero is written, so the reader needs another way to find the
// end, such as the newline ReadString looks for.
void CArchive::WriteString(LPCSTR text) {
  if (text != nullptr) Write(text, static_cast<UINT>(std::strlen(text)));
}

BOOL CArchive::ReadString(CString& text) {
  std::string line;
  char c = 0;
  bool any = false;
  while (Read(&c, 1) == 1) {
    any = true;
    if (c == '\n') break;
    line.push_back(c);
  }
  // Only a read that gets no byte at all counts as the end, and text is then left unchanged. An
  // empty line gives TRUE and an empty string, and a last line without a newline is still
  // returned.
  if (!any) return FALSE;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  text = CString(line.data(), static_cast<int>(line.size()));
  return TRUE;
}

// Small counts stay short, and an all-ones value announces a wider field: 65534 takes 2 bytes,
// 65535 takes 2 + 4, and 0xFFFFFFFF takes 2 + 4 + 8. ReadCount must test the same markers in the
// same order.
void CArchive::WriteCount(DWORD_PTR count) {
  if (count < 0xFFFF) {
    *this << static_cast<WORD>(count);
    return;
  }
  *this << static_cast<WORD>(0xFFFF);
  if (count < 0xFFFFFFFFu) {
    *this << static_cast<DWORD>(count);
    return;
  }
  *this << static_cast<DWORD>(0xFFFFFFFFu) << static_cast<ULONGLONG>(count);
}

DWORD_PTR CArchive::ReadCount() {
  WORD word = 0;
  *this >> word;
  if (word != 0xFFFF) return word;
  DWORD dword = 0;
  *this >> dword;
  if (dword != 0xFFFFFFFFu) return dword;
  ULONGLONG qword = 0;
  *this >> qword;
  return static_cast<DWORD_PTR>(qword);
}
