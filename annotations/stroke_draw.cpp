#include <cstdint>
#include <vector>

#include "annotations/coordinates.h"
#include "annotations/mask_canvas.h"
#include "annotations/mask_size.h"
#include "annotations/stroke.h"
#include "host_bindings/image.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"

namespace {

// A point placed at rcPos's corner; offsets from a file may carry it past the int range.
struct Placed {
  int64_t x;
  int64_t y;
};

Placed PlaceAt(const RECT& rc, CPoint offset) { return {int64_t{rc.left} + offset.x, int64_t{rc.top} + offset.y}; }

// Raster operations that give the same result when applied twice.
bool RepeatsAlike(int rop2) {
  switch (rop2) {
    case R2_BLACK:
    case R2_WHITE:
    case R2_NOP:
    case R2_COPYPEN:
    case R2_NOTCOPYPEN:
    case R2_MASKPEN:
    case R2_MERGEPEN:
    case R2_MASKNOTPEN:
    case R2_MERGENOTPEN:
      return true;
    default:
      return false;
  }
}

// Lines from the current position through the points, one after another. Under a raster
// operation that repeats alike they paint what one polyline through the points paints, which
// fills the shared joints once; under the others each line is drawn on its own, so that where
// lines overlap the operation is applied again, as separate lines apply it.
void LinesThrough(CDC& dc, const std::vector<POINT>& points) {
  if (RepeatsAlike(dc.GetROP2())) {
    dc.PolylineTo(points.data(), static_cast<int>(points.size()));
    return;
  }
  for (const POINT& p : points) dc.LineTo(p);
}

}  // namespace

void CUAOStroke::Draw(CDC* pDC, Vemo* /*pImage*/) {
  if (arrPoint.GetSize() == 0) return;
  CPen pen(iPenStyle, iPenWidth, crColor);
  if (pen.GetSafeHandle() == nullptr) return;
  CPen* previous = pDC->SelectObject(&pen);
  const Placed first = PlaceAt(rcPos, arrPoint[0]);
  pDC->MoveTo(uao::annotations::ClampToInt(first.x), uao::annotations::ClampToInt(first.y));
  // Points that a resize left outside the rectangle are skipped: the next line starts at the
  // last point drawn.
  std::vector<POINT> drawn;
  drawn.reserve(static_cast<size_t>(arrPoint.GetSize()));
  for (INT_PTR i = 1; i < arrPoint.GetSize(); ++i) {
    const Placed q = PlaceAt(rcPos, arrPoint[i]);
    if (q.x >= rcPos.left && q.x < rcPos.right && q.y >= rcPos.top && q.y < rcPos.bottom) {
      drawn.push_back(POINT{static_cast<LONG>(q.x), static_cast<LONG>(q.y)});
    }
  }
  LinesThrough(*pDC, drawn);
  pDC->SelectObject(previous);
}

Vemo* CUAOStroke::DrawToMask(int /*iMargin*/, Vemo* /*pImage*/) {
  const auto size = uao::annotations::MaskSizeOf(rcPos, 1);
  if (!size) return nullptr;
  uao::annotations::MaskCanvas canvas(*size);
  CPen pen(iPenStyle, iPenWidth, RGB(0, 0, 0));
  if (!canvas.IsReady() || pen.GetSafeHandle() == nullptr) return nullptr;
  // A stroke without points is a valid record: its mask stays white.
  if (arrPoint.GetSize() > 0) {
    CDC& dc = canvas.DC();
    CPen* previousPen = dc.SelectObject(&pen);
    dc.MoveTo(arrPoint[0]);
    LinesThrough(dc, std::vector<POINT>(arrPoint.GetData() + 1, arrPoint.GetData() + arrPoint.GetSize()));
    dc.SelectObject(previousPen);
  }
  return canvas.TakeGreyImage();
}
