/*
 * Implements a byte string on m_str whose searches and trims step over whole multibyte characters.
 * Lengths, indexes and results count bytes, while CharSize tells the walkers how far to step, so a
 * trail byte is not mistaken for a single-byte character. Trims and spans pair a run finder with a
 * predicate taking the text, an offset and a character size. A direct write through GetBuffer is
 * finished with ReleaseBuffer, which sets the final length.
 */
#include "platform/afx/string.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/afx/mbstring.h"

namespace {

using uao::afx::mbcs::CharSize;

// Building a string_view from a null pointer is undefined, so null becomes empty text here for the
// methods that use this helper.
std::string_view ViewOf(LPCSTR psz) { return psz != nullptr ? std::string_view(psz) : std::string_view(); }

bool IsWhiteSpace(std::string_view text, size_t i, size_t size) {
  // Multibyte characters are never white space here. The cast matters because isspace is undefined
  // for negative values other than EOF, and char may be signed.
  return size == 1 && std::isspace(static_cast<unsigned char>(text[i])) != 0;
}

// Start of the run of characters at the end of text that all satisfy the predicate; walking
// from the front keeps the run from starting on a trail byte.
template <class Predicate>
size_t TrailingRunStart(std::string_view text, Predicate matches) {
  // For "a  b " and white space, the run opened at 1 is dropped at the b and a new one opens at 4,
  // so 4 is returned. With no run at the end the result is the size, and erasing from there
  // removes nothing.
  size_t runStart = text.size();
  bool inRun = false;
  for (size_t i = 0; i < text.size();) {
    const size_t size = CharSize(text, i);
    if (matches(text, i, size)) {
      if (!inRun) runStart = i;
      inRun = true;
    } else {
      inRun = false;
    }
    i += size;
  }
  return inRun ? runStart : text.size();
}

// Returns the byte offset of the first character that fails the predicate, or the size when all
// match, so the result serves both as an erase count and as a Left length.
template <class Predicate>
size_t LeadingRunEnd(std::string_view text, Predicate matches) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t size = CharSize(text, i);
    if (!matches(text, i, size)) break;
    i += size;
  }
  return i;
}

auto IsChar(char ch) {
  return [ch](std::string_view text, size_t i, size_t size) { return size == 1 && text[i] == ch; };
}

// The predicate keeps a view, not a copy, so the set's characters must stay alive while it is in
// use.
auto InSet(std::string_view set) {
  return [set](std::string_view text, size_t i, size_t size) { return uao::afx::mbcs::InSet(text, i, size, set); };
}

// Forces a signed argument into 0 to limit: with a limit of 5, -3 gives 0 and 9 gives 5. The sign
// is tested before the cast, which would turn a negative value into a huge one.
size_t Clamp(int value, size_t limit) { return value < 0 ? 0 : std::min(static_cast<size_t>(value), limit); }

}  // namespace

CString::CString(LPCSTR psz) : m_str(ViewOf(psz)) {}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<LPCSTR>(psz)) {}

CString::CString(LPCSTR pch, int nLength) {
  // Copies exactly nLength bytes, embedded nulls included; a null pointer or a length of zero or
  // less leaves the string empty.
  if (pch != nullptr && nLength > 0) m_str.assign(pch, static_cast<size_t>(nLength));
}

CString::CString(char ch, int nRepeat) {
  if (nRepeat > 0) m_str.assign(static_cast<size_t>(nRepeat), ch);
}

CString& CString::operator=(LPCSTR psz) {
  m_str = ViewOf(psz);
  return *this;
}

CString& CString::operator=(const unsigned char* psz) { return *this = reinterpret_cast<LPCSTR>(psz); }

CString& CString::operator=(char ch) {
  m_str.assign(1, ch);
  return *this;
}

