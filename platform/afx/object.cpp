/*
 * Answers run-time type questions by walking CRuntimeClass records, starting from the one that the
 * virtual GetRuntimeClass returns. CObject's own record has a null base, which ends each walk that
 * reaches it, and a null factory, so CreateObject gives null for it.
 */
#include "platform/afx/object.h"

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), kNonSerialSchema, nullptr, nullptr,
                                       nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

CObject::~CObject() = default;

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext&) const {}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != kNonSerialSchema ? TRUE : FALSE; }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
    // Records are compared by address, not by name; a null pBaseClass matches nothing and gives
    // FALSE.
    if (c == pBaseClass) return TRUE;
  }
  return FALSE;
}
