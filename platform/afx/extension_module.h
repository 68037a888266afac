// Extension modules: how the run-time classes of a library become findable by name.
//
// IMPLEMENT_DYNCREATE and IMPLEMENT_SERIAL enter their class, at static-initialisation time,
// in the pending list together with the module handle of the binary that holds the class
// record. A module handle on this platform is the load address of a shared object or of the
// executable, as ModuleHandleFromAddress returns it.
//
// Pending classes belong to the application's own module until an extension module takes
// them, and the application's module is always searched: a test or tool that defines its own
// class with IMPLEMENT_SERIAL in its executable can find it by name at once.
//
// A library registers as an extension module from a static initialiser of its own:
//
//   static AFX_EXTENSION_MODULE extensionModule;
//   static const struct Registration {
//     Registration() {
//       HINSTANCE self = uao::afx::ModuleHandleFromAddress(&extensionModule);
//       AfxInitExtensionModule(extensionModule, self);
//       new CDynLinkLibrary(extensionModule);
//     }
//     ~Registration() { AfxTermExtensionModule(extensionModule); }
//   } registration;
//
// Class registration runs at a higher static-initialisation priority than ordinary objects,
// so by the time such an initialiser runs every class of its binary is pending.
// AfxInitExtensionModule takes the pending classes of its binary into the module; from then
// on they are found by name only while a CDynLinkLibrary of the module exists.
#pragma once

#include <span>

#include "platform/afx/object.h"
#include "platform/win/types.h"

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized;
  HMODULE hModule;
  HMODULE hResource;
  // The module's classes, chained through CRuntimeClass::m_pNextClass.
  CRuntimeClass* pFirstSharedClass;
};

// Takes the pending classes of the binary hModule into the module (all pending classes when
// hModule is null). A module that is already initialised is left as it is. Returns TRUE.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE hModule);

// Deletes every CDynLinkLibrary of the module, which makes its classes unfindable, and marks
// the module uninitialised. bAll is accepted for the class library's signature: with a single
// user-interface thread there are no other threads' objects to tell apart.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// While it exists, the classes of its module are findable by name. AfxTermExtensionModule
// deletes it, so it is made with new.
class CDynLinkLibrary : public CObject {
  DECLARE_DYNAMIC(CDynLinkLibrary)

 public:
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
  CDynLinkLibrary(const CDynLinkLibrary&) = delete;
  CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;
  ~CDynLinkLibrary() override;

  HMODULE m_hModule;
  HMODULE m_hResource;
  BOOL m_bSystem;

 private:
  friend void AfxTermExtensionModule(AFX_EXTENSION_MODULE&, BOOL);
  const AFX_EXTENSION_MODULE* m_pModule;
  CRuntimeClass* m_pFirstClass;
};

namespace uao::afx {

// The handle of the loaded binary (shared object or executable) that contains the address,
// or null when no loaded binary does.
HINSTANCE ModuleHandleFromAddress(const void* address);

// Enters a class in the pending list under the given module handle. The registration macros
// call this with the handle of the binary holding the record; a test may name any handle to
// stand for a module of its own.
void AddPendingClass(CRuntimeClass* pClass, HINSTANCE hModule);

// The live CDynLinkLibrary objects, oldest first (resources are searched in this order).
std::span<CDynLinkLibrary* const> DynLinkLibraries();

}  // namespace uao::afx
