/*
 * Holds one process-wide default module handle and searches for resources from it.
 * AfxFindResourceHandle tries that handle first, then each registered library in list order, so a
 * resource in the default module hides one of the same name and type in a library.
 */
#include "platform/afx/resource_handle.h"

#include "platform/afx/extension_module.h"
#include "platform/win/resource.h"

namespace {

HINSTANCE& ResourceHandle() {
  // Set on the first call, so the handle is ready even when another static initialiser asks for
  // it.
  static HINSTANCE handle = GetModuleHandleA(nullptr);
  return handle;
}

}  // namespace

HINSTANCE AfxGetResourceHandle() { return ResourceHandle(); }

void AfxSetResourceHandle(HINSTANCE hResource) { ResourceHandle() = hResource; }

HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type) {
  if (FindResourceA(AfxGetResourceHandle(), name, type) != nullptr) return AfxGetResourceHandle();
  for (CDynLinkLibrary* library : uao::afx::DynLinkLibraries()) {
    if (FindResourceA(library->m_hResource, name, type) != nullptr) return library->m_hResource;
  }
  return AfxGetResourceHandle();
}
