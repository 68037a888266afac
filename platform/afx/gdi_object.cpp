/*
 * Ties graphics handles to wrapper objects and settles which wrapper deletes a handle. Attach
 * enters the wrapper in a process-wide map, and the destructor deletes the graphics object only
 * when it can take its own entry out again. FromHandle returns a wrapper already known, or makes a
 * per-thread temporary that owns nothing.
 */
#include "platform/afx/gdi_object.h"

#include "platform/afx/dc.h"
#include "platform/afx/font.h"
#include "platform/afx/handle_map.h"
#include "platform/afx/resource_handle.h"
#include "platform/gdi/bitmap_resource.h"

namespace {

// Temporary wrappers never own their handles.
void ForgetObject(CGdiObject* wrapper) {
  // With the handle cleared, the destructor stops at its null test and leaves the graphics object
  // alone.
  wrapper->m_hObject = nullptr;
  delete wrapper;
}

// Wrappers attached to their handles, and the temporary wrappers FromHandle made.
using WrapperMap = uao::afx::HandleMap<HGDIOBJ, CGdiObject, ForgetObject>;

// The map is never destroyed, so wrappers with static storage can still detach at program exit.
WrapperMap& Maps() {
  static auto* maps = new WrapperMap();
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
  // If A and then B attach the same handle, the entry names B: destroying A deletes nothing,
  // destroying B deletes the object.
  if (m_hObject != nullptr && Maps().Detach(m_hObject, this)) ::DeleteObject(m_hObject);
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
  // Null and already known handles give 0 and reach the default case, where FromHandleAs returns
  // null or the known wrapper.
  switch (handle != nullptr && Lookup(handle) == nullptr ? ::GetObjectType(handle) : 0) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
      return FromHandleAs<CPen>(handle);
    case OBJ_BRUSH:
      return FromHandleAs<CBrush>(handle);
    case OBJ_FONT:
      return FromHandleAs<CFont>(handle);
    case OBJ_BITMAP:
      return FromHandleAs<CBitmap>(handle);
    case OBJ_PAL:
      return FromHandleAs<CPalette>(handle);
    case OBJ_REGION:
      return FromHandleAs<CRgn>(handle);
    default:
      return FromHandleAs<CGdiObject>(handle);
  }
}

CGdiObject* CGdiObject::Lookup(HGDIOBJ handle) { return Maps().Find(handle); }

void CGdiObject::AddTemporary(CGdiObject* wrapper) { Maps().AddTemporary(wrapper->m_hObject, wrapper); }

void CGdiObject::DeleteTempMap() { Maps().DeleteTemporaries(); }

BOOL CGdiObject::Attach(HGDIOBJ handle) {
  if (handle == nullptr) return FALSE;
  m_hObject = handle;
  Maps().Attach(handle, this);
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  if (handle) Maps().Detach(handle, this);
  m_hObject = nullptr;
  return handle;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  // Detach runs first, so the entry is gone before the handle value can be reused. Unlike the
  // destructor, this deletes the object even through a temporary wrapper.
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
