// Device context functions: creation, capabilities, saved states, mapping and attributes.
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"

using uao::gdi::DeviceContext;

namespace uao::gdi {
namespace {

// Implements the handle-based calls that create and delete device contexts and query or change
// their state. Calls on an HDC look it up with DeviceContext::FromHandle and return 0, FALSE or
// CLR_INVALID when nothing is found; otherwise they work on the DcState inside. Small helpers
// taking a pointer to a DcState member hold the shared logic for origins, int attributes and
// colours, so the public functions only name the field and its limits. The simulated screen is one
// process-wide record: the SetScreen functions change it and GetDeviceCaps reads it at each query.
struct Screen {
  int dpi = 96;
  int bpp = 32;
  int width = 1920;
  int height = 1080;
  bool palette = false;
};

// Built on first use, so it is ready even for a call made during static initialisation.
Screen& TheScreen() {
  static Screen screen;
  return screen;
}

}  // namespace

// Zero or a negative value selects the default of 96, so the stored resolution is always positive.
void SetScreenDpi(int dpi) { TheScreen().dpi = dpi > 0 ? dpi : 96; }
int ScreenDpi() { return TheScreen().dpi; }
void SetScreenBitsPerPixel(int bpp) { TheScreen().bpp = bpp; }
// DCs that exist already report the new size too, since GetDeviceCaps does not keep a copy per DC.
void SetScreenSize(int width, int height) {
  TheScreen().width = width;
  TheScreen().height = height;
}
void SetScreenPaletteDevice(bool on) { TheScreen().palette = on; }

// The caller owns the new DC and ends it with DeleteDC; the same holds for CreatePrinterDC.
HDC CreateSurfaceDC(Surface* surface) { return (new DeviceContext(DeviceContext::Kind::kSurface, surface))->Hdc(); }

HDC CreatePrinterDC(Surface* surface, int dpi) {
  auto* dc = new DeviceContext(DeviceContext::Kind::kPrinter, surface);
  dc->SetDpi(dpi);
  return dc->Hdc();
}

// One shared DC without a surface. The initialiser runs once, and the stock mark makes DeleteDC
// refuse it, so the handle stays valid for every later caller.
HDC ScreenDC() {
  static DeviceContext* screen = [] {
    auto* dc = new DeviceContext(DeviceContext::Kind::kInformation, nullptr);
    dc->MarkStock();
    return dc;
  }();
  return screen->Hdc();
}

}  // namespace uao::gdi

HDC CreateCompatibleDC(HDC hdc) {
  DeviceContext* base = hdc ? DeviceContext::FromHandle(hdc) : nullptr;
  // A null handle means compatible with the screen, but a handle that is not a DC fails instead of
  // being treated as null.
  if (hdc && base == nullptr) return nullptr;
  auto* dc = new DeviceContext(DeviceContext::Kind::kMemory, nullptr);
  // A memory DC made for a printer takes over its resolution, so layout measured on it matches the
  // page.
  if (base && base->Printing()) dc->SetDpi(base->Dpi());
  return dc->Hdc();
}

HDC CreateDCA(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
  // Only the display can be opened by name; it is an information context over no pixels.
  if (driver == nullptr) return nullptr;
  std::string name(driver);
  // The name matches in any case, so "display" works. The cast to unsigned char is needed because
  // toupper is undefined for negative values.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name != "DISPLAY") return nullptr;
  return (new DeviceContext(DeviceContext::Kind::kInformation, nullptr))->Hdc();
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  // Stock DCs are shared, so they are left alive and the caller gets FALSE.
  if (dc == nullptr || dc->IsStock()) return FALSE;
  delete dc;
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
  uao::gdi::GdiObject* o = uao::gdi::GdiObject::FromHandle(object);
  return o ? static_cast<DWORD>(o->ObjectType()) : 0;
}

int GetDeviceCaps(HDC hdc, int index) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return 0;
  const uao::gdi::Screen& screen = uao::gdi::TheScreen();
  uao::gdi::Surface* target = dc->Target();
  // Only these two kinds report the size and depth of their own surface; memory and information
  // DCs, and any without a surface, describe the screen.
  bool own_surface = dc->GetKind() == DeviceContext::Kind::kSurface || dc->GetKind() == DeviceContext::Kind::kPrinter;
  int width = own_surface && target ? target->Width() : screen.width;
  int height = own_surface && target ? target->Height() : screen.height;
  // A memory DC reports the device it is compatible with, not its selected bitmap.
  int bpp = own_surface && target ? target->Bpp() : screen.bpp;
  // This one flag drives RC_PALETTE, SIZEPALETTE and NUMRESERVED, so the three answers agree. A
  // printer never reports a palette.
  bool palette = screen.palette && dc->GetKind() != DeviceContext::Kind::kPrinter;
  switch (index) {
    case TECHNOLOGY:
      return dc->Printing() ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZSIZE:
      // Millimetres from pixels, with the 25.4 mm inch scaled by ten to stay in integers: 1920 *
      // 254 / (96 * 10) = 508. The division rounds down.
      return width * 254 / (dc->Dpi() * 10);
    case VERTSIZE:
      return height * 254 / (dc->Dpi() * 10);
    case HORZRES:
    case PHYSICALWIDTH:
      return width;
    case VERTRES:
    case PHYSICALHEIGHT:
      return height;
    case BITSPIXEL:
      return bpp;
    case PLANES:
      return 1;
    case NUMCOLORS:
      // 8 bits give 256 colours and 4 give 16; deeper devices answer -1, as there is no colour
      // table to count.
      return bpp <= 8 ? 1 << bpp : -1;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
             (palette ? RC_PALETTE : 0);
    case LOGPIXELSX:
    case LOGPIXELSY:
      return dc->Dpi();
    case SIZEPALETTE:
      return palette ? 256 : 0;
    case NUMRESERVED:
      return palette ? 20 : 0;
    case COLORRES:
      return 24;
    default:
      return 0;
  }
}

