/*
 * Implements the pens, brushes, bitmaps and palettes behind GDI handles: making them, describing
 * them, selecting them into a device context and moving pixels between bitmaps and DIBs. A new
 * object's address goes out as its handle, and later calls turn the handle back into an object
 * through the live-object table, failing when an object they need is not there. Selection stores a
 * counted ObjectRef in the context's state, which is what holds off deletion. Stock objects other
 * than the default bitmap are shared from one map. The DIB calls wrap the caller's memory as a
 * Surface, so one row copier serves both directions.
 */
#include "platform/gdi/objects.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "platform/gdi/device_context.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/font_object.h"
#include "platform/gdi/gdi.h"

namespace uao::gdi {
namespace {

// Copies a whole record or nothing: with a 24-byte record, size 20 gives 0 and leaves out
// untouched, while size 100 copies 24 bytes and returns 24. When out is null, size is not looked
// at.
int Copy(const void* data, int bytes, int size, void* out) {
  if (out == nullptr) return bytes;
  if (size < bytes) return 0;
  std::memcpy(out, data, bytes);
  return bytes;
}

// The platform's twenty static system colours.
constexpr BYTE kSystemColors[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},     {128, 0, 128},   {0, 128, 128},
    {192, 192, 192}, {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
    {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

// Allocated once and never freed, so the map can still be used while the process shuts down. It
// holds plain pointers and takes no use count on them.
std::map<int, GdiObject*>& Stock() {
  static auto* stock = new std::map<int, GdiObject*>();
  return *stock;
}

// Makes the object without storing it, which is left to StockObject. Null means the id is not one
// made here, and that is StockObject's sign to turn to the fonts.
GdiObject* MakeStock(int id) {
  auto brush = [](COLORREF color, UINT style = BS_SOLID) {
    auto* b = new BrushObject();
    b->color = color;
    b->style = style;
    return b;
  };
  auto pen = [](COLORREF color, DWORD style = PS_SOLID) {
    auto* p = new PenObject();
    p->color = color;
    p->style = style;
    return p;
  };
  GdiObject* object = nullptr;
  switch (id) {
    case WHITE_BRUSH:
      object = brush(RGB(255, 255, 255));
      break;
    case LTGRAY_BRUSH:
      object = brush(RGB(192, 192, 192));
      break;
    case GRAY_BRUSH:
      object = brush(RGB(128, 128, 128));
      break;
    case DKGRAY_BRUSH:
      object = brush(RGB(64, 64, 64));
      break;
    case BLACK_BRUSH:
      object = brush(0);
      break;
    case NULL_BRUSH:
      object = brush(0, BS_NULL);
      break;
    case WHITE_PEN:
      object = pen(RGB(255, 255, 255));
      break;
    case BLACK_PEN:
      object = pen(0);
      break;
    case NULL_PEN:
      object = pen(0, PS_NULL);
      break;
    case DEFAULT_PALETTE: {
      auto* p = new PaletteObject();
      for (const auto& c : kSystemColors) p->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
      object = p;
      break;
    }
    case DC_BRUSH: {
      auto* b = brush(RGB(255, 255, 255));
      b->dcColor = true;
      object = b;
      break;
    }
    case DC_PEN: {
      auto* p = pen(0);
      p->dcColor = true;
      object = p;
      break;
    }
    default:
      return nullptr;
  }
  // Marked before the handle can reach a caller, so DeleteObject on it reports success and
  // destroys nothing.
  object->MarkStock();
  return object;
}

}  // namespace

// The map is searched first, so an object registered before the first request for its id is used
// in place of the built-in one. Objects are made at most once per id and then shared.
GdiObject* StockObject(int id) {
  auto& stock = Stock();
  auto it = stock.find(id);
  if (it != stock.end()) return it->second;
  GdiObject* object = MakeStock(id);
  if (object) {
    stock[id] = object;
    return object;
  }
  // A static link can drop the stock fonts' initialiser when a program uses no text call, so
  // the fonts are made on the first request that misses them.
  RegisterStockFonts();
  // Searched again because the registration may have added the id. An id that is still missing
  // gives null and is not remembered, so each further request for it calls RegisterStockFonts
  // again.
  it = stock.find(id);
  return it != stock.end() ? it->second : nullptr;
}

// Keeps the object for the rest of the process: once it is marked as stock, neither DeleteObject
// nor the last Release destroys it. A second call with the same id changes what later requests
// get, while the earlier object stays alive for contexts that still have it selected.
void RegisterStockObject(int id, GdiObject* object) {
  object->MarkStock();
  Stock()[id] = object;
}

// Also handed out by CreateBitmap and CreateCompatibleBitmap for a zero width or height. As a
// stock object it may be selected into several contexts at once, which SelectObject refuses for
// other bitmaps.
GdiObject* DefaultBitmap() {
  static BitmapObject* bitmap = [] {
    RGBQUAD mono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    // Without memory for it the first DC fails as any allocation would, and a later one makes
    // it again.
    std::unique_ptr<Surface> surface = Surface::Create(1, -1, 1, mono, 2);
    if (!surface) throw std::bad_alloc();
    auto* b = new BitmapObject(std::move(surface), false);
    b->surface->SetMonochrome(true);
    b->MarkStock();
    return b;
  }();
  return bitmap;
}

int PenObject::GetObjectData(int size, void* out) const {
  // Pens from ExtCreatePen have a brush style and a hatch, for which LOGPEN has no fields, so they
  // answer with the larger record.
  if (extended) {
    EXTLOGPEN e{};
    e.elpPenStyle = style;
    e.elpWidth = static_cast<DWORD>(width);
    e.elpBrushStyle = brushStyle;
    e.elpColor = color;
    e.elpHatch = hatch;
    // The record without its open-ended style array.
    return Copy(&e, static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry)), size, out);
  }
  LOGPEN p{style, POINT{width, 0}, color};
  return Copy(&p, sizeof(p), size, out);
}

int BrushObject::GetObjectData(int size, void* out) const {
  // lbHatch stays 0 unless the style gives it a meaning: the hatch number for BS_HATCHED, the
  // source bitmap's handle for BS_PATTERN.
  LOGBRUSH b{style, color, 0};
  if (style == BS_HATCHED) b.lbHatch = static_cast<ULONG_PTR>(hatch);
  if (style == BS_PATTERN) b.lbHatch = reinterpret_cast<ULONG_PTR>(patternBitmap);
  return Copy(&b, sizeof(b), size, out);
}

int BitmapObject::GetObjectData(int size, void* out) const {
  const Surface& s = *surface;
  BITMAP bm{};
  bm.bmWidth = s.Width();
  bm.bmHeight = s.Height();
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(s.Bpp());
  // Device bitmaps report rows padded to 2 bytes; DIB sections their real stride.
  bm.bmWidthBytes = dibSection ? s.StrideBytes() : ((s.Width() * s.Bpp() + 15) / 16) * 2;
  bm.bmBits = dibSection ? const_cast<uint8_t*>(s.Bits()) : nullptr;
  // A DIB section gives the larger DIBSECTION only when the buffer can hold it; a smaller buffer
  // falls through to the plain BITMAP below. The size query reports the size of BITMAP, so a
  // caller who allocates just that much gets the short record.
  if (dibSection && (out == nullptr || size >= static_cast<int>(sizeof(DIBSECTION)))) {
    DIBSECTION ds{};
    ds.dsBm = bm;
    ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
    ds.dsBmih.biWidth = s.Width();
    // The sign carries the row order: a top-down section of 100 rows reports -100.
    ds.dsBmih.biHeight = s.TopDown() ? -s.Height() : s.Height();
    ds.dsBmih.biPlanes = 1;
    ds.dsBmih.biBitCount = static_cast<WORD>(s.Bpp());
    ds.dsBmih.biSizeImage = static_cast<DWORD>(s.ByteSize());
    ds.dsBmih.biClrUsed = s.Indexed() ? static_cast<DWORD>(s.Colors().size()) : 0;
    if (out == nullptr) return sizeof(BITMAP);
    return Copy(&ds, sizeof(ds), size, out);
  }
  return Copy(&bm, sizeof(bm), size, out);
}

// Gives only the number of entries, as a WORD; the colours themselves are read with
// GetPaletteEntries.
int PaletteObject::GetObjectData(int size, void* out) const {
  WORD count = static_cast<WORD>(entries.size());
  return Copy(&count, sizeof(count), size, out);
}

// Picks the entry with the smallest squared distance over red, green and blue. With entries
// (0,0,0) and (128,0,0), the colour (100,0,0) is 10000 from the first and 784 from the second, so
// the result is 1. The strict comparison gives a tie to the lower index.
UINT PaletteObject::Nearest(COLORREF color) const {
  if (entries.empty()) return CLR_INVALID;
  int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  UINT best = 0;
  // Above the largest possible distance, 3 * 255 * 255 = 195075, so the first entry is always
  // accepted.
  int best_distance = 1 << 30;
  for (size_t i = 0; i < entries.size(); ++i) {
    int dr = entries[i].peRed - r, dg = entries[i].peGreen - g, db = entries[i].peBlue - b;
    int d = dr * dr + dg * dg + db * db;
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<UINT>(i);
    }
  }
  return best;
}

