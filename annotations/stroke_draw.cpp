#include <cstdint>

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
  for (INT_PTR i = 1; i < arrPoint.GetSize(); ++i) {
    const Placed q = PlaceAt(rcPos, arrPoint[i]);
    if (q.x >= rcPos.left && q.x < rcPos.right && q.y >= rcPos.top && q.y < rcPos.bottom) {
      pDC->LineTo(static_cast<int>(q.x), static_cast<int>(q.y));
    }
  }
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
    for (INT_PTR i = 1; i < arrPoint.GetSize(); ++i) dc.LineTo(arrPoint[i]);
    dc.SelectObject(previousPen);
  }
  return canvas.TakeGreyImage();
}
