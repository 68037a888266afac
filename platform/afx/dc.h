// The class library's device context wrapper. Output goes to m_hDC; attributes and mapping
// conversions are read from m_hAttribDC, and mapping changes go to both. CClientDC and
// CPaintDC hold a window's DCs for their lifetime.
#pragma once

#include "platform/afx/font.h"
#include "platform/afx/gdi_object.h"
#include "platform/afx/geometry.h"
#include "platform/afx/object.h"
#include "platform/afx/string.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint.h"
#include "platform/win/gdi_constants.h"
#include "platform/win/types.h"

class CDC : public CObject {
  DECLARE_DYNCREATE(CDC)

 public:
  CDC() = default;
  ~CDC() override;
  // Copying is ruled out because the handle map names one object per handle, and that object alone
  // deletes the DC.
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  HDC m_hAttribDC = nullptr;
  // Filled in by FromHandle from the device and by CreateCompatibleDC from its source; Attach
  // leaves it unchanged.
  BOOL m_bPrinting = FALSE;

  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const { return m_hDC; }
  // The wrapper attached to the handle, else a temporary one kept until DeleteTempMap.
  static CDC* FromHandle(HDC hdc);
  // Pointers obtained from FromHandle for unattached handles dangle after this, so they must not
  // be stored. The DCs themselves are not affected.
  static void DeleteTempMap();

  BOOL Attach(HDC hdc);
  // Passes responsibility for the DC to the caller and clears both handles.
  HDC Detach();
  // This setter and the three after it change only the fields and not the handle map, so a DC
  // given to SetOutputDC without Attach is not deleted by the destructor.
  virtual void SetAttribDC(HDC hdc) { m_hAttribDC = hdc; }
  virtual void SetOutputDC(HDC hdc) { m_hDC = hdc; }
  virtual void ReleaseAttribDC() { m_hAttribDC = nullptr; }
  virtual void ReleaseOutputDC() { m_hDC = nullptr; }

