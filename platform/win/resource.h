// Resources compiled into a binary: bitmaps, dialog templates and the like, found by module,
// type and name as the platform's resource functions find them.
//
// A binary's resources are registered at static-initialisation time under the module handle
// of the binary that holds their bytes (the load address that dladdr reports), so a library
// linked statically into a program contributes its resources to the program's module. Names
// and types are integer identifiers (MAKEINTRESOURCE) or strings, compared case-insensitively.
// The bytes stay where the binary holds them: a loaded resource is never copied or freed.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/types.h"

struct HRSRC__;
using HRSRC = HRSRC__*;

inline LPCSTR MAKEINTRESOURCEA(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id)); }
#define MAKEINTRESOURCE MAKEINTRESOURCEA
inline bool IS_INTRESOURCE(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) <= 0xFFFF; }

// Macros rather than variables: resources register from static initialisers in other files,
// which must not read a type name before it has been initialised.
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)

// The module of the running program; only a null name is supported (others give null).
HMODULE GetModuleHandleA(LPCSTR moduleName);

// The resource of that type and name in the module, or null.
HRSRC FindResourceA(HMODULE hModule, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);

namespace uao::win {

// The module handle of the loaded binary that contains the address, or null.
HMODULE ModuleOfAddress(const void* address);

// Enters a resource; the bytes must outlive every use (static storage). A second resource of
// the same module, type and name replaces the first.
void RegisterResource(HMODULE hModule, LPCSTR type, LPCSTR name, std::span<const BYTE> bytes);

// Registers a resource of the binary that holds the bytes, from a static initialiser.
struct ResourceEntry {
  ResourceEntry(LPCSTR type, LPCSTR name, std::span<const BYTE> bytes) {
    RegisterResource(ModuleOfAddress(bytes.data()), type, name, bytes);
  }
};

}  // namespace uao::win
