// The class library's wrappers of graphics objects: CGdiObject, CPen, CBrush, CBitmap,
// CPalette and CRgn.
#pragma once

#include "platform/afx/object.h"
#include "platform/gdi/gdi.h"
#include "platform/win/gdi_constants.h"
#include "platform/win/types.h"

// Holds one handle, and owns it only while the handle map names this wrapper as the attached one.
// No flag in the object records this: a temporary wrapper looks the same but has no such entry, so
// its destructor leaves the handle to its owner.
class CGdiObject : public CObject {
  DECLARE_DYNCREATE(CGdiObject)

 public:
  CGdiObject() = default;
  ~CGdiObject() override;
  // The map keeps one attached wrapper per handle, so a copy could not share ownership.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  // Null when the wrapper is empty. Assigning it directly does not enter the wrapper in the map,
  // so the destructor will not delete that handle; use Attach to take ownership.
  HGDIOBJ m_hObject = nullptr;

  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  // The wrapper attached to the handle, else a temporary wrapper of class T kept until
  // DeleteTempMap; null for a null handle.
  // A temporary wrapper is of the class the handle's object type names (a pen's is a CPen), so
  // a later FromHandle of that class finds a wrapper of its own class.
  static CGdiObject* FromHandle(HGDIOBJ handle);
  // The cast of a known wrapper is unchecked: T must be that wrapper's class or one of its bases.
  template <class T>
  static T* FromHandleAs(HGDIOBJ handle) {
    if (handle == nullptr) return nullptr;
    if (CGdiObject* known = Lookup(handle)) return static_cast<T*>(known);
    T* temporary = new T();
    // Set directly rather than through Attach, so that the temporary does not become the owner. It
    // must come before AddTemporary, which reads the map key from it.
    temporary->m_hObject = handle;
    // Inserting into the map can run out of memory. No one else would hold the new wrapper then,
    // so it is deleted before the exception goes on.
    try {
      AddTemporary(temporary);
    } catch (...) {
      // The handle stays its owner's.
      temporary->m_hObject = nullptr;
      delete temporary;
      throw;
    }
    return temporary;
  }
  // Affects the calling thread only. Pointers FromHandle gave it for unattached handles dangle
  // afterwards, so do not keep them across this call.
  static void DeleteTempMap();

  // Takes ownership of the handle. A null handle gives FALSE and leaves the wrapper as it was,
  // which is how the create functions below report failure.
  BOOL Attach(HGDIOBJ handle);
  // Hands the handle and the duty to delete it to the caller; the wrapper is left empty. Null when
  // it was empty already.
  HGDIOBJ Detach();
  BOOL DeleteObject();
  int GetObject(int size, LPVOID out) const { return m_hObject ? ::GetObjectA(m_hObject, size, out) : 0; }
  UINT GetObjectType() const { return m_hObject ? ::GetObjectType(m_hObject) : 0; }
  // Stock handles are shared: attaching the same one to a second wrapper moves the map entry to
  // that wrapper.
  BOOL CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

 private:
  // These two forward to the map in the .cpp file, so that the FromHandleAs template can use it
  // without seeing its type.
  static CGdiObject* Lookup(HGDIOBJ handle);
  static void AddTemporary(CGdiObject* wrapper);
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)

 public:
  CPen() = default;
  // A constructor cannot return the result, so after a failure m_hObject is still null; test
  // GetSafeHandle.
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  CPen(int style, int width, const LOGBRUSH* brush, int style_count = 0, const DWORD* styles = nullptr) {
    CreatePen(style, width, brush, style_count, styles);
  }
  static CPen* FromHandle(HPEN handle) { return FromHandleAs<CPen>(handle); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
  BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
  // Makes an extended pen. The styles array holds style_count dash and gap lengths and is meant
  // for PS_USERSTYLE; other styles take 0 and null.
  BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int style_count = 0, const DWORD* styles = nullptr) {
    return Attach(::ExtCreatePen(static_cast<DWORD>(style), static_cast<DWORD>(width), brush,
                                 static_cast<DWORD>(style_count), styles));
  }
  BOOL CreatePenIndirect(const LOGPEN* pen) { return Attach(::CreatePenIndirect(pen)); }
  int GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }
};

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)

 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
  static CBrush* FromHandle(HBRUSH handle) { return FromHandleAs<CBrush>(handle); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
  BOOL CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
  BOOL CreateBrushIndirect(const LOGBRUSH* brush) { return Attach(::CreateBrushIndirect(brush)); }
  // Naming the class here also declares CBitmap, which is defined further down; the body needs the
  // full class and so is in the .cpp file.
  BOOL CreatePatternBrush(class CBitmap* bitmap);
  int GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)

 public:
  static CBitmap* FromHandle(HBITMAP handle) { return FromHandleAs<CBitmap>(handle); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bpp, bits));
  }
  BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
  // The bitmap resource of that name from the first module that has it (AfxFindResourceHandle).
  BOOL LoadBitmap(LPCSTR name);
  BOOL LoadBitmap(UINT id);
  int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
};

class CPalette : public CGdiObject {
  DECLARE_DYNAMIC(CPalette)

 public:
  static CPalette* FromHandle(HPALETTE handle) { return FromHandleAs<CPalette>(handle); }
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
  BOOL CreatePalette(const LOGPALETTE* palette) { return Attach(::CreatePalette(palette)); }
  UINT GetNearestPaletteIndex(COLORREF color) const {
    return ::GetNearestPaletteIndex(static_cast<HPALETTE>(m_hObject), color);
  }
  UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* out) const {
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, out);
  }
  // With no output array the call copies nothing and returns the number of entries in the palette.
  int GetEntryCount() const { return static_cast<int>(GetPaletteEntries(0, 0, nullptr)); }
};

class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)

 public:
  static CRgn* FromHandle(HRGN handle) { return FromHandleAs<CRgn>(handle); }
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }
  // The right and bottom edges are outside the region: (0, 0, 10, 10) contains the point (9, 9)
  // but not (10, 10).
  BOOL CreateRectRgn(int left, int top, int right, int bottom) {
    return Attach(::CreateRectRgn(left, top, right, bottom));
  }
  BOOL CreateRectRgnIndirect(const RECT* rect) { return Attach(::CreateRectRgnIndirect(rect)); }
  // The result is written into this wrapper's existing region, so create one first, for example
  // with CreateRectRgn. The first source must not be null; the second may be for RGN_COPY, which
  // reads only one.
  int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    return ::CombineRgn(*this, static_cast<HRGN>(a->GetSafeHandle()),
                        static_cast<HRGN>(b ? b->GetSafeHandle() : nullptr), mode);
  }
  int CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }
  // Changes the region behind the same handle, so the map entry stays valid and no Attach is
  // needed.
  void SetRectRgn(int left, int top, int right, int bottom) { ::SetRectRgn(*this, left, top, right, bottom); }
  void SetRectRgn(const RECT* rect) { ::SetRectRgn(*this, rect->left, rect->top, rect->right, rect->bottom); }
  int OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
  int OffsetRgn(POINT p) { return ::OffsetRgn(*this, p.x, p.y); }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
  BOOL PtInRegion(POINT p) const { return ::PtInRegion(*this, p.x, p.y); }
  BOOL RectInRegion(const RECT* rect) const { return ::RectInRegion(*this, rect); }
  int GetRgnBox(LPRECT rect) const { return ::GetRgnBox(*this, rect); }
};
