// CString: a byte string in the process's ANSI code page, with value semantics.
//
// Operations that look at characters (case mapping, searching, trimming, reversing) step over
// double-byte characters of the current code page as units: a trail byte is never changed,
// and no match starts on one. Indexes and lengths are in bytes.
//
// A CString cannot be passed through "..." (Format, printf): pass (LPCSTR)str instead.
#pragma once

#include <compare>
#include <cstdarg>
#include <string>

#include "platform/win/types.h"

class CString {
 public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString(LPCSTR psz);
  CString(const unsigned char* psz);
  CString(LPCSTR pch, int nLength);
  CString(char ch, int nRepeat = 1);
  ~CString() = default;

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(LPCSTR psz);
  CString& operator=(const unsigned char* psz);
  CString& operator=(char ch);

  operator LPCSTR() const { return m_str.c_str(); }

  int GetLength() const { return static_cast<int>(m_str.size()); }
  BOOL IsEmpty() const { return m_str.empty() ? TRUE : FALSE; }
  void Empty() { m_str.clear(); }

  // Index checks are the caller's: out of range asserts in debug builds.
  char GetAt(int nIndex) const;
  void SetAt(int nIndex, char ch);
  char operator[](int nIndex) const { return GetAt(nIndex); }

  CString& operator+=(const CString& s);
  CString& operator+=(LPCSTR psz);
  CString& operator+=(char ch);

  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, LPCSTR b);
  friend CString operator+(LPCSTR a, const CString& b);
  friend CString operator+(const CString& a, char b);
  friend CString operator+(char a, const CString& b);

  // Compare orders by character codes (_mbscmp); CompareNoCase folds letters as MakeUpper does;
  // Collate orders as Compare, the order of the "C" locale. Results are <0, 0 or >0.
  int Compare(LPCSTR psz) const;
  int CompareNoCase(LPCSTR psz) const;
  int Collate(LPCSTR psz) const;

  friend bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
  friend bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
  friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.Compare(b) <=> 0; }
  friend std::strong_ordering operator<=>(const CString& a, LPCSTR b) { return a.Compare(b) <=> 0; }

  // Out-of-range arguments are clamped to the string, as the class library does.
  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;
  CString Left(int nCount) const;
  CString Right(int nCount) const;
  // The leading characters that are (or are not) in the set.
  CString SpanIncluding(LPCSTR lpszCharSet) const;
  CString SpanExcluding(LPCSTR lpszCharSet) const;

  void MakeUpper();
  void MakeLower();
  void MakeReverse();

  // White space is what isspace() accepts in the "C" locale: space, \t, \n, \v, \f, \r.
  void TrimLeft();
  void TrimLeft(char chTarget);
  void TrimLeft(LPCSTR lpszTargets);
  void TrimRight();
  void TrimRight(char chTarget);
  void TrimRight(LPCSTR lpszTargets);
  void Trim();

  // Byte index of the first match at or after nStart, or -1. An empty substring matches at
  // nStart when nStart is within the string.
  int Find(char ch, int nStart = 0) const;
  int Find(LPCSTR lpszSub, int nStart = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(LPCSTR lpszCharSet) const;

  // Replace and Remove return the number of replaced or removed characters; Insert and Delete
  // the new length.
  int Replace(char chOld, char chNew);
  int Replace(LPCSTR lpszOld, LPCSTR lpszNew);
  int Remove(char ch);
  int Insert(int nIndex, char ch);
  int Insert(int nIndex, LPCSTR psz);
  int Delete(int nIndex, int nCount = 1);

  // printf formatting of any length.
  void Format(LPCSTR lpszFormat, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(LPCSTR lpszFormat, va_list args) __attribute__((format(printf, 2, 0)));

  // A writable buffer of at least nMinBufLength bytes (and never shorter than the text) plus
  // a terminator. Other members may be used again only after ReleaseBuffer, which sets the
  // length to nNewLength, or to the position of the first terminator when it is -1.
  LPSTR GetBuffer(int nMinBufLength);
  LPSTR GetBufferSetLength(int nNewLength);
  void ReleaseBuffer(int nNewLength = -1);

 private:
  std::string m_str;
};