// A biClrUsed of 0 means a full table, and larger counts are capped at full size. For 8 bits with
// biClrUsed 0 that is 256 entries: 1024 bytes as RGBQUAD, 512 as palette indices.
size_t DibColorTableBytes(const BITMAPINFOHEADER& h, UINT usage) {
  if (h.biBitCount > 8) return 0;
  size_t count = h.biClrUsed ? std::min<size_t>(h.biClrUsed, size_t{1} << h.biBitCount) : size_t{1} << h.biBitCount;
  return count * (usage == DIB_PAL_COLORS ? sizeof(WORD) : sizeof(RGBQUAD));
}

// The surface works directly on the caller's bits, which is how GetDIBits delivers its output, so
// the bits must outlive it. Where the caller was given const bits, the result must only be read,
// as in SetDIBits. A null info gives null, so callers need test only the result.
std::unique_ptr<Surface> WrapDib(const BITMAPINFO* info, const void* bits, UINT usage, const DeviceContext* dc) {
  if (info == nullptr) return nullptr;
  auto surface = Surface::Wrap(&info->bmiHeader, const_cast<void*>(bits));
  // With DIB_PAL_COLORS the table holds WORD indices into the context's palette instead of
  // colours, so the surface's colours are replaced by the looked-up ones. An index past the end of
  // the palette, or a missing context or palette, gives black.
  if (surface && usage == DIB_PAL_COLORS && surface->Indexed()) {
    const auto* indices =
        reinterpret_cast<const WORD*>(reinterpret_cast<const uint8_t*>(info) + info->bmiHeader.biSize);
    size_t count = DibColorTableBytes(info->bmiHeader, usage) / sizeof(WORD);
    const PaletteObject* palette = dc ? dc->Palette() : nullptr;
    for (size_t i = 0; i < count; ++i) {
      RGBQUAD q{0, 0, 0, 0};
      if (palette && indices[i] < palette->entries.size()) {
        const PALETTEENTRY& e = palette->entries[indices[i]];
        // RGBQUAD starts with blue and PALETTEENTRY with red, hence the reversed order.
        q = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
      }
      surface->Colors()[i] = q;
    }
  }
  return surface;
}

}  // namespace uao::gdi