char CString::GetAt(int nIndex) const {
  // The index counts bytes and must be below the length; the position of the terminator is not
  // accepted.
  assert(nIndex >= 0 && nIndex < GetLength());
  return m_str[static_cast<size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch) {
  assert(nIndex >= 0 && nIndex < GetLength());
  m_str[static_cast<size_t>(nIndex)] = ch;
}

CString& CString::operator+=(const CString& s) {
  m_str += s.m_str;
  return *this;
}

CString& CString::operator+=(LPCSTR psz) {
  m_str += ViewOf(psz);
  return *this;
}

CString& CString::operator+=(char ch) {
  m_str += ch;
  return *this;
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  return r += b;
}

CString operator+(const CString& a, LPCSTR b) {
  CString r(a);
  return r += b;
}

CString operator+(LPCSTR a, const CString& b) {
  CString r(a);
  return r += b;
}

CString operator+(const CString& a, char b) {
  CString r(a);
  return r += b;
}

CString operator+(char a, const CString& b) {
  CString r(a);
  return r += b;
}

int CString::Compare(LPCSTR psz) const { return uao::afx::mbcs::Compare(m_str, ViewOf(psz), false); }

int CString::CompareNoCase(LPCSTR psz) const { return uao::afx::mbcs::Compare(m_str, ViewOf(psz), true); }

// Gives the same order as Compare.
int CString::Collate(LPCSTR psz) const { return Compare(psz); }

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const {
  const size_t first = Clamp(nFirst, m_str.size());
  CString r;
  // The count is limited to what remains after first: on "hello", Mid(3, 10) starts at 3, clamps
  // 10 to 2 and returns "lo". A start past the end gives an empty string.
  r.m_str = m_str.substr(first, Clamp(nCount, m_str.size() - first));
  return r;
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const {
  // Clamped before the subtraction, which would otherwise wrap below zero; on "hello", a count of
  // 9 becomes 5 and the whole string is returned.
  const size_t count = Clamp(nCount, m_str.size());
  return Mid(static_cast<int>(m_str.size() - count));
}

CString CString::SpanIncluding(LPCSTR lpszCharSet) const {
  return Left(static_cast<int>(LeadingRunEnd(m_str, InSet(ViewOf(lpszCharSet)))));
}

CString CString::SpanExcluding(LPCSTR lpszCharSet) const {
  const auto inSet = InSet(ViewOf(lpszCharSet));
  return Left(static_cast<int>(
      LeadingRunEnd(m_str, [&](std::string_view text, size_t i, size_t size) { return !inSet(text, i, size); })));
}

void CString::MakeUpper() { uao::afx::mbcs::MakeUpper(m_str.data(), m_str.size()); }

void CString::MakeLower() { uao::afx::mbcs::MakeLower(m_str.data(), m_str.size()); }

void CString::MakeReverse() {
  std::string reversed(m_str.size(), '\0');
  size_t out = m_str.size();
  for (size_t i = 0; i < m_str.size();) {
    const size_t size = CharSize(m_str, i);
    // Each character is copied whole to a slot counted back from the end, so its bytes keep their
    // order. With sizes 1, 1 and 2, the characters land at offsets 3, 2 and 0.
    out -= size;
    m_str.copy(&reversed[out], size, i);
    i += size;
  }
  m_str = std::move(reversed);
}

void CString::TrimLeft() { m_str.erase(0, LeadingRunEnd(m_str, IsWhiteSpace)); }

void CString::TrimLeft(char chTarget) { m_str.erase(0, LeadingRunEnd(m_str, IsChar(chTarget))); }

void CString::TrimLeft(LPCSTR lpszTargets) { m_str.erase(0, LeadingRunEnd(m_str, InSet(ViewOf(lpszTargets)))); }

void CString::TrimRight() { m_str.erase(TrailingRunStart(m_str, IsWhiteSpace)); }

void CString::TrimRight(char chTarget) { m_str.erase(TrailingRunStart(m_str, IsChar(chTarget))); }

void CString::TrimRight(LPCSTR lpszTargets) { m_str.erase(TrailingRunStart(m_str, InSet(ViewOf(lpszTargets)))); }

void CString::Trim() {
  TrimRight();
  TrimLeft();
}

int CString::Find(char ch, int nStart) const {
  const char text[2] = {ch, '\0'};
  return Find(text, nStart);
}

int CString::Find(LPCSTR lpszSub, int nStart) const {
  // A start equal to the length is still passed on, a larger one fails at once, and a negative one
  // is clamped to 0.
  if (nStart > GetLength()) return -1;
  const size_t at = uao::afx::mbcs::Find(m_str, ViewOf(lpszSub), Clamp(nStart, m_str.size()));
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Walks forward and keeps the last hit, since character boundaries are found from the front; for
// 'a' in "abca" it records 0, then 3.
int CString::ReverseFind(char ch) const {
  int last = -1;
  for (size_t i = 0; i < m_str.size(); i += CharSize(m_str, i)) {
    if (IsChar(ch)(m_str, i, CharSize(m_str, i))) last = static_cast<int>(i);
  }
  return last;
}

int CString::FindOneOf(LPCSTR lpszCharSet) const {
  const auto inSet = InSet(ViewOf(lpszCharSet));
  for (size_t i = 0; i < m_str.size(); i += CharSize(m_str, i)) {
    if (inSet(m_str, i, CharSize(m_str, i))) return static_cast<int>(i);
  }
  return -1;
}

int CString::Replace(char chOld, char chNew) {
  int count = 0;
  for (size_t i = 0; i < m_str.size(); i += CharSize(m_str, i)) {
    if (IsChar(chOld)(m_str, i, CharSize(m_str, i))) {
      m_str[i] = chNew;
      ++count;
    }
  }
  return count;
}

int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew) {
  const std::string_view from = ViewOf(lpszOld);
  // An empty search text is refused, because done would not move past a match of zero length.
  if (from.empty()) return 0;
  const std::string_view to = ViewOf(lpszNew);
  std::string result;
  int count = 0;
  size_t done = 0;
  for (size_t at = uao::afx::mbcs::Find(m_str, from, 0); at != std::string_view::npos;
       at = uao::afx::mbcs::Find(m_str, from, done)) {
    result.append(m_str, done, at - done).append(to);
    // The search resumes after the match in the old text, so inserted text is not searched again:
    // replacing "aa" with "a" in "aaa" gives "aa" and a count of 1.
    done = at + from.size();
    ++count;
  }
  if (count == 0) return 0;
  result.append(m_str, done);
  // m_str stays unchanged until here, so the views from and to may refer to this string's own
  // characters.
  m_str = std::move(result);
  return count;
}

int CString::Remove(char ch) {
  std::string kept;
  kept.reserve(m_str.size());
  int count = 0;
  for (size_t i = 0; i < m_str.size();) {
    const size_t size = CharSize(m_str, i);
    if (IsChar(ch)(m_str, i, size)) {
      ++count;
    } else {
      // Kept characters are copied with all their bytes, so a trail byte equal to ch survives.
      kept.append(m_str, i, size);
    }
    i += size;
  }
  m_str = std::move(kept);
  return count;
}

int CString::Insert(int nIndex, char ch) {
  // An index past the end appends and a negative one inserts at the front.
  m_str.insert(Clamp(nIndex, m_str.size()), 1, ch);
  return GetLength();
}

int CString::Insert(int nIndex, LPCSTR psz) {
  m_str.insert(Clamp(nIndex, m_str.size()), ViewOf(psz));
  return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
  const size_t index = Clamp(nIndex, m_str.size());
  // On "hello", Delete(3, 10) clamps the count to 2 and leaves "hel"; a negative count removes
  // nothing.
  m_str.erase(index, Clamp(nCount, m_str.size() - index));
  return GetLength();
}

void CString::Format(LPCSTR lpszFormat, ...) {
  va_list args;
  va_start(args, lpszFormat);
  FormatV(lpszFormat, args);
  va_end(args);
}

void CString::FormatV(LPCSTR lpszFormat, va_list args) {
  va_list measure;
  // Measuring consumes a va_list, so it works on a copy and leaves args for the second pass.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, lpszFormat, measure);
  va_end(measure);
  // A negative length reports a formatting error; it empties the string just as empty output does.
  if (length <= 0) {
    m_str.clear();
    return;
  }
  std::string text(static_cast<size_t>(length), '\0');
  // The extra byte is for the terminator, which falls on the null that std::string keeps after its
  // last character. Writing into a separate string keeps arguments that point into m_str readable
  // during the pass.
  std::vsnprintf(text.data(), text.size() + 1, lpszFormat, args);
  m_str = std::move(text);
}

LPSTR CString::GetBuffer(int nMinBufLength) {
  // Grows but does not shrink. The added bytes are nulls and count towards GetLength until
  // ReleaseBuffer trims them. The pointer holds until the string is next resized or reassigned.
  if (nMinBufLength > GetLength()) m_str.resize(static_cast<size_t>(nMinBufLength));
  return m_str.data();
}

LPSTR CString::GetBufferSetLength(int nNewLength) {
  m_str.resize(nNewLength < 0 ? 0 : static_cast<size_t>(nNewLength));
  return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength) {
  // A negative length means up to the first null, with the search bounded by the current size:
  // after GetBuffer(10) and a write of "hello" with its terminator, the length becomes 5. An
  // explicit length can shorten the string but not extend it.
  const size_t length = nNewLength < 0 ? ::strnlen(m_str.data(), m_str.size()) : Clamp(nNewLength, m_str.size());
  m_str.resize(length);
}
