// The graphics functions with their platform names and meanings.
#pragma once

#include "platform/gdi/surface.h"
#include "platform/win/gdi_constants.h"
#include "platform/win/types.h"

// Device contexts.
HDC CreateCompatibleDC(HDC hdc);
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init);
// DCs end here and not in DeleteObject, which refuses their handles.
BOOL DeleteDC(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int level);
DWORD GetObjectType(HGDIOBJ object);

// Mapping.
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT out);
BOOL GetWindowExtEx(HDC hdc, LPSIZE out);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT out);
BOOL GetViewportExtEx(HDC hdc, LPSIZE out);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL ScaleViewportExtEx(HDC hdc, int xnum, int xdenom, int ynum, int ydenom, LPSIZE old);
BOOL ScaleWindowExtEx(HDC hdc, int xnum, int xdenom, int ynum, int ydenom, LPSIZE old);
BOOL LPtoDP(HDC hdc, LPPOINT points, int count);
BOOL DPtoLP(HDC hdc, LPPOINT points, int count);

// Attributes.
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
// HALFTONE averages the colours of the source block of each destination pixel when shrinking
// (and samples as COLORONCOLOR when stretching). As documented, a program that sets HALFTONE
// sets the brush origin after it (SetBrushOrgEx); HALFTONE itself leaves the origin alone.
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
// The origin of pattern and hatch brushes in device pixels, reduced modulo the brush size (8).
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetBrushOrgEx(HDC hdc, LPPOINT out);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
COLORREF SetDCPenColor(HDC hdc, COLORREF color);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out);

// Objects.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
// Takes no custom dashes: style_count must be 0 and styles null. A pen without PS_GEOMETRIC must
// have width 1 and cannot be PS_INSIDEFRAME.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD style_count, const DWORD* styles);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// Copies the pixels it needs, so drawing on the bitmap afterwards, or deleting it, does not change
// the brush.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HGDIOBJ GetStockObject(int id);
// Returns the object it replaces, so that the caller can select it back, or null when it refuses.
// For a region the result is the code from SelectClipRgn, not a handle. Bitmaps go only into
// memory DCs, and palettes need SelectPalette.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// TRUE for a selected object means that deletion is pending; the handle keeps working until the
// last selection ends. A stock object also gives TRUE and stays.
BOOL DeleteObject(HGDIOBJ object);
// A font fills a short buffer with the first bytes of its LOGFONTA, while pens, brushes, bitmaps
// and palettes return 0 for one. A palette reports just its entry count.
int GetObjectA(HGDIOBJ object, int size, LPVOID out);
// The handle is not counted as another use, so it goes stale if the object is deselected and
// deleted.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);

// Palettes.
HPALETTE CreatePalette(const LOGPALETTE* palette);
// The force_background flag has no effect.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL force_background);
// Returns the size of the selected palette on a palette device, 0 on other devices and GDI_ERROR
// for a bad DC.
UINT RealizePalette(HDC hdc);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
// With out null, returns the size of the whole palette and ignores start and count.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* out);
COLORREF GetNearestColor(HDC hdc, COLORREF color);

// Bitmaps.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits);
// The format comes from what the DC draws on now, so a new memory DC, still holding the default
// bitmap, gives a monochrome result. Pass a DC with a colour target to get colour.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// The memory returned through bits belongs to the bitmap and ends with it. The section must be
// null, and the offset is ignored.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// Also answers two queries: biBitCount 0 fills in the header, and null bits fills in biSizeImage
// and any colour table. Both return the bitmap's height.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
// The DC matters only for DIB_PAL_COLORS, whose indices are looked up in its palette.
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);

// Regions and clipping.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
int GetRgnBox(HRGN region, LPRECT out);
int SelectClipRgn(HDC hdc, HRGN region);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, LPRECT out);

// Drawing.
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
BOOL BitBlt(HDC hdc, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC hdc, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start, UINT lines, const void* bits,
                      const BITMAPINFO* info, UINT usage);
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);

namespace uao::gdi {

// A DC drawing on a window's (or any caller's) surface; the surface stays the caller's.
HDC CreateSurfaceDC(Surface* surface);
// A DC like CreateSurfaceDC whose TECHNOLOGY is DT_RASPRINTER, for printing paths.
HDC CreatePrinterDC(Surface* surface, int dpi = 300);
// The process's information-only screen DC (never deleted; DeleteDC on it is refused).
HDC ScreenDC();

// Screen properties reported by GetDeviceCaps on screen and memory DCs.
void SetScreenDpi(int dpi);
// The default GUI font reads this once, when the stock fonts are made, so a later SetScreenDpi
// does not resize it.
int ScreenDpi();
void SetScreenBitsPerPixel(int bpp);
void SetScreenSize(int width, int height);
// Makes RASTERCAPS report RC_PALETTE (and SIZEPALETTE 256), so palette paths can be tested.
void SetScreenPaletteDevice(bool on);

}  // namespace uao::gdi