using uao::gdi::BitmapObject;
using uao::gdi::BrushObject;
using uao::gdi::DeviceContext;
using uao::gdi::GdiObject;
using uao::gdi::ObjectRef;
using uao::gdi::PaletteObject;
using uao::gdi::PenObject;
using uao::gdi::Surface;

// A negative width is taken as 0. As with the brushes and palettes made below, the new object has
// no uses yet, so DeleteObject destroys it at once unless it has been selected.
HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < 0 || static_cast<DWORD>(style) > PS_INSIDEFRAME) return nullptr;
  auto* pen = new PenObject();
  pen->style = static_cast<DWORD>(style);
  pen->width = width < 0 ? 0 : width;
  pen->color = color;
  return static_cast<HPEN>(pen->Handle());
}

// Only the x part of lopnWidth is used.
HPEN CreatePenIndirect(const LOGPEN* pen) {
  return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD style_count, const DWORD* styles) {
  DWORD kind = style & PS_STYLE_MASK;
  bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
  // Custom dash arrays are not supported.
  if (brush == nullptr || kind == PS_USERSTYLE || style_count != 0 || styles != nullptr) return nullptr;
  // A pen that is not geometric must be exactly 1 wide and cannot be PS_INSIDEFRAME.
  if (!geometric && (width != 1 || kind == PS_INSIDEFRAME)) return nullptr;
  // The width limit also keeps the cast to int below in range: a caller's -1 arrives as 4294967295
  // and is refused here.
  if (kind > PS_ALTERNATE || width > 0x10000) return nullptr;
  auto* pen = new PenObject();
  // The whole style word is kept, with its type, cap and join bits, so readers must mask it with
  // PS_STYLE_MASK to get the line style. CreatePen stores a bare line style.
  pen->style = style;
  pen->width = static_cast<int>(width);
  pen->color = brush->lbColor;
  pen->brushStyle = brush->lbStyle;
  pen->hatch = brush->lbHatch;
  pen->extended = true;
  return static_cast<HPEN>(pen->Handle());
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto* brush = new BrushObject();
  brush->color = color;
  return static_cast<HBRUSH>(brush->Handle());
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto* brush = new BrushObject();
  brush->style = BS_HATCHED;
  brush->hatch = hatch;
  brush->color = color;
  return static_cast<HBRUSH>(brush->Handle());
}

