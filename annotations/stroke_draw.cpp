#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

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

int Saturate(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void CUAOStroke::Draw(CDC* pDC, Vemo* /*pImage*/) {
  if (arrPoint.GetSize() == 0) return;
  CPen pen(iPenStyle, iPenWidth, crColor);
  if (pen.GetSafeHandle() == nullptr) return;
  CPen* previous = pDC->SelectObject(&pen);
  const Placed first = PlaceAt(rcPos, arrPoint[0]);
  pDC->MoveTo(Saturate(first.x), Saturate(first.y));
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
  CDC dc;
  CBitmap bitmap;
  CPen pen(iPenStyle, iPenWidth, RGB(0, 0, 0));
  if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateBitmap(size->width, size->height, 1, 1, nullptr) ||
      pen.GetSafeHandle() == nullptr) {
    return nullptr;
  }
  CBitmap* previousBitmap = dc.SelectObject(&bitmap);
  dc.SetBkColor(0x00FFFFFF);
  const RECT all{0, 0, size->width + 1, size->height + 1};
  dc.FillRect(&all, CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))));
  // A stroke without points is a valid record: its mask stays white.
  if (arrPoint.GetSize() > 0) {
    CPen* previousPen = dc.SelectObject(&pen);
    dc.MoveTo(arrPoint[0]);
    for (INT_PTR i = 1; i < arrPoint.GetSize(); ++i) dc.LineTo(arrPoint[i]);
    dc.SelectObject(previousPen);
  }
  dc.SelectObject(previousBitmap);

  auto drawn = std::make_unique<Vemo>();
  if (!drawn->CreateImage(static_cast<HBITMAP>(bitmap), nullptr, 1, 0)) return nullptr;
  auto mask = std::make_unique<Vemo>();
  if (!mask->CreateImage(drawn->GetBI(), size->width, size->height, 5, 15, 0, 0)) return nullptr;
  if (!mask->RescaleImage(drawn.get(), nullptr, 0, 100)) return nullptr;
  mask->EnableUndo(0);
  return mask.release();
}
