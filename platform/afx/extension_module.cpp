#include "platform/afx/extension_module.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/win/resource.h"

namespace {

struct PendingClass {
  CRuntimeClass* pClass;
  HINSTANCE hModule;
};

struct Registry {
  // Classes no extension module has taken yet: the application's own module.
  std::vector<PendingClass> pending;
  // Every findable class by name; when two modules use one name, the first entered wins.
  std::unordered_map<std::string_view, std::vector<CRuntimeClass*>> findable;
  std::vector<CDynLinkLibrary*> libraries;

  void MakeFindable(CRuntimeClass* pClass) { findable[pClass->m_lpszClassName].push_back(pClass); }

  void MakeUnfindable(CRuntimeClass* pClass) {
    auto it = findable.find(pClass->m_lpszClassName);
    if (it == findable.end()) return;
    auto& classes = it->second;
    auto found = std::find(classes.begin(), classes.end(), pClass);
    if (found != classes.end()) classes.erase(found);
    if (classes.empty()) findable.erase(it);
  }
};

// Built on first use, because classes register from static initialisers of any binary.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
  if (lpszClassName == nullptr) return nullptr;
  const Registry& registry = TheRegistry();
  auto it = registry.findable.find(lpszClassName);
  return it != registry.findable.end() ? it->second.front() : nullptr;
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE hModule) {
  if (state.bInitialized) return TRUE;
  Registry& registry = TheRegistry();
  CRuntimeClass** tail = &state.pFirstSharedClass;
  while (*tail != nullptr) tail = &(*tail)->m_pNextClass;
  std::erase_if(registry.pending, [&](const PendingClass& p) {
    if (hModule != nullptr && p.hModule != hModule) return false;
    registry.MakeUnfindable(p.pClass);
    p.pClass->m_pNextClass = nullptr;
    *tail = p.pClass;
    tail = &p.pClass->m_pNextClass;
    return true;
  });
  state.hModule = hModule;
  state.hResource = hModule;
  state.bInitialized = TRUE;
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL /*bAll*/) {
  Registry& registry = TheRegistry();
  // Deleting a library takes it out of the list, so collect first.
  std::vector<CDynLinkLibrary*> doomed;
  for (CDynLinkLibrary* library : registry.libraries) {
    if (library->m_pModule == &state) doomed.push_back(library);
  }
  for (CDynLinkLibrary* library : doomed) delete library;
  state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule),
      m_hResource(state.hResource),
      m_bSystem(bSystem),
      m_pModule(&state),
      m_pFirstClass(state.pFirstSharedClass) {
  Registry& registry = TheRegistry();
  for (CRuntimeClass* c = m_pFirstClass; c != nullptr; c = c->m_pNextClass) registry.MakeFindable(c);
  registry.libraries.push_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
  Registry& registry = TheRegistry();
  for (CRuntimeClass* c = m_pFirstClass; c != nullptr; c = c->m_pNextClass) registry.MakeUnfindable(c);
  std::erase(registry.libraries, this);
}

namespace uao::afx {

HINSTANCE ModuleHandleFromAddress(const void* address) { return uao::win::ModuleOfAddress(address); }

void AddPendingClass(CRuntimeClass* pClass, HINSTANCE hModule) {
  Registry& registry = TheRegistry();
  registry.pending.push_back({pClass, hModule});
  registry.MakeFindable(pClass);
}

std::span<CDynLinkLibrary* const> DynLinkLibraries() { return TheRegistry().libraries; }

ClassInit::ClassInit(CRuntimeClass* pClass) { AddPendingClass(pClass, ModuleHandleFromAddress(pClass)); }

}  // namespace uao::afx
