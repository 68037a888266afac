/*
 * Ties wrapper objects to graphics handles through two shared maps from handle to wrapper. Attach
 * enters a wrapper in the permanent map and Detach takes it out again. The create and load
 * functions end in Attach, so a failed creation, which yields a null handle, comes back as FALSE.
 * The permanent entry marks ownership: the destructor deletes the handle only while that entry
 * still points to its own wrapper.
 */
#include "platform/afx/gdi_object.h"

#include <unordered_map>

#include "platform/afx/dc.h"
#include "platform/afx/resource_handle.h"
#include "platform/gdi/bitmap_resource.h"

namespace {

// Wrappers attached to their handles, and the temporary wrappers FromHandle made.
struct WrapperMaps {
  std::unordered_map<HGDIOBJ, CGdiObject*> permanent;
  std::unordered_map<HGDIOBJ, CGdiObject*> temporary;
};

WrapperMaps& Maps() {
  // Allocated once and not destroyed, so wrappers with static lifetime can still reach the maps
  // from their destructors at exit.
  static auto* maps = new WrapperMaps();
  return *maps;
}

}  // namespace

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CGdiObject::~CGdiObject() {
  WrapperMaps& maps = Maps();
  auto it = maps.permanent.find(m_hObject);
  // When a second wrapper attaches the same handle, the entry points to that one, and the first
  // must leave the handle alone.
  if (it != maps.permanent.end() && it->second == this) {
    maps.permanent.erase(it);
    ::DeleteObject(m_hObject);
  }
}

CGdiObject* CGdiObject::Lookup(HGDIOBJ handle) {
  WrapperMaps& maps = Maps();
  auto it = maps.permanent.find(handle);
  if (it != maps.permanent.end()) return it->second;
  it = maps.temporary.find(handle);
  return it != maps.temporary.end() ? it->second : nullptr;
}

void CGdiObject::AddTemporary(CGdiObject* wrapper) { Maps().temporary[wrapper->m_hObject] = wrapper; }

void CGdiObject::DeleteTempMap() {
  auto temporary = std::move(Maps().temporary);
  // A moved-from map has unspecified contents, so it is emptied explicitly before new temporaries
  // go in.
  Maps().temporary.clear();
  // Temporary wrappers never own their handles.
  for (auto& [handle, wrapper] : temporary) {
    // With a null handle the destructor finds no permanent entry, since Attach refuses null, and
    // so deletes no graphics object.
    wrapper->m_hObject = nullptr;
    delete wrapper;
  }
}

BOOL CGdiObject::Attach(HGDIOBJ handle) {
  if (handle == nullptr) return FALSE;
  m_hObject = handle;
  Maps().permanent[handle] = this;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  if (handle) {
    auto it = Maps().permanent.find(handle);
    if (it != Maps().permanent.end() && it->second == this) Maps().permanent.erase(it);
  }
  m_hObject = nullptr;
  return handle;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  return ::DeleteObject(Detach());
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject))) : FALSE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return dc ? Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height)) : FALSE;
}

BOOL CBitmap::LoadBitmap(LPCSTR name) { return Attach(::LoadBitmapA(AfxFindResourceHandle(name, RT_BITMAP), name)); }

BOOL CBitmap::LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCEA(static_cast<WORD>(id))); }
