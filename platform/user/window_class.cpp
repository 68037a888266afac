/*
 * Keeps one process-wide map from class name to a shared WindowClass record. Registering adds a
 * record under a fresh atom; unregistering and querying go through FindClass, which takes either a
 * name or an atom. A class can be removed only when its count of live windows is zero.
 */
#include <strings.h>

#include <map>

#include "platform/user/window_object.h"

namespace uao::user::detail {
namespace {

// Atoms of registered names take the range the platform gives string atoms.
constexpr ATOM kFirstAtom = 0xC000;

// Makes names that differ only in ASCII case the same key, so registering "Edit" after "EDIT"
// fails as a duplicate.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

struct Registry {
  std::map<std::string, std::shared_ptr<WindowClass>, NoCaseLess> byName;
  ATOM nextAtom = kFirstAtom;
};

// Never destroyed, like the window table, so that windows destroyed at exit find their class.
Registry& TheRegistry() {
  static auto* registry = new Registry;
  return *registry;
}

// An atom travels in the pointer argument itself, so a value up to 0xFFFF must not be read as a
// string. Null passes this test too, which is why FindClass rejects it first.
bool IsAtom(LPCSTR nameOrAtom) { return reinterpret_cast<uintptr_t>(nameOrAtom) <= 0xFFFF; }

}  // namespace

std::shared_ptr<WindowClass> FindClass(LPCSTR nameOrAtom) {
  if (nameOrAtom == nullptr) return nullptr;
  Registry& registry = TheRegistry();
  if (IsAtom(nameOrAtom)) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(nameOrAtom));
    // The map is ordered by name only, so an atom takes a linear scan.
    for (const auto& [name, cls] : registry.byName) {
      if (cls->atom == atom) return cls;
    }
    return nullptr;
  }
  const auto it = registry.byName.find(nameOrAtom);
  return it == registry.byName.end() ? nullptr : it->second;
}

}  // namespace uao::user::detail

using uao::user::detail::FindClass;
using uao::user::detail::TheRegistry;
using uao::user::detail::WindowClass;

ATOM RegisterClassA(const WNDCLASSA* lpWndClass) {
  if (lpWndClass == nullptr || lpWndClass->lpszClassName == nullptr || lpWndClass->lpszClassName[0] == '\0' ||
      reinterpret_cast<uintptr_t>(lpWndClass->lpszClassName) <= 0xFFFF || lpWndClass->lpfnWndProc == nullptr ||
      lpWndClass->cbClsExtra < 0 || lpWndClass->cbWndExtra < 0) {
    return 0;
  }
  auto& registry = TheRegistry();
  // Atoms are not reused: after 0xFFFF the 16-bit counter wraps to 0, and from then on every
  // registration is refused.
  if (registry.byName.count(lpWndClass->lpszClassName) != 0 || registry.nextAtom == 0) return 0;
  auto cls = std::make_shared<WindowClass>();
  cls->name = lpWndClass->lpszClassName;
  cls->info = *lpWndClass;
  // The copied struct still points at the caller's string; the record's own copy lives as long as
  // the record.
  cls->info.lpszClassName = cls->name.c_str();
  // The menu name is not kept: windows here have no menus.
  cls->info.lpszMenuName = nullptr;
  cls->atom = registry.nextAtom++;
  registry.byName.emplace(cls->name, cls);
  return cls->atom;
}

BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE /*hInstance*/) {
  // Holding the pointer here keeps cls->name alive while erase drops the map's reference.
  const std::shared_ptr<WindowClass> cls = FindClass(lpClassName);
  if (!cls || cls->liveWindows > 0) return FALSE;
  TheRegistry().byName.erase(cls->name);
  return TRUE;
}

BOOL GetClassInfoA(HINSTANCE /*hInstance*/, LPCSTR lpClassName, LPWNDCLASSA lpWndClass) {
  const std::shared_ptr<WindowClass> cls = FindClass(lpClassName);
  if (!cls || lpWndClass == nullptr) return FALSE;
  *lpWndClass = cls->info;
  return TRUE;
}
