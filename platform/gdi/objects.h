// Pens, brushes, bitmaps and palettes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/surface.h"
#include "platform/win/gdi_constants.h"

namespace uao::gdi {

class DeviceContext;

class PenObject : public GdiObject {
 public:
  int ObjectType() const override { return extended ? OBJ_EXTPEN : OBJ_PEN; }
  int GetObjectData(int size, void* out) const override;

  DWORD Style() const { return style & PS_STYLE_MASK; }
  DWORD EndCap() const { return style & PS_ENDCAP_MASK; }
  DWORD Join() const { return style & PS_JOIN_MASK; }
  bool Geometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }

  DWORD style = PS_SOLID;
  int width = 0;  // logical units
  COLORREF color = 0;
  // Made by ExtCreatePen: reported as an EXTLOGPEN.
  bool extended = false;
  UINT brushStyle = BS_SOLID;
  ULONG_PTR hatch = 0;
  // The DC_PEN stock pen takes the DC's pen colour.
  bool dcColor = false;
};

class BrushObject : public GdiObject {
 public:
  int ObjectType() const override { return OBJ_BRUSH; }
  int GetObjectData(int size, void* out) const override;

  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  // BS_PATTERN: 8x8 pixels, row 0 at the top. A monochrome pattern keeps bits (0 or 1) that
  // take the DC's text (0) and background (1) colours; a colour pattern keeps COLORREFs.
  bool monoPattern = false;
  std::array<COLORREF, 64> pattern{};
  HBITMAP patternBitmap = nullptr;  // reported by GetObject, never dereferenced
  // The DC_BRUSH stock brush takes the DC's brush colour.
  bool dcColor = false;
};

class BitmapObject : public GdiObject {
 public:
  explicit BitmapObject(std::unique_ptr<Surface> surface, bool dibSection)
      : surface(std::move(surface)), dibSection(dibSection) {}
  int ObjectType() const override { return OBJ_BITMAP; }
  int GetObjectData(int size, void* out) const override;

  std::unique_ptr<Surface> surface;
  bool dibSection;
  // The memory DC the bitmap is selected into: a bitmap is in one DC at a time.
  DeviceContext* owner = nullptr;
};

class PaletteObject : public GdiObject {
 public:
  int ObjectType() const override { return OBJ_PAL; }
  int GetObjectData(int size, void* out) const override;
  // Least squared RGB distance, lowest index on ties; CLR_INVALID when empty.
  UINT Nearest(COLORREF color) const;

  std::vector<PALETTEENTRY> entries;
};

}  // namespace uao::gdi
