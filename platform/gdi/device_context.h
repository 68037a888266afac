// Device contexts: the drawing state over a target surface.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/ink_run.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/win/gdi_constants.h"
#include "platform/win/types.h"

namespace uao::gdi {

// Everything SaveDC keeps and RestoreDC brings back.
struct DcState {
  int mapMode = MM_TEXT;
  POINT windowOrg{0, 0};
  SIZE windowExt{1, 1};
  POINT viewportOrg{0, 0};
  SIZE viewportExt{1, 1};

  ObjectRef pen;
  ObjectRef brush;
  ObjectRef font;
  ObjectRef bitmap;
  ObjectRef palette;

  COLORREF textColor = 0x00000000;
  COLORREF bkColor = 0x00FFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  // Where pattern and hatch brushes start, in device pixels, reduced modulo their 8 x 8 size.
  POINT brushOrg{0, 0};
  int polyFillMode = ALTERNATE;
  UINT textAlign = 0;
  int textCharExtra = 0;
  COLORREF dcBrushColor = 0x00FFFFFF;
  COLORREF dcPenColor = 0x00000000;
  POINT currentPos{0, 0};
  // Dash position of the styled cosmetic pen, carried from one connected line to the next.
  int stylePos = 0;

  // In device coordinates; empty optional means no clipping beyond the surface.
  std::optional<Region> clip;
};

class DeviceContext : public GdiObject {
 public:
  enum class Kind { kMemory, kSurface, kInformation, kPrinter };

  DeviceContext(Kind kind, Surface* surface);
  ~DeviceContext() override;

  int ObjectType() const override { return kind_ == Kind::kMemory ? OBJ_MEMDC : OBJ_DC; }
  int GetObjectData(int, void*) const override { return 0; }

  static DeviceContext* FromHandle(HDC hdc);
  HDC Hdc() { return static_cast<HDC>(Handle()); }

  Kind GetKind() const { return kind_; }
  bool Printing() const { return kind_ == Kind::kPrinter; }
  // The pixels drawn on: the selected bitmap of a memory DC, the given surface otherwise; null
  // for an information-only DC.
  Surface* Target() const { return target_; }
  void SetTarget(Surface* surface) { target_ = surface; }
  // Screen DPI unless set for this DC (printer DCs).
  int Dpi() const;
  void SetDpi(int dpi) { dpi_ = dpi; }

  DcState& State() { return state_; }
  const DcState& State() const { return state_; }

  // SaveDC: the new level (1 for the first save). RestoreDC: a positive level or a negative
  // count back from the newest; false when there is no such level.
  int Save();
  bool Restore(int level);

  // Logical to device and back, each coordinate scaled as (v - org) * ext' / ext + org', the
  // scaled part rounded half away from zero.
  POINT ToDevice(POINT p) const;
  POINT ToLogical(POINT p) const;
  // Sizes and lengths: scaled by |viewport ext| / |window ext| and rounded the same way.
  SIZE SizeToDevice(SIZE s) const;
  SIZE SizeToLogical(SIZE s) const;
  // A logical rectangle as a normalised device rectangle (right and bottom exclusive).
  RECT RectToDevice(const RECT& r) const;

  // Mapping mode: fixed modes set their extents from the DPI (y grows upwards); MM_ISOTROPIC
  // shrinks the viewport extent so both axes keep the same scale.
  void SetMapMode(int mode);
  void SetWindowExt(SIZE ext);
  void SetViewportExt(SIZE ext);

  // The device rectangles drawing may touch: the clip region within the target's bounds.
  const std::vector<RECT>& ClipRects();
  // Marks the cached clip rectangles stale after a change of clip or target.
  void ClipChanged() { clip_valid_ = false; }

  // Pen and brush in effect, with the DC_PEN/DC_BRUSH colours resolved.
  const PenObject* Pen() const { return state_.pen.As<PenObject>(); }
  const BrushObject* Brush() const { return state_.brush.As<BrushObject>(); }
  PaletteObject* Palette() const { return state_.palette.As<PaletteObject>(); }

  // For text drawing: fills a device rectangle with a colour (R2_COPYPEN), and sets the pixels
  // of ink runs to a colour, the runs' origin at device (x, y), within the device rectangle
  // `limit`. Both are clipped.
  void FillDeviceRect(const RECT& rect, COLORREF color);
  void PaintInk(int x, int y, const std::vector<InkRun>& ink, const RECT& limit, COLORREF color);

  // The pixel value of a colour on the target (PALETTEINDEX resolved through the palette).
  uint32_t PixelOf(COLORREF color) const;

 private:
  Kind kind_;
  Surface* target_;
  int dpi_ = 0;
  DcState state_;
  std::vector<DcState> saved_;
  std::vector<RECT> clip_rects_;
  bool clip_valid_ = false;
};

}  // namespace uao::gdi