  // A new memory DC starts with a one by one monochrome bitmap, so a bitmap of the wanted size has
  // to be selected before drawing.
  BOOL CreateCompatibleDC(CDC* dc);
  // Returns FALSE when no DC is held; afterwards the object is empty and can be attached again.
  BOOL DeleteDC();
  BOOL IsPrinting() const { return m_bPrinting; }
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC, index); }

  virtual int SaveDC();
  // Takes the level SaveDC returned, or a negative number counted back from the latest save, such
  // as -1 for that one.
  virtual BOOL RestoreDC(int saved);

  // Objects.
  CPen* SelectObject(CPen* pen) { return CPen::FromHandle(static_cast<HPEN>(Select(pen))); }
  // Keep the returned brush and select it again before deleting the new one, since GDI objects
  // should not be deleted while selected.
  CBrush* SelectObject(CBrush* brush) { return CBrush::FromHandle(static_cast<HBRUSH>(Select(brush))); }
  CBitmap* SelectObject(CBitmap* bitmap) { return CBitmap::FromHandle(static_cast<HBITMAP>(Select(bitmap))); }
  // A region has no previous object to return: the result is the kind of the clipping region. GDI
  // copies the region, so the caller still owns it.
  int SelectObject(CRgn* region) { return SelectClipRgn(region); }
  CGdiObject* SelectObject(CGdiObject* object) { return CGdiObject::FromHandle(Select(object)); }
  HGDIOBJ SelectObject(HGDIOBJ object);
  // Stock objects belong to the system and need no deletion by the caller.
  virtual CGdiObject* SelectStockObject(int index) {
    return CGdiObject::FromHandle(SelectObject(::GetStockObject(index)));
  }
  CPen* GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
  CBrush* GetCurrentBrush() const {
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
  }
  CBitmap* GetCurrentBitmap() const {
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
  }
  CPalette* SelectPalette(CPalette* palette, BOOL force_background);
  // Acts on the palette currently selected, so SelectPalette comes first.
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }

  // Attributes.
  int SetROP2(int mode);
  int GetROP2() const { return ::GetROP2(m_hAttribDC); }
  int SetBkMode(int mode);
  int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
  virtual COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
  virtual COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
  int SetStretchBltMode(int mode);
  // The previous origin of pattern brushes.
  CPoint SetBrushOrg(int x, int y);
  CPoint GetBrushOrg() const;
  int SetPolyFillMode(int mode);

  // Mapping.
  virtual int SetMapMode(int mode);
  int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
  virtual CPoint SetViewportOrg(int x, int y);
  // Forwards to the virtual overload, so a derived class that overrides that one also handles
  // calls with a POINT.
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  virtual CPoint OffsetViewportOrg(int dx, int dy);
  virtual CSize SetViewportExt(int x, int y);
  CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
  virtual CSize ScaleViewportExt(int xn, int xd, int yn, int yd);
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
  CPoint OffsetWindowOrg(int dx, int dy);
  virtual CSize SetWindowExt(int x, int y);
  CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
  virtual CSize ScaleWindowExt(int xn, int xd, int yn, int yd);
  CPoint GetViewportOrg() const;
  CSize GetViewportExt() const;
  CPoint GetWindowOrg() const;
  CSize GetWindowExt() const;

  // Converts in place, overwriting the caller's points.
  void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hAttribDC, points, count); }
  // A RECT is laid out as two points, left-top and right-bottom, hence the count of 2. A mapping
  // that flips an axis can leave top greater than bottom.
  void LPtoDP(LPRECT rect) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(rect), 2); }
  // Sizes scale by the absolute extents, rounded to the nearest integer; signs stay.
  void LPtoDP(LPSIZE size) const;
  void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hAttribDC, points, count); }
  void DPtoLP(LPRECT rect) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(rect), 2); }
  void DPtoLP(LPSIZE size) const;

  // Clipping.
  virtual int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
  // A null region removes the clipping region instead of clipping everything away.
  int SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr); }
  // Can only shrink the clipping area. To widen it again, restore a saved state or select a new
  // region.
  virtual int IntersectClipRect(int left, int top, int right, int bottom) {
    return ::IntersectClipRect(m_hDC, left, top, right, bottom);
  }
  int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
  virtual int ExcludeClipRect(int left, int top, int right, int bottom) {
    return ::ExcludeClipRect(m_hDC, left, top, right, bottom);
  }
  int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }

  // Drawing.
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  CPoint GetCurrentPosition() const;
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
  BOOL PolylineTo(const POINT* points, int count);
  BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
  BOOL PolyPolygon(const POINT* points, const INT* counts, int polygons) {
    return ::PolyPolygon(m_hDC, points, counts, polygons);
  }
  BOOL Rectangle(int left, int top, int right, int bottom) { return ::Rectangle(m_hDC, left, top, right, bottom); }
  BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
  void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, static_cast<HBRUSH>(*brush)); }
  void FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(*brush)); }
  void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
  // Fills with a colour through the background colour, which it leaves as it was.
  void FillSolidRect(LPCRECT rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
  }
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
  }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF GetPixel(POINT p) const { return ::GetPixel(m_hDC, p.x, p.y); }
  COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
  COLORREF SetPixel(POINT p, COLORREF color) { return ::SetPixel(m_hDC, p.x, p.y, color); }

  // Text. Output goes to m_hDC; measuring and the text attributes read m_hAttribDC, and the
  // alignment is set on both.
  CFont* SelectObject(CFont* font) { return CFont::FromHandle(static_cast<HFONT>(Select(font))); }
  CFont* GetCurrentFont() const;
  // A count of -1 means the text ends at its terminator. With DT_CALCRECT the rectangle is resized
  // to fit the text and nothing is drawn.
  int DrawText(LPCSTR text, int count, LPRECT rect, UINT format);
  int DrawText(const CString& text, LPRECT rect, UINT format);
  BOOL TextOut(int x, int y, LPCSTR text, int count);
  BOOL TextOut(int x, int y, const CString& text);
  // dx gives the distance from each character to the next, or is null for the font's own spacing.
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, INT* dx);
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, INT* dx);
  CSize GetTextExtent(LPCSTR text, int count) const;
  CSize GetTextExtent(const CString& text) const;
  // Measures on the output DC, which differs from GetTextExtent only when the two handles are
  // different.
  CSize GetOutputTextExtent(LPCSTR text, int count) const;
  CSize GetOutputTextExtent(const CString& text) const;
  BOOL GetTextMetrics(TEXTMETRICA* metrics) const;
  BOOL GetOutputTextMetrics(TEXTMETRICA* metrics) const;
  int GetTextFace(int count, LPSTR face) const;
  int GetTextFace(CString& face) const;
  UINT SetTextAlign(UINT flags);
  UINT GetTextAlign() const;
  // End of the text members.

 private:
  // The handle type picks the HGDIOBJ overload, so this does not call itself. A null object
  // becomes a null handle, which GDI refuses without changing the selection.
  HGDIOBJ Select(CGdiObject* object) { return SelectObject(object ? object->m_hObject : nullptr); }
};

class CWnd;

// A DC of the window's client area (GetDC) from construction to destruction, given back with
// ReleaseDC; a null window gives the screen's information DC. For a window that is gone the
// handle is null and the DC draws nothing.
class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)

 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd;
};

// The DC of a WM_PAINT: BeginPaint at construction, EndPaint at destruction; m_ps holds what
// BeginPaint filled in.
class CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)

 public:
  // Create it only while handling WM_PAINT: BeginPaint validates the update region, and without
  // that the message would keep coming.
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;

  // Leave the contents unchanged, since EndPaint is given this same structure. rcPaint in it is
  // the area that needs painting.
  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd;
};
