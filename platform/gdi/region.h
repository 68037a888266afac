// Rectangle-list regions in device coordinates.
#pragma once

#include <vector>

#include "platform/gdi/gdi_object.h"
#include "platform/win/types.h"

namespace uao::gdi {

// A region is kept as y-x bands: rectangles sorted by top then left, none overlapping, so that
// combining, testing and clipping walk one canonical list.
class Region {
 public:
  Region() = default;
  explicit Region(const RECT& rect);

  const std::vector<RECT>& Rects() const { return rects_; }
  bool Empty() const { return rects_.empty(); }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const;
  RECT Bounds() const;
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& rect) const;
  void Offset(int dx, int dy);

  // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF; RGN_COPY takes a.
  static Region Combine(const Region& a, const Region& b, int mode);

 private:
  std::vector<RECT> rects_;
};

class RegionObject : public GdiObject {
 public:
  explicit RegionObject(const Region& region) : region(region) {}
  int ObjectType() const override { return OBJ_REGION; }
  int GetObjectData(int, void*) const override { return 0; }

  Region region;
};

}  // namespace uao::gdi