// Copies an 8x8 tile out of the bitmap at once, so later drawing into the bitmap does not change
// the brush. A smaller bitmap repeats, so a width of 3 gives columns 0 1 2 0 1 2 0 1; of a larger
// one only the top-left 8x8 pixels are used.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto* source = GdiObject::FromHandleAs<BitmapObject>(bitmap, OBJ_BITMAP);
  if (source == nullptr) return nullptr;
  const Surface& s = *source->surface;
  auto* brush = new BrushObject();
  brush->style = BS_PATTERN;
  // Stored without a use count, so the bitmap may be deleted while the brush lives. The copied
  // tile does not depend on it.
  brush->patternBitmap = bitmap;
  brush->monoPattern = s.Monochrome();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // A monochrome source keeps its raw pixel values and other sources are stored as colours, so
      // monoPattern decides how the tile must be read.
      uint32_t p = s.GetPixel(x % s.Width(), y % s.Height());
      brush->pattern[y * 8 + x] = brush->monoPattern ? p : s.PixelToColor(p);
    }
  return static_cast<HBRUSH>(brush->Handle());
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (lb == nullptr) return nullptr;
  switch (lb->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(lb->lbColor);
    case BS_NULL: {
      auto* brush = new BrushObject();
      brush->style = BS_NULL;
      return static_cast<HBRUSH>(brush->Handle());
    }
    case BS_HATCHED:
      return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    // The handle is looked up anew, so a LOGBRUSH read back from a pattern brush works only while
    // its source bitmap is alive.
    case BS_PATTERN:
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default:
      return nullptr;
  }
}

HGDIOBJ GetStockObject(int id) {
  GdiObject* object = uao::gdi::StockObject(id);
  return object ? object->Handle() : nullptr;
}

int SelectClipRgn(HDC hdc, HRGN region);

// Puts the object into the slot for its type and returns the handle that was there. Regions
// differ: they set the clip, and the integer result of SelectClipRgn comes back in the shape of a
// handle. Palettes have no case here and give null; they go through SelectPalette.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  GdiObject* object = GdiObject::FromHandle(handle);
  if (dc == nullptr || object == nullptr) return nullptr;
  uao::gdi::DcState& st = dc->State();
  // The old handle is read first, because the assignment may end the last use of an object whose
  // deletion is pending and so destroy it. The new object is counted before the old one is let go,
  // so selecting the object already in the slot cannot destroy it.
  auto swap = [&](ObjectRef& slot) {
    HGDIOBJ old = slot.Handle();
    slot = ObjectRef(object);
    return old;
  };
  switch (object->ObjectType()) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
      return swap(st.pen);
    case OBJ_BRUSH:
      return swap(st.brush);
    case OBJ_FONT:
      return swap(st.font);
    case OBJ_REGION:
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(handle))));
    case OBJ_BITMAP: {
      auto* bitmap = static_cast<BitmapObject*>(object);
      if (dc->GetKind() != DeviceContext::Kind::kMemory) return nullptr;
      // An ordinary bitmap can be selected into one context at a time. A use count above 0 is not
      // enough to refuse, since states saved by this same context count too, so the owner is
      // compared. The owner is not cleared when the bitmap is deselected, so it means something
      // only while there are uses.
      if (!bitmap->IsStock() && bitmap->Uses() > 0 && bitmap->owner != dc) return nullptr;
      bitmap->owner = dc;
      HGDIOBJ old = swap(st.bitmap);
      // The target is a plain pointer, and the swap may just have destroyed the old bitmap along
      // with its surface, so it must be replaced before anything draws.
      dc->SetTarget(bitmap->surface.get());
      dc->ClipChanged();
      return old;
    }
    default:
      return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ handle) {
  GdiObject* object = GdiObject::FromHandle(handle);
  if (object == nullptr) return FALSE;
  int type = object->ObjectType();
  // Device contexts share the handle table with the other objects but are not deleted through this
  // call.
  if (type == OBJ_DC || type == OBJ_MEMDC) return FALSE;
  return object->RequestDelete() ? TRUE : FALSE;
}

