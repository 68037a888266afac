/*
 * Holds the drawing state of a device context and turns logical coordinates and colours into what
 * its target surface takes. Points, sizes and rectangles are mapped through ScaleRound from the
 * extents that the mapping setters store. Painting resolves the colour with PixelOf, then cuts the
 * rectangle or ink runs by the cached list from ClipRects. That list stands until ClipChanged is
 * called, so a change of clip or target must be followed by that call before the next painting.
 * Save and Restore copy the whole state.
 */
#include "platform/gdi/device_context.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/gdi/gdi.h"
#include "platform/gdi/row_ops.h"

namespace uao::gdi {
namespace {

LONG Saturate(int64_t v) {
  return static_cast<LONG>(std::clamp<int64_t>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// (v * num) / den rounded half away from zero, and a result beyond the 32-bit range held at its
// end; v is a difference of two 32-bit values, so the product may need more than 64 bits.
LONG ScaleRound(int64_t v, int64_t num, int64_t den) {
  // Most pages are drawn one unit to a pixel: no division for each point.
  if (den == 0 || num == den) return Saturate(v);
  // Below these limits the product stays under 2^61, so doubling it and adding the divisor still
  // fits in 64 bits and the wide division is avoided.
  if (std::llabs(v) < (int64_t{1} << 30) && std::llabs(num) < (int64_t{1} << 31)) {
    const int64_t n = v * num;
    const bool negative = (n < 0) != (den < 0);
    const int64_t a = n < 0 ? -n : n, b = den < 0 ? -den : den;
    // Adding half the divisor before dividing rounds halves up, and working on magnitudes makes
    // that away from zero: -1 * 1 / 2 gives (2 + 2) / 4 = 1, returned as -1.
    const int64_t q = (2 * a + b) / (2 * b);
    return Saturate(negative ? -q : q);
  }
  __extension__ using Wide = __int128;
  const Wide n = Wide{v} * num;
  const bool negative = (n < 0) != (den < 0);
  const Wide a = n < 0 ? -n : n, b = den < 0 ? -den : den;
  const Wide q = (2 * a + b) / (2 * b);
  const Wide limit = Wide{1} << 40;
  // The quotient can exceed 64 bits, so it is cut to 2^40 before the cast; that is still far
  // outside LONG, so Saturate ends at the same limit.
  return Saturate(static_cast<int64_t>(q > limit ? (negative ? -limit : limit) : (negative ? -q : q)));
}

LONG Sign(LONG v) { return v < 0 ? -1 : 1; }

}  // namespace

DeviceContext::DeviceContext(Kind kind, Surface* surface) : kind_(kind), target_(surface) {
  state_.pen = ObjectRef(StockObject(BLACK_PEN));
  state_.brush = ObjectRef(StockObject(WHITE_BRUSH));
  state_.font = ObjectRef(StockObject(SYSTEM_FONT));
  state_.palette = ObjectRef(StockObject(DEFAULT_PALETTE));
  // A memory DC ignores the surface argument and starts on the default bitmap, so it has a bitmap
  // selected from the beginning.
  if (kind == Kind::kMemory) {
    GdiObject* bitmap = DefaultBitmap();
    state_.bitmap = ObjectRef(bitmap);
    target_ = static_cast<BitmapObject*>(bitmap)->surface.get();
  }
}

DeviceContext::~DeviceContext() = default;

DeviceContext* DeviceContext::FromHandle(HDC hdc) {
  GdiObject* object = GdiObject::FromHandle(hdc);
  if (object == nullptr) return nullptr;
  // The type is checked before the downcast, so a handle to a pen or bitmap yields null instead of
  // a wrongly typed pointer.
  int type = object->ObjectType();
  return type == OBJ_DC || type == OBJ_MEMDC ? static_cast<DeviceContext*>(object) : nullptr;
}

int DeviceContext::Dpi() const { return dpi_ > 0 ? dpi_ : ScreenDpi(); }

int DeviceContext::Save() {
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

bool DeviceContext::Restore(int level) {
  int count = static_cast<int>(saved_.size());
  // With three saved states, level -1 gives index 2 (the newest) and level 1 gives index 0 (the
  // oldest).
  int index = level < 0 ? count + level : level - 1;
  if (level == 0 || index < 0 || index >= count) return false;
  state_ = saved_[index];
  // Drops the restored level together with the newer ones, so restoring level 1 of three leaves
  // none.
  saved_.resize(index);
  if (kind_ == Kind::kMemory) {
    auto* bitmap = state_.bitmap.As<BitmapObject>();
    // The target is a raw pointer outside DcState, so it must be brought back in line with the
    // restored bitmap, or drawing would go on into the one selected before.
    target_ = bitmap->surface.get();
    bitmap->owner = this;
  }
  ClipChanged();
  return true;
}

// Differences are taken in 64 bits, since two 32-bit coordinates can lie further apart than LONG
// holds; the sum with the origin is saturated for the same reason.
POINT DeviceContext::ToDevice(POINT p) const {
  const DcState& s = state_;
  return POINT{
      Saturate(int64_t{ScaleRound(int64_t{p.x} - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx)} + s.viewportOrg.x),
      Saturate(int64_t{ScaleRound(int64_t{p.y} - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy)} + s.viewportOrg.y)};
}

POINT DeviceContext::ToLogical(POINT p) const {
  const DcState& s = state_;
  return POINT{
      Saturate(int64_t{ScaleRound(int64_t{p.x} - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx)} + s.windowOrg.x),
      Saturate(int64_t{ScaleRound(int64_t{p.y} - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy)} + s.windowOrg.y)};
}

SIZE DeviceContext::SizeToDevice(SIZE v) const {
  const DcState& s = state_;
  return SIZE{ScaleRound(v.cx, std::llabs(s.viewportExt.cx), std::llabs(s.windowExt.cx)),
              ScaleRound(v.cy, std::llabs(s.viewportExt.cy), std::llabs(s.windowExt.cy))};
}

SIZE DeviceContext::SizeToLogical(SIZE v) const {
  const DcState& s = state_;
  return SIZE{ScaleRound(v.cx, std::llabs(s.windowExt.cx), std::llabs(s.viewportExt.cx)),
              ScaleRound(v.cy, std::llabs(s.windowExt.cy), std::llabs(s.viewportExt.cy))};
}

RECT DeviceContext::RectToDevice(const RECT& r) const {
  // A negative extent reverses an axis: at 254 units to -96 pixels, top 0 and bottom 254 map to 0
  // and -96, which the min and max put back in order.
  POINT a = ToDevice(POINT{r.left, r.top}), b = ToDevice(POINT{r.right, r.bottom});
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void DeviceContext::SetMapMode(int mode) {
  DcState& s = state_;
  int dpi = Dpi();
  LONG units = 0;
  switch (mode) {
    case MM_TEXT:
      s.windowExt = SIZE{1, 1};
      s.viewportExt = SIZE{1, 1};
      break;
    case MM_LOMETRIC:
    case MM_ISOTROPIC:
      // Units are counted per inch, because the viewport extent below is the DPI: at 96 dpi, 254
      // units cover 96 pixels.
      units = 254;
      break;
    case MM_HIMETRIC:
      units = 2540;
      break;
    case MM_LOENGLISH:
      units = 100;
      break;
    case MM_HIENGLISH:
      units = 1000;
      break;
    case MM_TWIPS:
      units = 1440;
      break;
    default:
      break;
  }
  // Switching to MM_ISOTROPIC from a fixed mode keeps those extents, as switching to
  // MM_ANISOTROPIC always does.
  bool keep = mode == MM_ANISOTROPIC || (mode == MM_ISOTROPIC && s.mapMode != MM_TEXT);
  if (units != 0 && !keep) {
    s.windowExt = SIZE{units, units};
    s.viewportExt = SIZE{dpi, -dpi};
  }
  s.mapMode = mode;
}

void DeviceContext::SetWindowExt(SIZE ext) {
  state_.windowExt = ext;
  // A new window extent changes the scales, so the viewport is fitted again. It starts from the
  // stored extent, which an earlier fit may already have shrunk.
  if (state_.mapMode == MM_ISOTROPIC) SetViewportExt(state_.viewportExt);
}

void DeviceContext::SetViewportExt(SIZE ext) {
  DcState& s = state_;
  s.viewportExt = ext;
  if (s.mapMode != MM_ISOTROPIC) return;
  int64_t vx = std::llabs(ext.cx), vy = std::llabs(ext.cy);
  int64_t wx = std::llabs(s.windowExt.cx), wy = std::llabs(s.windowExt.cy);
  // Both axes take the smaller of the two scales.
  if (vx * wy > vy * wx) {
    // Only the axis with the larger scale shrinks, and it keeps its sign. Window 100 x 100 with
    // viewport 200 x 100 gives cx = 100 * 100 / 100 = 100.
    s.viewportExt.cx = Sign(ext.cx) * ScaleRound(vy, wx, wy);
  } else if (vx * wy < vy * wx) {
    s.viewportExt.cy = Sign(ext.cy) * ScaleRound(vx, wy, wx);
  }
}

const std::vector<RECT>& DeviceContext::ClipRects() {
  if (clip_valid_) return clip_rects_;
  clip_rects_.clear();
  if (target_ != nullptr) {
    RECT bounds{0, 0, target_->Width(), target_->Height()};
    if (!state_.clip) {
      clip_rects_.push_back(bounds);
    } else {
      for (const RECT& r : state_.clip->Rects()) {
        RECT c{std::max(r.left, bounds.left), std::max(r.top, bounds.top), std::min(r.right, bounds.right),
               std::min(r.bottom, bounds.bottom)};
        // Rectangles that end up empty within the bounds are dropped, so painting loops get only
        // areas with pixels. Without a target the list stays empty.
        if (c.left < c.right && c.top < c.bottom) clip_rects_.push_back(c);
      }
    }
  }
  clip_valid_ = true;
  return clip_rects_;
}

uint32_t DeviceContext::PixelOf(COLORREF color) const {
  // A top byte of 1 marks a palette index in the low 16 bits: 0x01000003 takes entry 3. An index
  // past the end of the palette becomes black.
  if ((color >> 24) == 0x01) {
    const PaletteObject* palette = Palette();
    WORD index = static_cast<WORD>(color & 0xFFFF);
    if (palette && index < palette->entries.size()) {
      const PALETTEENTRY& e = palette->entries[index];
      color = RGB(e.peRed, e.peGreen, e.peBlue);
    } else {
      color = 0;
    }
  }
  return target_ ? target_->ColorToPixel(color & 0x00FFFFFF) : 0;
}

void DeviceContext::FillDeviceRect(const RECT& rect, COLORREF color) {
  if (target_ == nullptr) return;
  const RowPattern pattern(target_->Bpp(), PixelOf(color));
  for (const RECT& c : ClipRects()) {
    int x0 = std::max(rect.left, c.left), x1 = std::min(rect.right, c.right);
    int y0 = std::max(rect.top, c.top), y1 = std::min(rect.bottom, c.bottom);
    for (int y = y0; y < y1; ++y) FillPixels(*target_, y, x0, x1, pattern);
  }
}

void DeviceContext::PaintInk(int x, int y, const std::vector<InkRun>& ink, const RECT& limit, COLORREF color) {
  if (target_ == nullptr) return;
  const RowPattern pattern(target_->Bpp(), PixelOf(color));
  for (const RECT& c : ClipRects()) {
    const int left = std::max(limit.left, c.left), right = std::min(limit.right, c.right);
    const int top = std::max(limit.top, c.top), bottom = std::min(limit.bottom, c.bottom);
    // Skips the whole run list when the limit and this clip rectangle do not meet.
    if (left >= right || top >= bottom) continue;
    for (const InkRun& run : ink) {
      const int py = y + run.y;
      if (py < top || py >= bottom) continue;
      FillPixels(*target_, py, std::max(left, x + run.x0), std::min(right, x + run.x1), pattern);
    }
  }
}

}  // namespace uao::gdi