// Returns the level to hand to RestoreDC later, or 0 for a bad handle.
int SaveDC(HDC hdc) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  return dc ? dc->Save() : 0;
}

BOOL RestoreDC(HDC hdc, int level) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  return dc && dc->Restore(level) ? TRUE : FALSE;
}

int SetMapMode(HDC hdc, int mode) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  // Valid modes start at 1, so 0 can only mean failure, and the old mode stays in force.
  if (dc == nullptr || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = dc->State().mapMode;
  dc->SetMapMode(mode);
  return old;
}

int GetMapMode(HDC hdc) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  return dc ? dc->State().mapMode : 0;
}

namespace {

// Fills an optional output; a null pointer means the caller does not want the value.
template <class T>
void Give(T* out, const T& value) {
  if (out) *out = value;
}

// Only these two modes let the caller choose the extents; the others fix the scale themselves.
bool ScalableMode(const DeviceContext* dc) {
  return dc->State().mapMode == MM_ISOTROPIC || dc->State().mapMode == MM_ANISOTROPIC;
}

// Serves the four origin functions: member picks the window or viewport origin, and offset picks
// between adding to it and replacing it.
BOOL SetPoint(HDC hdc, POINT uao::gdi::DcState::*member, POINT value, bool offset, LPPOINT old) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return FALSE;
  POINT& p = dc->State().*member;
  // p refers to the live state, so the old value must be handed out before the next line
  // overwrites it.
  Give(old, p);
  // With offset, origin (10, 20) moved by (5, -5) becomes (15, 15).
  p = offset ? POINT{p.x + value.x, p.y + value.y} : value;
  return TRUE;
}

}  // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return SetPoint(hdc, &uao::gdi::DcState::windowOrg, POINT{x, y}, false, old);
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return SetPoint(hdc, &uao::gdi::DcState::viewportOrg, POINT{x, y}, false, old);
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  return SetPoint(hdc, &uao::gdi::DcState::windowOrg, POINT{dx, dy}, true, old);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  return SetPoint(hdc, &uao::gdi::DcState::viewportOrg, POINT{dx, dy}, true, old);
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return FALSE;
  // Handed out before the checks, so old is filled even when the call changes nothing or fails on
  // a zero extent.
  Give(old, dc->State().windowExt);
  // Fixed modes ignore new extents.
  if (!ScalableMode(dc)) return TRUE;
  // Extents form the scale between logical and device units, and a zero would leave it without an
  // inverse.
  if (x == 0 || y == 0) return FALSE;
  dc->SetWindowExt(SIZE{x, y});
  return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return FALSE;
  Give(old, dc->State().viewportExt);
  if (!ScalableMode(dc)) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  dc->SetViewportExt(SIZE{x, y});
  return TRUE;
}

// Multiplies each extent by a fraction: 100 with xn 3 and xd 2 becomes 150. Zero denominators are
// refused before anything is written.
BOOL ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr || xd == 0 || yd == 0) return FALSE;
  SIZE e = dc->State().viewportExt;
  Give(old, e);
  // In a fixed mode the call succeeds without effect, as SetViewportExtEx does.
  if (!ScalableMode(dc)) return TRUE;
  // The product is taken in 64 bits, since 100000 * 30000 already overflows an int. An extent that
  // rounds down to 0, such as 1 * 1 / 2, makes the inner call fail and keeps the old one. That
  // call gets null because old is already filled.
  return SetViewportExtEx(hdc, static_cast<int>(int64_t{e.cx} * xn / xd), static_cast<int>(int64_t{e.cy} * yn / yd),
                          nullptr);
}

// Works as ScaleViewportExtEx does, but with the opposite effect on screen: a doubled window
// extent halves the size at which things are drawn.
BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr || xd == 0 || yd == 0) return FALSE;
  SIZE e = dc->State().windowExt;
  Give(old, e);
  if (!ScalableMode(dc)) return TRUE;
  return SetWindowExtEx(hdc, static_cast<int>(int64_t{e.cx} * xn / xd), static_cast<int>(int64_t{e.cy} * yn / yd),
                        nullptr);
}