int GetObjectA(HGDIOBJ handle, int size, LPVOID out) {
  GdiObject* object = GdiObject::FromHandle(handle);
  if (object == nullptr || size < 0) return 0;
  return object->GetObjectData(size, out);
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return nullptr;
  const uao::gdi::DcState& st = dc->State();
  switch (type) {
    // Both pen types read the same slot, so asking for either one returns the selected pen
    // whatever its kind.
    case OBJ_PEN:
    case OBJ_EXTPEN:
      return st.pen.Handle();
    case OBJ_BRUSH:
      return st.brush.Handle();
    case OBJ_FONT:
      return st.font.Handle();
    case OBJ_PAL:
      return st.palette.Handle();
    case OBJ_BITMAP:
      return st.bitmap.Handle();
    default:
      return nullptr;
  }
}

HPALETTE CreatePalette(const LOGPALETTE* lp) {
  if (lp == nullptr || lp->palVersion != 0x300 || lp->palNumEntries == 0) return nullptr;
  auto* palette = new PaletteObject();
  // palPalEntry is declared with one element, but the record runs on for palNumEntries of them,
  // which the caller must have supplied.
  palette->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return static_cast<HPALETTE>(palette->Handle());
}

// The unnamed flag has no effect. As in SelectObject, the old handle is taken before the slot
// changes, since the change may destroy the old palette.
HPALETTE SelectPalette(HDC hdc, HPALETTE handle, BOOL) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  auto* palette = GdiObject::FromHandleAs<PaletteObject>(handle, OBJ_PAL);
  if (dc == nullptr || palette == nullptr) return nullptr;
  HGDIOBJ old = dc->State().palette.Handle();
  dc->State().palette = ObjectRef(palette);
  return static_cast<HPALETTE>(old);
}

UINT RealizePalette(HDC hdc) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return GDI_ERROR;
  // Only a palette device maps entries into a system palette.
  if (!(GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE)) return 0;
  const PaletteObject* palette = dc->Palette();
  return palette ? static_cast<UINT>(palette->entries.size()) : 0;
}

UINT GetNearestPaletteIndex(HPALETTE handle, COLORREF color) {
  auto* palette = GdiObject::FromHandleAs<PaletteObject>(handle, OBJ_PAL);
  return palette ? palette->Nearest(color) : CLR_INVALID;
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* out) {
  auto* palette = GdiObject::FromHandleAs<PaletteObject>(handle, OBJ_PAL);
  if (palette == nullptr) return 0;
  UINT size = static_cast<UINT>(palette->entries.size());
  if (out == nullptr) return size;
  // Tested before the subtraction, which would wrap round as unsigned. In a palette of 20, start
  // 18 with count 5 copies 2 entries.
  if (start >= size) return 0;
  UINT n = std::min(count, size - start);
  std::copy_n(palette->entries.begin() + start, n, out);
  return n;
}

// Converts to the target's pixel format and back, which gives the colour the target can really
// hold. Without a target only the top byte is cleared.
COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return CLR_INVALID;
  Surface* s = dc->Target();
  return s ? s->PixelToColor(dc->PixelOf(color)) : (color & 0x00FFFFFF);
}

namespace {

// Takes ownership of the surface. A null surface becomes a null handle, so callers can pass on the
// result of Surface::Create untested.
HBITMAP NewBitmap(std::unique_ptr<Surface> surface, bool dibSection) {
  if (!surface) return nullptr;
  return static_cast<HBITMAP>((new BitmapObject(std::move(surface), dibSection))->Handle());
}

// The negative height asks for top-down rows. The monochrome mark is separate from the depth: a
// 1-bit DIB section has its own colours and is not given the mark by CreateDIBSection.
std::unique_ptr<Surface> MonoSurface(int width, int height) {
  RGBQUAD mono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  auto s = Surface::Create(width, -height, 1, mono, 2);
  if (s) s->SetMonochrome(true);
  return s;
}

}  // namespace

