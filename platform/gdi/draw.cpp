// Pen and brush drawing: lines, polygons, rectangles and rectangle fills.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/polygon_fill.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/stroke.h"

using uao::gdi::BrushPattern;
using uao::gdi::DeviceContext;
using uao::gdi::SpanPainter;

namespace {

std::vector<POINT> ToDevice(DeviceContext& dc, const POINT* points, size_t count) {
  std::vector<POINT> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = dc.ToDevice(points[i]);
  return out;
}

// Takes points already in device coordinates. A null brush leaves the interior untouched, and the
// caller still draws the outline.
void FillDevicePolygons(DeviceContext& dc, const std::vector<std::vector<POINT>>& polygons) {
  BrushPattern brush = uao::gdi::ResolveBrush(dc, dc.Brush());
  if (brush.null) return;
  SpanPainter painter(dc, brush, dc.State().rop2);
  uao::gdi::FillPolygons(painter, polygons, dc.State().polyFillMode);
}

// Sides in 64 bits, so that bands computed from a rectangle at the ends of the coordinate
// range cannot overflow; only the rows that reach the clip box are visited.
void FillDeviceRect(DeviceContext& dc, const BrushPattern& brush, int rop2, int64_t left, int64_t top, int64_t right,
                    int64_t bottom) {
  SpanPainter painter(dc, brush, rop2);
  const RECT& box = painter.Bounds();
  // The sides are clamped to the clip box while still 64-bit, and narrowed only then. A rectangle
  // above or below the box gives y0 >= y1 and paints nothing.
  const int x0 = static_cast<int>(std::max<int64_t>(left, box.left)),
            x1 = static_cast<int>(std::min<int64_t>(right, box.right));
  const int y0 = static_cast<int>(std::max<int64_t>(top, box.top)),
            y1 = static_cast<int>(std::min<int64_t>(bottom, box.bottom));
  for (int y = y0; y < y1; ++y) painter.Span(y, x0, x1);
}

BrushPattern SolidPen(DeviceContext& dc) {
  const uao::gdi::PenObject* pen = dc.Pen();
  BrushPattern p;
  p.null = false;
  p.solid = true;
  // A pen flagged dcColor takes its colour from the DC at the time of drawing, so a later change
  // of dcPenColor affects it without selecting the pen again.
  p.pixel = dc.PixelOf(pen->dcColor ? dc.State().dcPenColor : pen->color);
  return p;
}

}  // namespace