// A null out still returns TRUE, so this and the three getters below can also serve to test a
// handle.
BOOL GetWindowOrgEx(HDC hdc, LPPOINT out) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return FALSE;
  Give(out, dc->State().windowOrg);
  return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT out) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return FALSE;
  Give(out, dc->State().viewportOrg);
  return TRUE;
}
BOOL GetWindowExtEx(HDC hdc, LPSIZE out) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return FALSE;
  Give(out, dc->State().windowExt);
  return TRUE;
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE out) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return FALSE;
  Give(out, dc->State().viewportExt);
  return TRUE;
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  // A null array is accepted only when there is nothing to convert.
  if (dc == nullptr || (points == nullptr && count > 0)) return FALSE;
  // Converts in place, so the caller's logical points are lost; DPtoLP goes the other way, subject
  // to rounding.
  for (int i = 0; i < count; ++i) points[i] = dc->ToDevice(points[i]);
  return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr || (points == nullptr && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = dc->ToLogical(points[i]);
  return TRUE;
}

namespace {

// Sets one int attribute of the DC, returning the old value, or 0 when the handle or value is bad.
int SetAttribute(HDC hdc, int uao::gdi::DcState::*member, int value, int low, int high) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  // A value out of range leaves the state alone. The ranges passed by the callers start at 1, so 0
  // cannot be confused with a valid old value.
  if (dc == nullptr || value < low || value > high) return 0;
  int old = dc->State().*member;
  dc->State().*member = value;
  return old;
}

int GetAttribute(HDC hdc, int uao::gdi::DcState::*member) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  return dc ? dc->State().*member : 0;
}

COLORREF SetColor(HDC hdc, COLORREF uao::gdi::DcState::*member, COLORREF value) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  // Failure is CLR_INVALID and not 0, because 0 is the colour black.
  if (dc == nullptr) return CLR_INVALID;
  COLORREF old = dc->State().*member;
  dc->State().*member = value;
  return old;
}

COLORREF GetColor(HDC hdc, COLORREF uao::gdi::DcState::*member) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  return dc ? dc->State().*member : CLR_INVALID;
}

}  // namespace

// The limits are the first and last of the consecutive R2 codes, so the range check admits exactly
// the defined operations.
int SetROP2(HDC hdc, int rop2) { return SetAttribute(hdc, &uao::gdi::DcState::rop2, rop2, R2_BLACK, R2_WHITE); }
int GetROP2(HDC hdc) { return GetAttribute(hdc, &uao::gdi::DcState::rop2); }
int SetBkMode(HDC hdc, int mode) { return SetAttribute(hdc, &uao::gdi::DcState::bkMode, mode, TRANSPARENT, OPAQUE); }
int GetBkMode(HDC hdc) { return GetAttribute(hdc, &uao::gdi::DcState::bkMode); }
int SetStretchBltMode(HDC hdc, int mode) {
  return SetAttribute(hdc, &uao::gdi::DcState::stretchMode, mode, BLACKONWHITE, HALFTONE);
}
int GetStretchBltMode(HDC hdc) { return GetAttribute(hdc, &uao::gdi::DcState::stretchMode); }

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return FALSE;
  if (old != nullptr) *old = dc->State().brushOrg;
  // The origin is kept modulo 8, the side of a pattern brush: 10 becomes 2, and -1 becomes 7, so
  // negative origins also land in 0 to 7.
  dc->State().brushOrg = POINT{x & 7, y & 7};
  return TRUE;
}

BOOL GetBrushOrgEx(HDC hdc, LPPOINT out) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  // Unlike the origin and extent getters above, a null out is a failure here.
  if (dc == nullptr || out == nullptr) return FALSE;
  *out = dc->State().brushOrg;
  return TRUE;
}
int SetPolyFillMode(HDC hdc, int mode) {
  return SetAttribute(hdc, &uao::gdi::DcState::polyFillMode, mode, ALTERNATE, WINDING);
}
int GetPolyFillMode(HDC hdc) { return GetAttribute(hdc, &uao::gdi::DcState::polyFillMode); }
COLORREF SetBkColor(HDC hdc, COLORREF color) { return SetColor(hdc, &uao::gdi::DcState::bkColor, color); }
COLORREF GetBkColor(HDC hdc) { return GetColor(hdc, &uao::gdi::DcState::bkColor); }
COLORREF SetTextColor(HDC hdc, COLORREF color) { return SetColor(hdc, &uao::gdi::DcState::textColor, color); }
COLORREF GetTextColor(HDC hdc) { return GetColor(hdc, &uao::gdi::DcState::textColor); }
COLORREF SetDCBrushColor(HDC hdc, COLORREF color) { return SetColor(hdc, &uao::gdi::DcState::dcBrushColor, color); }
COLORREF SetDCPenColor(HDC hdc, COLORREF color) { return SetColor(hdc, &uao::gdi::DcState::dcPenColor, color); }

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return FALSE;
  Give(old, dc->State().currentPos);
  dc->State().currentPos = POINT{x, y};
  // A move begins a new run of lines, so stylePos starts again from 0 and nothing carries over
  // from the previous run.
  dc->State().stylePos = 0;
  return TRUE;
}

// Reports the position last stored in the state in logical units, just as MoveToEx was given it,
// with no mapping applied.
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return FALSE;
  Give(out, dc->State().currentPos);
  return TRUE;
}
