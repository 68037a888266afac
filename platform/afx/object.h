// The root of the class library: CObject and its run-time class records.
//
// Every class that takes part in run-time type checks or serialisation carries a static
// CRuntimeClass record (name, object size, schema, factory, base). The base named in the
// record need not be the C++ base: a class may record CObject as its base while deriving from
// another class, and IsKindOf then follows the record, not the C++ tree.
#pragma once

#include "platform/win/types.h"

class CArchive;
class CDumpContext;
class CObject;

// The schema of a class that is not serialisable (DECLARE_DYNAMIC, DECLARE_DYNCREATE).
constexpr UINT kNonSerialSchema = 0xFFFF;

// Or-ed into a schema to say that loading accepts every stored schema of the class; the
// class's Serialize then asks the archive which one it reads.
#define VERSIONABLE_SCHEMA (0x80000000u)

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* m_pBaseClass;
  // Chains the classes of one extension module (AFX_EXTENSION_MODULE::pFirstSharedClass).
  CRuntimeClass* m_pNextClass;

  // A new object made by the class's factory, or null when the class has none.
  CObject* CreateObject() const;
  // TRUE when this class is pBaseClass or reaches it through the recorded base chain.
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
  // The findable class of that name (see platform/afx/extension_module.h), or null.
  static CRuntimeClass* FromName(LPCSTR lpszClassName);

  // Class tags in the persistent-object format; defined with CArchive.
  void Store(CArchive& ar) const;
  static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

// Diagnostic output is not kept on this platform: the class exists so that the diagnostic
// slot of CObject has its signature.
class CDumpContext {};

class CObject {
 public:
  // The order of these virtual functions is part of the interface: hosts rely on the slots.
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject();
  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const;
  virtual void Dump(CDumpContext& dc) const;

  BOOL IsKindOf(const CRuntimeClass* pClass) const;
  BOOL IsSerializable() const;

  static CRuntimeClass classCObject;

 protected:
  CObject() = default;
  // A CObject carries no data, so copying the base copies nothing; derived classes decide
  // whether they are copyable.
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)       \
 public:                                  \
  static CRuntimeClass class##class_name; \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

// A TU that uses IMPLEMENT_SERIAL includes platform/afx/archive.h for the extraction operator.
#define DECLARE_SERIAL(class_name) \
  DECLARE_DYNCREATE(class_name)    \
  friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

// Defines the record and GetRuntimeClass without registering the class by name.
#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, pfnNew)                                   \
  CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), (schema), \
                                                 (pfnNew),    RUNTIME_CLASS(base_class_name),       nullptr}; \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, kNonSerialSchema, nullptr)

// Registration runs before the ordinary static initialisers of the same binary, so that a
// library's own initialiser (AfxInitExtensionModule) finds all of its classes pending.
#define UAO_AFX_CLASS_INIT(class_name)                        \
  static const ::uao::afx::ClassInit uaoClassInit##class_name \
      __attribute__((init_priority(::uao::afx::kClassInitPriority))) (RUNTIME_CLASS(class_name))

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                          \
  CObject* class_name::CreateObject() { return new class_name; }                                  \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, kNonSerialSchema, class_name::CreateObject) \
  UAO_AFX_CLASS_INIT(class_name);

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                           \
  CObject* class_name::CreateObject() { return new class_name; }                        \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject) \
  UAO_AFX_CLASS_INIT(class_name);                                                       \
  CArchive& operator>>(CArchive& ar, class_name*& pOb) {                                \
    pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));           \
    return ar;                                                                          \
  }

namespace uao::afx {

// Static-initialisation priority of class registration (lower runs earlier; 101 is the first
// priority open to programs).
constexpr int kClassInitPriority = 200;

// Enters a class in the pending list of the binary that holds its record
// (see platform/afx/extension_module.h).
struct ClassInit {
  explicit ClassInit(CRuntimeClass* pClass);
};

}  // namespace uao::afx