// A depth other than 1, 4, 8, 24 or 32 leaves the surface null and fails. A zero width or height
// succeeds with the shared default bitmap, which DeleteObject leaves alone.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits) {
  if (planes != 1 || width < 0 || height < 0) return nullptr;
  if (width == 0 || height == 0) return static_cast<HBITMAP>(uao::gdi::DefaultBitmap()->Handle());
  std::unique_ptr<Surface> s;
  if (bpp == 1) {
    s = MonoSurface(width, height);
  } else if (bpp == 4 || bpp == 8) {
    RGBQUAD table[20];
    // The system colours are stored red first and RGBQUAD has blue first, so {166, 202, 240}
    // becomes {240, 202, 166, 0}. A 4-bit bitmap takes only the first 16 of them.
    for (int i = 0; i < 20; ++i)
      table[i] =
          RGBQUAD{uao::gdi::kSystemColors[i][2], uao::gdi::kSystemColors[i][1], uao::gdi::kSystemColors[i][0], 0};
    s = Surface::Create(width, -height, static_cast<int>(bpp), table, bpp == 4 ? 16 : 20);
  } else if (bpp == 24 || bpp == 32) {
    s = Surface::Create(width, -height, static_cast<int>(bpp));
  }
  if (!s) return nullptr;
  if (bits) {
    // Device bitmap rows are padded to 2 bytes and stored top-down.
    size_t row_bytes = ((static_cast<size_t>(width) * bpp + 15) / 16) * 2;
    // Source and surface rows may be padded differently, so rows are copied one at a time, up to
    // the shorter length. A 24-bit row of 3 pixels has 72 bits, and (72 + 15) / 16 * 2 = 10, so
    // the source advances 10 bytes per row.
    size_t copy = std::min<size_t>(row_bytes, s->StrideBytes());
    for (int y = 0; y < height; ++y) std::memcpy(s->Row(y), static_cast<const uint8_t*>(bits) + row_bytes * y, copy);
  }
  return NewBitmap(std::move(s), false);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr || width < 0 || height < 0) return nullptr;
  if (width == 0 || height == 0) return static_cast<HBITMAP>(uao::gdi::DefaultBitmap()->Handle());
  Surface* target = dc->Target();
  // A memory DC gives bitmaps of its selected bitmap's format, which starts out monochrome.
  if (target && target->Monochrome()) return NewBitmap(MonoSurface(width, height), false);
  if (target == nullptr) return NewBitmap(Surface::Create(width, -height, 32), false);
  auto s = Surface::Create(width, -height, target->Bpp(), target->Colors().data(),
                           static_cast<int>(target->Colors().size()));
  return NewBitmap(std::move(s), false);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  if (info == nullptr || section != nullptr) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB || h.biPlanes != 1) return nullptr;
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  int colors = h.biBitCount <= 8 ? static_cast<int>(uao::gdi::DibColorTableBytes(h, usage) /
                                                    (usage == DIB_PAL_COLORS ? sizeof(WORD) : sizeof(RGBQUAD)))
                                 : 0;
  auto s = Surface::Create(h.biWidth, h.biHeight, h.biBitCount);
  if (!s) return nullptr;
  // Read the colour table through a header-only wrap, then keep it.
  if (colors > 0) {
    // Stands in for the pixels, so nothing but the colours may be read through this wrap.
    // DIB_PAL_COLORS indices are resolved here against the palette the context has now.
    uint8_t dummy[4] = {};
    auto table = uao::gdi::WrapDib(info, dummy, usage, dc);
    if (table) s->Colors() = table->Colors();
  }
  // The pointer stays good when the surface moves into the bitmap object, since only its ownership
  // moves, and it ends with the bitmap. On the failures above, *bits is left as it was.
  if (bits) *bits = s->Bits();
  return NewBitmap(std::move(s), true);
}

