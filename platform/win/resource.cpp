/*
 * Keeps a table of resources and answers lookups by module, type and name. FindResourceA hands out
 * the address of a table entry as the handle; LoadResource passes it through, and LockResource and
 * SizeofResource turn it back into the entry. Entries are updated in place and not removed, so a
 * handle stays valid once obtained.
 */
#include "platform/win/resource.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Key {
  uintptr_t id = 0;  // an integer identifier, or 0 when the name is a string
  std::string text;

  explicit Key(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
      // The pointer value itself is the number here, so it must not be dereferenced; a real string
      // is copied instead.
      id = reinterpret_cast<uintptr_t>(name);
    } else {
      text = name;
    }
  }
  bool Matches(LPCSTR name) const {
    if (IS_INTRESOURCE(name)) return text.empty() && id == reinterpret_cast<uintptr_t>(name);
    return id == 0 && strcasecmp(text.c_str(), name) == 0;
  }
};

struct Resource {
  HMODULE module;
  Key type;
  Key name;
  std::span<const BYTE> bytes;
};

// Never destroyed: resources are looked up by objects with static storage at exit.
std::vector<std::unique_ptr<Resource>>& Table() {
  static auto* table = new std::vector<std::unique_ptr<Resource>>;
  return *table;
}

Resource* Find(HMODULE module, LPCSTR type, LPCSTR name) {
  for (auto& r : Table()) {
    if (r->module == module && r->type.Matches(type) && r->name.Matches(name)) return r.get();
  }
  return nullptr;
}

int FirstLoadSegment(dl_phdr_info* info, size_t /*size*/, void* out) {
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type == PT_LOAD) {
      *static_cast<const void**>(out) = reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
      // A nonzero result stops dl_iterate_phdr, so only the first object with a loadable segment
      // is taken.
      return 1;
    }
  }
  return 0;
}

}  // namespace

namespace uao::win {

HMODULE ModuleOfAddress(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

void RegisterResource(HMODULE hModule, LPCSTR type, LPCSTR name, std::span<const BYTE> bytes) {
  if (Resource* existing = Find(hModule, type, name)) {
    // Handles already given out see the new bytes, because the entry keeps its address.
    existing->bytes = bytes;
    return;
  }
  // Each entry is allocated separately, so growth of the vector moves the pointers and not the
  // entries that handles point to.
  Table().push_back(std::make_unique<Resource>(Resource{hModule, Key(type), Key(name), bytes}));
}

}  // namespace uao::win

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (moduleName != nullptr) return nullptr;
  // The program is the first object dl_iterate_phdr reports.
  const void* segment = nullptr;
  dl_iterate_phdr(FirstLoadSegment, &segment);
  // Going through dladdr yields the same base address that registration uses as its key.
  return segment != nullptr ? uao::win::ModuleOfAddress(segment) : nullptr;
}

HRSRC FindResourceA(HMODULE hModule, LPCSTR name, LPCSTR type) {
  if (hModule == nullptr) hModule = GetModuleHandleA(nullptr);
  return reinterpret_cast<HRSRC>(Find(hModule, type, name));
}

HGLOBAL LoadResource(HMODULE /*hModule*/, HRSRC hResInfo) { return hResInfo; }

LPVOID LockResource(HGLOBAL hResData) {
  if (hResData == nullptr) return nullptr;
  return const_cast<BYTE*>(static_cast<Resource*>(hResData)->bytes.data());
}

DWORD SizeofResource(HMODULE /*hModule*/, HRSRC hResInfo) {
  if (hResInfo == nullptr) return 0;
  return static_cast<DWORD>(reinterpret_cast<Resource*>(hResInfo)->bytes.size());
}
