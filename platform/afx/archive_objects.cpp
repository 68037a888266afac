// Class tags, object tags and the index tables of CArchive.
#include <cstring>
#include <new>

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

namespace {

// Turns object pointers into tags on the wire and back, so that shared and circular references
// survive a round trip. Storing looks a pointer up in the address maps and writes either its index
// or a class tag followed by the object's fields; loading resolves the same numbers as positions
// in m_loadArray. A new entry's index is never written, so both directions must count at the same
// points: a class before its first object, an object before its fields.
constexpr WORD kNullTag = 0x0000;
constexpr WORD kNewClassTag = 0xFFFF;
// No class of this library has a longer name; a longer one is an unknown class.
constexpr WORD kMaxClassName = 255;

}  // namespace

void CRuntimeClass::Store(CArchive& ar) const {
  auto length = static_cast<WORD>(std::strlen(m_lpszClassName));
  ar << static_cast<WORD>(m_wSchema) << length;
  ar.Write(m_lpszClassName, length);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
  WORD schema = 0;
  WORD length = 0;
  ar >> schema >> length;
  if (pwSchemaNum != nullptr) *pwSchemaNum = schema;
  // Gives up before the name is read, leaving its bytes in the archive; ReadClass turns the null
  // into badClass. A length of 255 still fits, as the buffer has one more byte for the terminator.
  if (length > kMaxClassName) return nullptr;
  char name[kMaxClassName + 1];
  ar.ReadExactly(name, length);
  name[length] = '\0';
  // A name with a zero byte inside would otherwise match the class named by its first part.
  if (std::memchr(name, '\0', length) != nullptr) return nullptr;
  return FromName(name);
}

void CArchive::ThrowMapFull() const { AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName); }

void CArchive::SetStoreParams(UINT hashSize, UINT) {
  if (IsStoring()) m_storeMap.Reserve(hashSize);
}

void CArchive::SetLoadParams(UINT growBy) {
  if (IsLoading()) m_loadArray.reserve(m_loadArray.size() + growBy);
}

void CArchive::MapObject(const CObject* object) {
  CheckMapCount();
  if (IsStoring()) {
    // An object entered earlier keeps its index, and the counter stays where it is.
    if (m_storeMap.Insert(object, m_nMapCount)) ++m_nMapCount;
  } else {
    m_loadArray.push_back(LoadEntry{const_cast<CObject*>(object), 0, false});
    ++m_nMapCount;
  }
}

void CArchive::WriteClass(const CRuntimeClass* classRef) {
  CheckStoring();
  if (classRef == nullptr || classRef->m_wSchema == kNonSerialSchema) {
    AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
  }
  DWORD index = m_classMap.Find(classRef);
  if (index == 0) {
    *this << kNewClassTag;
    classRef->Store(*this);
    // With an empty archive the first class takes index 1 and its object 2; a second object of
    // that class is then written as 0x8001 and takes 3.
    CheckMapCount();
    index = m_nMapCount++;
    m_classMap.Add(classRef, index);
  } else {
    WriteClassReference(index);
  }
  m_pLastClass = classRef;
  m_nLastClassIndex = index;
}