BOOL LineTo(HDC hdc, int x, int y) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return FALSE;
  POINT from = dc->State().currentPos, to{x, y};
  const POINT device[2] = {dc->ToDevice(from), dc->ToDevice(to)};
  uao::gdi::StrokePolyline(*dc, device, 2, false);
  // The position is kept in logical units, so a mapping change before the next line moves its
  // starting point on the device. The dash position is not reset here, which lets connected LineTo
  // calls continue one pattern.
  dc->State().currentPos = to;
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr || points == nullptr || count < 2) return FALSE;
  // A polyline starts its dashes afresh and puts the old dash position back, so it does not
  // disturb a sequence of LineTo calls around it. The current position is neither used nor moved.
  int saved = dc->State().stylePos;
  dc->State().stylePos = 0;
  const std::vector<POINT> device = ToDevice(*dc, points, count);
  uao::gdi::StrokePolyline(*dc, device.data(), device.size(), false);
  dc->State().stylePos = saved;
  return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr || points == nullptr) return FALSE;
  if (count == 0) return TRUE;
  // The current position becomes the first vertex, so even a single point draws a segment. Unlike
  // Polyline, the dash position carries on from the previous line.
  std::vector<POINT> all{dc->State().currentPos};
  all.insert(all.end(), points, points + count);
  const std::vector<POINT> device = ToDevice(*dc, all.data(), all.size());
  uao::gdi::StrokePolyline(*dc, device.data(), device.size(), false);
  dc->State().currentPos = points[count - 1];
  return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr || points == nullptr || counts == nullptr || polygons <= 0) return FALSE;
  std::vector<std::vector<POINT>> device;
  size_t at = 0;
  for (int i = 0; i < polygons; ++i) {
    // Counts are checked while the points are being mapped, before any painting, so one bad count
    // fails the call with nothing drawn.
    if (counts[i] < 2) return FALSE;
    device.push_back(ToDevice(*dc, points + at, counts[i]));
    // The polygons lie back to back in the points array: counts of 3 and 4 put the second one at
    // offset 3.
    at += counts[i];
  }
  // All polygons are filled in one call, so the fill mode sees them together and overlaps between
  // them count. The outlines come afterwards and lie over the fill.
  FillDevicePolygons(*dc, device);
  int saved = dc->State().stylePos;
  for (const auto& polygon : device) {
    // Each outline begins its dashes at zero; the DC's own position returns after the last one.
    dc->State().stylePos = 0;
    uao::gdi::StrokePolyline(*dc, polygon.data(), polygon.size(), true);
  }
  dc->State().stylePos = saved;
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  // Goes through PolyPolygon as a list of one, which also rejects a count below 2.
  INT counts[1] = {count};
  return PolyPolygon(hdc, points, counts, 1);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return FALSE;
  RECT r = dc->RectToDevice(RECT{left, top, right, bottom});
  const int64_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
  // A rectangle that shrinks to nothing on the device counts as drawn.
  if (rt - l < 1 || b - t < 1) return TRUE;
  const uao::gdi::PenObject* pen = dc->Pen();
  int rop2 = dc->State().rop2;
  BrushPattern brush = uao::gdi::ResolveBrush(*dc, dc->Brush());
  if (pen->Style() == PS_NULL) {
    if (!brush.null) FillDeviceRect(*dc, brush, rop2, l, t, rt, b);
    return TRUE;
  }
  // Widths 0 and 1 mean one pixel whatever the mapping; larger ones scale with the x extents and
  // never fall below one pixel.
  int width = pen->width > 1 ? std::max(1, static_cast<int>(std::abs(dc->SizeToDevice(SIZE{pen->width, 0}).cx))) : 1;
  bool inside_frame = pen->Style() == PS_INSIDEFRAME;
  bool solid = pen->Style() == PS_SOLID || inside_frame || width > 1;
  if (width == 1 || inside_frame) {
    // The outline lies inside the box: bands of the pen's width, each pixel painted once.
    const int64_t w = std::min<int64_t>({width, (rt - l + 1) / 2, (b - t + 1) / 2});
    // The fill covers only what the bands leave over. As w is at most half the side, rounded up, a
    // pen too thick for the box leaves il >= ir or it >= ib and no fill.
    const int64_t il = l + w, it = t + w, ir = rt - w, ib = b - w;
    if (!brush.null && il < ir && it < ib) FillDeviceRect(*dc, brush, rop2, il, it, ir, ib);
    if (solid) {
      BrushPattern p = SolidPen(*dc);
      FillDeviceRect(*dc, p, rop2, l, t, rt, t + w);
      // The max keeps the bands apart in a small box, which matters for raster operations that
      // combine with the pixels already there. With height 5 and w = 3, the top band takes rows 0
      // to 2 and the bottom one rows 3 and 4.
      FillDeviceRect(*dc, p, rop2, l, std::max(t + w, b - w), rt, b);
      if (it < ib) {
        FillDeviceRect(*dc, p, rop2, l, it, l + w, ib);
        FillDeviceRect(*dc, p, rop2, std::max(l + w, rt - w), it, rt, ib);
      }
    } else {
      int saved = dc->State().stylePos;
      // The dashed outline starts its pattern at the top left corner, and the DC's dash position
      // is restored afterwards.
      dc->State().stylePos = 0;
      // The right and bottom sides are exclusive, so the last column and row of the outline are
      // one less.
      std::vector<POINT> corners{
          {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
      uao::gdi::StrokePolyline(*dc, corners.data(), corners.size(), true);
      dc->State().stylePos = saved;
    }
    return TRUE;
  }
  // For a wide pen the brush goes one pixel inside the box, and the stroke follows so that it
  // covers the fill where they overlap. A box of two pixels or less in either direction gets no
  // fill.
  if (!brush.null && l + 1 < rt - 1 && t + 1 < b - 1) FillDeviceRect(*dc, brush, rop2, l + 1, t + 1, rt - 1, b - 1);
  std::vector<POINT> corners{
      {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
  uao::gdi::StrokePolyline(*dc, corners.data(), corners.size(), true);
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH handle) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  auto* brush = uao::gdi::GdiObject::FromHandleAs<uao::gdi::BrushObject>(handle, OBJ_BRUSH);
  if (dc == nullptr || rect == nullptr || brush == nullptr) return FALSE;
  // Tested on the logical rectangle, because RectToDevice puts the sides in order and would turn a
  // reversed rectangle into a painted one.
  if (rect->right <= rect->left || rect->bottom <= rect->top) return TRUE;
  uao::gdi::PatternBlt(*dc, dc->RectToDevice(*rect), uao::gdi::ResolveBrush(*dc, brush), 0xF0);
  return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH handle) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  auto* brush = uao::gdi::GdiObject::FromHandleAs<uao::gdi::BrushObject>(handle, OBJ_BRUSH);
  if (dc == nullptr || rect == nullptr || brush == nullptr) return FALSE;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return TRUE;
  RECT r = dc->RectToDevice(*rect);
  // The border is one logical unit wide, at least one pixel.
  SIZE unit = dc->SizeToDevice(SIZE{1, 1});
  int wx = std::max(1, static_cast<int>(unit.cx)), wy = std::max(1, static_cast<int>(unit.cy));
  BrushPattern p = uao::gdi::ResolveBrush(*dc, brush);
  // In 64 bits, so that a border at the end of the coordinate range cannot overflow; every
  // side computed stays between the rectangle's own sides.
  const int64_t mid_top = std::min<int64_t>(r.bottom, int64_t{r.top} + wy);
  // Keeps the bottom band from starting above the end of the top one. For rows 0 to 10 and wy = 1
  // the bands are 0 to 1 and 9 to 10; for rows 0 to 4 and wy = 3 they are 0 to 3 and 3 to 4.
  const int64_t mid_bottom = std::max<int64_t>(mid_top, int64_t{r.bottom} - wy);
  const auto side = [](int64_t v) { return static_cast<LONG>(v); };
  const LONG inner_left = side(std::min<int64_t>(r.right, int64_t{r.left} + wx));
  const LONG inner_right =
      side(std::min<int64_t>(r.right, std::max<int64_t>(int64_t{r.left} + wx, int64_t{r.right} - wx)));
  uao::gdi::PatternBlt(*dc, RECT{r.left, r.top, r.right, side(mid_top)}, p, 0xF0);
  uao::gdi::PatternBlt(*dc, RECT{r.left, side(mid_bottom), r.right, r.bottom}, p, 0xF0);
  // The side bands run only between the top and bottom bands, so corners are not painted twice.
  // They are empty when the two bands meet.
  uao::gdi::PatternBlt(*dc, RECT{r.left, side(mid_top), inner_left, side(mid_bottom)}, p, 0xF0);
  uao::gdi::PatternBlt(*dc, RECT{inner_right, side(mid_top), r.right, side(mid_bottom)}, p, 0xF0);
  return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr || rect == nullptr) return FALSE;
  // There is no test for reversed sides as in FillRect: RectToDevice orders them, so a reversed
  // rectangle affects the same pixels as the ordered one. No brush is needed, so an empty pattern
  // is passed.
  uao::gdi::PatternBlt(*dc, dc->RectToDevice(*rect), BrushPattern{}, 0x55);
  return TRUE;
}