namespace {

// Copies rows between a bitmap and a DIB, converting through colours when formats differ.
int TransferRows(Surface& from, Surface& to, int from_first, int to_first, int rows) {
  // Pixel values can be copied unchanged only if they mean the same colours, so the tables must
  // match as well as the depth: two 8-bit surfaces with different tables are converted pixel by
  // pixel. Callers must already have limited the rows to what both surfaces have.
  bool same = from.Bpp() == to.Bpp() && from.Colors().size() == to.Colors().size() &&
              std::equal(from.Colors().begin(), from.Colors().end(), to.Colors().begin(),
                         [](const RGBQUAD& a, const RGBQUAD& b) { return std::memcmp(&a, &b, sizeof a) == 0; });
  int width = std::min(from.Width(), to.Width());
  // Rows of the same format and width are the same bytes.
  if (same && from.Width() == to.Width()) {
    const auto bytes = static_cast<size_t>(Surface::Stride(width, from.Bpp()));
    for (int i = 0; i < rows; ++i) std::memcpy(to.Row(to_first + i), from.Row(from_first + i), bytes);
    return rows;
  }
  std::vector<uint32_t> row(width);
  for (int i = 0; i < rows; ++i) {
    from.ReadSpan(from_first + i, 0, width, row.data());
    if (!same)
      for (uint32_t& p : row) p = to.ColorToPixel(from.PixelToColor(p));
    to.WriteSpan(to_first + i, 0, width, row.data());
  }
  return rows;
}

}  // namespace

// Works in three ways. A biBitCount of 0 asks for the header to be filled in, and null bits ask
// for the image size and any colour table; both return the bitmap's height. Otherwise rows are
// copied and their number is returned.
int GetDIBits(HDC hdc, HBITMAP handle, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  auto* bitmap = GdiObject::FromHandleAs<BitmapObject>(handle, OBJ_BITMAP);
  if (dc == nullptr || bitmap == nullptr || info == nullptr || usage != DIB_RGB_COLORS) return 0;
  Surface& s = *bitmap->surface;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (h.biBitCount == 0) {
    h.biWidth = s.Width();
    h.biHeight = s.Height();
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(s.Bpp());
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(Surface::Stride(s.Width(), s.Bpp()) * s.Height());
    h.biClrUsed = 0;
    return s.Height();
  }
  if (h.biCompression != BI_RGB || h.biWidth != s.Width()) return 0;
  auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(info) + h.biSize);
  // An indexed DIB is given only at the bitmap's own depth: asking a 32-bit bitmap for 8 bits
  // returns 0.
  if (h.biBitCount <= 8) {
    size_t n = size_t{1} << h.biBitCount;
    if (h.biBitCount == s.Bpp()) {
      std::copy_n(s.Colors().begin(), n, table);
    } else {
      return 0;
    }
  }
  if (bits == nullptr) {
    h.biSizeImage = static_cast<DWORD>(Surface::Stride(s.Width(), h.biBitCount) * std::abs(h.biHeight));
    return s.Height();
  }
  auto dib = uao::gdi::WrapDib(info, bits, usage, dc);
  if (!dib) return 0;
  int height = s.Height();
  if (start >= static_cast<UINT>(height)) return 0;
  int rows = static_cast<int>(std::min<UINT>(lines, height - start));
  rows = std::min(rows, dib->Height());
  // Scan line numbers count from the bottom of the bitmap.
  int from_top = height - static_cast<int>(start) - rows;
  int to_top = dib->Height() - rows;
  return TransferRows(s, *dib, from_top, dib->TopDown() ? 0 : to_top, rows);
}

// The reverse of GetDIBits, but the context matters only for DIB_PAL_COLORS and may otherwise be
// null. A null info is caught by WrapDib.
int SetDIBits(HDC hdc, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  auto* bitmap = GdiObject::FromHandleAs<BitmapObject>(handle, OBJ_BITMAP);
  if (bitmap == nullptr || bits == nullptr) return 0;
  auto dib = uao::gdi::WrapDib(info, bits, usage, dc);
  if (!dib) return 0;
  Surface& s = *bitmap->surface;
  int height = s.Height();
  if (start >= static_cast<UINT>(height)) return 0;
  int rows = static_cast<int>(std::min<UINT>(lines, height - start));
  rows = std::min(rows, dib->Height());
  int to_top = height - static_cast<int>(start) - rows;
  int from_top = dib->Height() - rows;
  return TransferRows(*dib, s, dib->TopDown() ? 0 : from_top, to_top, rows);
}