void CArchive::WriteObjectInFull(const CObject* object) {
  CheckStoring();
  if (object == nullptr) {
    *this << kNullTag;
    return;
  }
  // 0x7FFE is the last index that fits in one WORD, because 0x7FFF announces a DWORD: index 0x7FFF
  // goes out as 0x7FFF, then 0x00007FFF.
  DWORD index = m_storeMap.Find(object);
  if (index == 0) {
    // The object is entered before its Serialize runs, so a cycle leading back to it ends in a
    // back-reference instead of endless recursion.
    WriteNewObject(object, false);
  } else if (index < kBigObjectTag) {
    *this << static_cast<WORD>(index);
  } else {
    *this << kBigObjectTag << index;
  }
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* expected, UINT* schema, DWORD* objectTag) {
  CheckLoading();
  WORD tag = 0;
  *this >> tag;
  DWORD fullTag = 0;
  if (tag == kBigObjectTag) {
    *this >> fullTag;
  } else {
    // Moves the class bit to the top so that both tag sizes look alike: 0x8005 becomes 0x80000005,
    // and 0x0005 stays 5.
    fullTag = (static_cast<DWORD>(tag & kClassTag) << 16) | (tag & ~kClassTag);
  }

  if ((fullTag & kBigClassTag) == 0) {
    if (objectTag == nullptr) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    *objectTag = fullTag;
    return nullptr;
  }

  CRuntimeClass* classRef = nullptr;
  UINT storedSchema = 0;
  // Tests the raw tag, since 0xFFFF widens to 0x80007FFF, which is also the long form of class
  // index 0x7FFF.
  if (tag == kNewClassTag) {
    classRef = CRuntimeClass::Load(*this, &storedSchema);
    if (classRef == nullptr) AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    // A versionable class accepts any stored schema; others need an exact match.
    UINT ownSchema = classRef->m_wSchema & ~VERSIONABLE_SCHEMA;
    if (ownSchema != storedSchema && (classRef->m_wSchema & VERSIONABLE_SCHEMA) == 0) {
      AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
    }
    CheckMapCount();
    m_loadArray.push_back(LoadEntry{classRef, storedSchema, true});
    ++m_nMapCount;
  } else {
    DWORD index = fullTag & ~kBigClassTag;
    // The isClass test keeps an object's pointer from being cast to a class.
    if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].isClass) {
      AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    }
    classRef = static_cast<CRuntimeClass*>(m_loadArray[index].pointer);
    storedSchema = m_loadArray[index].schema;
  }

  if (expected != nullptr && !classRef->IsDerivedFrom(expected)) {
    AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
  }
  if (schema != nullptr) {
    *schema = storedSchema;
  } else {
    m_nObjectSchema = storedSchema;
  }
  return classRef;
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected) {
  CheckLoading();
  UINT schema = 0;
  DWORD objectTag = 0;
  CRuntimeClass* classRef = ReadClass(expected, &schema, &objectTag);

  if (classRef == nullptr) {
    if (objectTag >= m_loadArray.size() || m_loadArray[objectTag].isClass) {
      AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    }
    auto* object = static_cast<CObject*>(m_loadArray[objectTag].pointer);
    // A null entry, such as one cleared after a failed read, passes without a class check.
    if (object != nullptr && expected != nullptr && !object->IsKindOf(expected)) {
      AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    }
    return object;
  }

  // A class without a factory cannot come from a file.
  if (classRef->m_pfnCreateObject == nullptr) AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
  CObject* object = nullptr;
  try {
    object = classRef->CreateObject();
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  if (object == nullptr) AfxThrowMemoryException();

  // Remembered before the push, so the handler can tell whether the entry was made.
  size_t slot = m_loadArray.size();
  try {
    CheckMapCount();
    m_loadArray.push_back(LoadEntry{object, 0, false});
    ++m_nMapCount;
    // Objects nested in Serialize set their own schema, so the outer value is put back afterwards.
    UINT savedSchema = m_nObjectSchema;
    m_nObjectSchema = schema;
    object->Serialize(*this);
    m_nObjectSchema = savedSchema;
  } catch (...) {
    // Nobody else holds the half-read object; later back-references to it must not dangle.
    if (slot < m_loadArray.size()) m_loadArray[slot].pointer = nullptr;
    delete object;
    throw;
  }
  return object;
}

void CArchive::SerializeClass(const CRuntimeClass* classRef) {
  if (IsStoring()) {
    WriteClass(classRef);
  } else {
    ReadClass(classRef, &m_nObjectSchema);
  }
}

CArchive& operator>>(CArchive& ar, CObject*& object) {
  // Accepts any class; if the read throws, the caller's pointer is unchanged.
  object = ar.ReadObject(nullptr);
  return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& object) {
  object = ar.ReadObject(nullptr);
  return ar;
}
