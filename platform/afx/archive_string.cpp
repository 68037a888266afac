/*
 * Moves CString values through an archive as a length prefix followed by the raw characters. The
 * stream operators hand over to WriteArchiveString and ReadArchiveString; the reader decodes the
 * prefix first, which also tells narrow text from UTF-16, and then picks the matching loader.
 * Writing produces narrow text, while UTF-16 is accepted on reading and converted to the ANSI code
 * page.
 */
#include <algorithm>
#include <limits>
#include <string>

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/win/code_page.h"

namespace {

// Long strings are taken in pieces of this size, so that memory follows the data present
// and not the length that the data claims.
constexpr UINT kChunk = 64 * 1024;
constexpr ULONGLONG kMaxChars = std::numeric_limits<int>::max();

}  // namespace

CArchive& operator<<(CArchive& ar, const CString& text) {
  ar.WriteArchiveString(text);
  return ar;
}

CArchive& operator>>(CArchive& ar, CString& text) {
  ar.ReadArchiveString(text);
  return ar;
}

void CArchive::WriteArchiveString(const CString& text) {
  auto length = static_cast<UINT>(text.GetLength());
  // A full byte or word announces the next wider form: 254 fits the byte, 255 becomes byte 0xFF
  // and word 0x00FF. 0xFFFE already takes the DWORD form, because as a word it is the UTF-16
  // marker.
  if (length < 0xFF) {
    *this << static_cast<BYTE>(length);
  } else if (length < 0xFFFE) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
  } else {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(length);
  }
  Write(static_cast<LPCSTR>(text), length);
}

DWORD_PTR CArchive::ReadStringLength(bool& utf16) {
  utf16 = false;
  BYTE byte = 0;
  *this >> byte;
  if (byte < 0xFF) return byte;
  WORD word = 0;
  *this >> word;
  if (word == 0xFFFE) {
    // The UTF-16 marker; the real length follows in the same scheme.
    utf16 = true;
    *this >> byte;
    if (byte < 0xFF) return byte;
    *this >> word;
  }
  if (word < 0xFFFF) return word;
  DWORD dword = 0;
  *this >> dword;
  if (dword < 0xFFFFFFFFu) return dword;
  ULONGLONG qword = 0;
  *this >> qword;
  return static_cast<DWORD_PTR>(qword);
}

void CArchive::ReadArchiveString(CString& text) {
  bool utf16 = false;
  ULONGLONG length = ReadStringLength(utf16);
  if (utf16) {
    ReadUtf16(text, length);
  } else {
    ReadNarrow(text, length);
  }
}

void CArchive::SkipOrFail(ULONGLONG bytes) {
  // Too long to hold: either the data ends first (the usual case of a corrupt length) or
  // there really is more text than a string can take.
  char scratch[4096];
  while (bytes > 0) {
    UINT want = static_cast<UINT>(std::min<ULONGLONG>(bytes, sizeof scratch));
    ReadExactly(scratch, want);
    bytes -= want;
  }
  AfxThrowMemoryException();
}

void CArchive::ReadNarrow(CString& text, ULONGLONG length) {
  // SkipOrFail ends by throwing, so below this line the length fits an int and the casts lose
  // nothing.
  if (length > kMaxChars) SkipOrFail(length);
  auto count = static_cast<UINT>(length);
  if (Span(m_lpBufCur, m_lpReadMax) >= count) {
    text = CString(reinterpret_cast<LPCSTR>(m_lpBufCur), static_cast<int>(count));
    m_lpBufCur += count;
    return;
  }
  // Built apart from text, so a short read throws with the caller's string unchanged. 150000
  // characters arrive as 65536, 65536 and 18928; the buffer pointer is fetched anew for each piece
  // because growing can move it.
  CString result;
  UINT have = 0;
  while (have < count) {
    UINT piece = std::min(count - have, kChunk);
    LPSTR buffer = result.GetBufferSetLength(static_cast<int>(have + piece));
    UINT got = Read(buffer + have, piece);
    result.ReleaseBuffer(static_cast<int>(have + got));
    if (got < piece) AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
    have += got;
  }
  text = std::move(result);
}

void CArchive::ReadUtf16(CString& text, ULONGLONG length) {
  // SkipOrFail counts bytes, two per unit; a length whose double would overflow is passed as it
  // is.
  if (length > kMaxChars / 2) SkipOrFail(length > std::numeric_limits<ULONGLONG>::max() / 2 ? length : length * 2);
  auto count = static_cast<UINT>(length);
  std::u16string units;
  UINT have = 0;
  while (have < count) {
    UINT piece = std::min(count - have, kChunk);
    units.resize(have + piece);
    UINT got = Read(units.data() + have, piece * 2);
    if (got < piece * 2) AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
    have += piece;
  }
  // WideCharToMultiByte treats a zero length as an error, so empty text must leave before the
  // conversion.
  if (units.empty()) {
    text.Empty();
    return;
  }
  auto source = reinterpret_cast<LPCWSTR>(units.data());
  int size = static_cast<int>(units.size());
  int bytes = WideCharToMultiByte(CP_ACP, 0, source, size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) AfxThrowArchiveException(CArchiveException::generic, m_strFileName);
  CString result;
  LPSTR buffer = result.GetBufferSetLength(bytes);
  bytes = WideCharToMultiByte(CP_ACP, 0, source, size, buffer, bytes, nullptr, nullptr);
  result.ReleaseBuffer(std::max(bytes, 0));
  text = std::move(result);
}
