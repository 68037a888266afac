// CArchive: the class library's persistent-object stream over a CFile.
//
// Bytes on the wire: integers little-endian at their own width; counts as a WORD, or 0xFFFF and
// a DWORD, or 0xFFFF, 0xFFFFFFFF and a 64-bit count; strings as a length prefix (a BYTE below
// 0xFF, else 0xFF and a WORD below 0xFFFE, else 0xFF, 0xFFFF and a DWORD) and the bytes. A
// reader also takes the UTF-16 form (0xFF, 0xFFFE, then a length in the same scheme and that
// many 16-bit units) and turns it into the ANSI code page.
//
// Objects: a null pointer is the WORD 0. The first object of a class is preceded by 0xFFFF,
// the class's schema (WORD), the length of its name (WORD) and the name; later objects of the
// class by 0x8000 | class index. An object written before is written again as its index
// alone. Classes and objects share one index counter that starts at 1, in the order they are
// first written; an index of 0x7FFF or more is written as 0x7FFF and a DWORD (0x80000000 |
// index for classes).
//
// Reading never trusts a count or a length: memory is taken only as data arrives, and every
// malformed input ends in a CArchiveException (or CMemoryException), never a crash.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/afx/archive_index.h"
#include "platform/afx/object.h"
#include "platform/afx/string.h"
#include "platform/win/types.h"

class CDocument;
class CFile;

static_assert(std::endian::native == std::endian::little, "archives store integers in host order");

class CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

  // A loading archive reads through `file`'s own memory when the file offers it (CMemFile),
  // otherwise through a buffer of `bufSize` bytes (the caller's `buf` when given).
  CArchive(CFile* file, UINT mode, int bufSize = 4096, void* buf = nullptr);
  // Closes the archive unless bNoFlushOnDelete was given; a failure while flushing is lost
  // here, so call Close to see it.
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0 ? TRUE : FALSE; }
  BOOL IsStoring() const { return (m_nMode & load) == 0 ? TRUE : FALSE; }
  BOOL IsByteSwapping() const { return FALSE; }
  BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpReadMax ? TRUE : FALSE; }
  CFile* GetFile() const { return m_pFile; }

  // The schema of the object being loaded; valid once per object, then (UINT)-1.
  UINT GetObjectSchema();
  void SetObjectSchema(UINT schema) { m_nObjectSchema = schema; }

  // Storing: hands the buffered bytes to the file. Loading: gives back to the file what was
  // buffered and not read, so the file's position is just after the data consumed.
  void Flush();
  void Close();
  // Detaches from the file without flushing and without reporting failures.
  void Abort();

  // Returns the number of bytes obtained, fewer at the end of the data; never throws for that.
  // Bytes that lie within the buffer are copied inline (a field of known size in one move);
  // the rest, and every call in the wrong direction, take the out-of-line path.
  UINT Read(void* buf, UINT max) {
    BYTE* cur = m_lpBufCur;
    if (max != 0 && Fits(cur, m_lpReadMax, max)) {
      std::memcpy(buf, cur, max);
      m_lpBufCur = cur + max;
      return max;
    }
    return ReadBuffered(buf, max);
  }
  void Write(const void* buf, UINT count) {
    BYTE* cur = m_lpBufCur;
    if (count != 0 && Fits(cur, m_lpWriteMax, count)) {
      std::memcpy(cur, buf, count);
      m_lpBufCur = cur + count;
    } else {
      WriteBuffered(buf, count);
    }
  }

  // Text lines: WriteString writes the bytes as they are; ReadString reads up to and
  // without the "\n" (a "\r" before it is dropped) and returns FALSE at the end of the data.
  void WriteString(LPCSTR text);
  BOOL ReadString(CString& text);

  void WriteCount(DWORD_PTR count);
  DWORD_PTR ReadCount();

  // New objects above every address written before take the inline path; all
  // others (null, written before, a new class, loading) the out-of-line one.
  void WriteObject(const CObject* object) {
    if (object != nullptr && IsStoring() && m_storeMap.IsAboveAll(object)) {
      WriteNewObject(object, true);
    } else {
      WriteObjectInFull(object);
    }
  }
  // Reads an object, creating it with its class's factory. A newly created object whose
  // Serialize fails is deleted before the exception passes on. `expected` (when given) must
  // be the object's class or a recorded base of it, else CArchiveException::badClass.
  CObject* ReadObject(const CRuntimeClass* expected);
  void WriteClass(const CRuntimeClass* classRef);
  // Reads a class tag. With objectTag given, an object tag is returned there with a null
  // result; without it an object tag is CArchiveException::badIndex.
  CRuntimeClass* ReadClass(const CRuntimeClass* expected = nullptr, UINT* schema = nullptr, DWORD* objectTag = nullptr);
  void SerializeClass(const CRuntimeClass* classRef);
  // Enters an object in the index table as if it had been written or read, so later
  // references to it are written or resolved as back-references.
  void MapObject(const CObject* object);
  // Sizes the tables for the expected number of entries.
  void SetStoreParams(UINT hashSize = 2053, UINT blockSize = 128);
  void SetLoadParams(UINT growBy = 1024);

  CArchive& operator<<(BYTE v) { return Put(v); }
  CArchive& operator<<(char v) { return Put(v); }
  CArchive& operator<<(WORD v) { return Put(v); }
  CArchive& operator<<(short v) { return Put(v); }
  CArchive& operator<<(int v) { return Put(v); }
  CArchive& operator<<(unsigned v) { return Put(v); }
  CArchive& operator<<(LONGLONG v) { return Put(v); }
  CArchive& operator<<(ULONGLONG v) { return Put(v); }
  CArchive& operator<<(float v) { return Put(v); }
  CArchive& operator<<(double v) { return Put(v); }

  CArchive& operator>>(BYTE& v) { return Get(v); }
  CArchive& operator>>(char& v) { return Get(v); }
  CArchive& operator>>(WORD& v) { return Get(v); }
  CArchive& operator>>(short& v) { return Get(v); }
  CArchive& operator>>(int& v) { return Get(v); }
  CArchive& operator>>(unsigned& v) { return Get(v); }
  CArchive& operator>>(LONGLONG& v) { return Get(v); }
  CArchive& operator>>(ULONGLONG& v) { return Get(v); }
  CArchive& operator>>(float& v) { return Get(v); }
  CArchive& operator>>(double& v) { return Get(v); }

  CDocument* m_pDocument = nullptr;
  CString m_strFileName;

 private:
  struct LoadEntry {
    void* pointer;  // a CRuntimeClass* or a CObject*
    UINT schema;
    bool isClass;
  };

  // The fast paths stay inline; everything else (buffer refills, end of data, wrong mode)
  // goes through the out-of-line Read and Write. The slow paths take and give the value in a
  // register: were its address taken, the value would live in memory on the fast path too.
  //
  // The cursor is read once into a local: the copy may alias any byte, so a member cursor
  // would be loaded again after it. Room is tested by comparing addresses as integers, which
  // costs one comparison and stays defined when the cursor is null or past the end.
  template <typename T>
  CArchive& Put(T v) {
    BYTE* cur = m_lpBufCur;
    if (Fits(cur, m_lpWriteMax, sizeof(T))) [[likely]] {
      std::memcpy(cur, &v, sizeof(T));
      m_lpBufCur = cur + sizeof(T);
    } else {
      ULONGLONG bits = 0;
      std::memcpy(&bits, &v, sizeof(T));
      WriteValue(bits, sizeof(T));
    }
    return *this;
  }
  template <typename T>
  CArchive& Get(T& v) {
    BYTE* cur = m_lpBufCur;
    if (Fits(cur, m_lpReadMax, sizeof(T))) [[likely]] {
      std::memcpy(&v, cur, sizeof(T));
      m_lpBufCur = cur + sizeof(T);
    } else {
      ULONGLONG bits = ReadValue(sizeof(T));
      std::memcpy(&v, &bits, sizeof(T));
    }
    return *this;
  }
  static bool Fits(const BYTE* cur, const BYTE* max, size_t size) {
    return reinterpret_cast<uintptr_t>(cur) + size <= reinterpret_cast<uintptr_t>(max);
  }
  UINT ReadBuffered(void* buf, UINT max);
  void WriteBuffered(const void* buf, UINT count);
  // The first `size` bytes of `bits` (little-endian), written or read through Write and Read.
  void WriteValue(ULONGLONG bits, UINT size);
  ULONGLONG ReadValue(UINT size);

  // Reads all `count` bytes or throws CArchiveException::endOfFile.
  void ReadExactly(void* buf, UINT count);
  // Makes bytes available to read (loading) or room to write (storing); returns how many.
  UINT FillBuffer();
  UINT EmptyBuffer(UINT wanted);
  void CheckLoading() const {
    if (IsStoring()) ThrowWrongDirection(CArchiveException::writeOnly);
  }
  void CheckStoring() const {
    if (IsLoading()) ThrowWrongDirection(CArchiveException::readOnly);
  }
  [[noreturn]] void ThrowWrongDirection(int cause) const;
  // The class tag of an object whose class was written before.
  void WriteClassReference(DWORD index) {
    if (index < kBigObjectTag) {
      *this << static_cast<WORD>(kClassTag | index);
    } else {
      *this << kBigObjectTag << static_cast<DWORD>(kBigClassTag | index);
    }
  }
  // An object not written before: its class, its index, then its fields. `aboveAll` says
  // that its address lies above every one entered.
  void WriteNewObject(const CObject* object, bool aboveAll) {
    const CRuntimeClass* classRef = object->GetRuntimeClass();
    if (classRef == m_pLastClass) {
      WriteClassReference(m_nLastClassIndex);
    } else {
      WriteClass(classRef);
    }
    CheckMapCount();
    const DWORD index = m_nMapCount++;
    if (aboveAll) {
      m_storeMap.AddAbove(object, index);
    } else {
      m_storeMap.Add(object, index);
    }
    // Serialize is not const, but storing only reads the object.
    const_cast<CObject*>(object)->Serialize(*this);
  }
  void WriteObjectInFull(const CObject* object);
  static constexpr WORD kClassTag = 0x8000;
  static constexpr WORD kBigObjectTag = 0x7FFF;
  static constexpr DWORD kBigClassTag = 0x80000000u;
  void CheckMapCount() const {
    if (m_nMapCount >= kMaxMapCount) ThrowMapFull();
  }
  [[noreturn]] void ThrowMapFull() const;
  // The highest index the format can carry beside the class bit.
  static constexpr DWORD kMaxMapCount = 0x3FFFFFFEu;

  // Narrow and UTF-16 archive strings; see the friends below.
  void WriteArchiveString(const CString& text);
  void ReadArchiveString(CString& text);
  DWORD_PTR ReadStringLength(bool& utf16);
  void ReadNarrow(CString& text, ULONGLONG length);
  void ReadUtf16(CString& text, ULONGLONG length);
  [[noreturn]] void SkipOrFail(ULONGLONG bytes);

  static UINT Span(const BYTE* from, const BYTE* to) { return to > from ? static_cast<UINT>(to - from) : 0; }

  friend CArchive& operator<<(CArchive& ar, const CString& text);
  friend CArchive& operator>>(CArchive& ar, CString& text);
  friend struct CRuntimeClass;

  CFile* m_pFile;
  UINT m_nMode;
  bool m_bDirect;
  bool m_bUserBuf;
  UINT m_nBufSize;
  BYTE* m_lpBufStart = nullptr;
  BYTE* m_lpBufCur = nullptr;
  // End of the readable bytes when loading, of the writable room when storing; the other one
  // stays at the buffer start, so a wrong-mode fast path always falls to the checked path.
  BYTE* m_lpReadMax = nullptr;
  BYTE* m_lpWriteMax = nullptr;

  UINT m_nObjectSchema = static_cast<UINT>(-1);
  // Index 0 stands for the null object; every class and object ever seen takes the next one.
  DWORD m_nMapCount = 1;
  // Objects and classes apart, so that the few classes, looked up once an object, stay in
  // the cache.
  uao::afx::ArchiveIndex m_storeMap;
  uao::afx::ArchiveIndex m_classMap;
  // The class of the last object written and its index: objects mostly come in runs of one
  // class, which then need no lookup.
  const CRuntimeClass* m_pLastClass = nullptr;
  DWORD m_nLastClassIndex = 0;
  std::vector<LoadEntry> m_loadArray;
};

CArchive& operator<<(CArchive& ar, const CString& text);
CArchive& operator>>(CArchive& ar, CString& text);
inline CArchive& operator<<(CArchive& ar, const CObject* object) {
  ar.WriteObject(object);
  return ar;
}
CArchive& operator>>(CArchive& ar, CObject*& object);
CArchive& operator>>(CArchive& ar, const CObject*& object);
