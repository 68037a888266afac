#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "annotations/mark.h"
#include "annotations/mask_size.h"
#include "host_bindings/image.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr LONGLONG kMaskLevel = 0x00A0A0A0;

// A file's rectangle may span more than an int: the extent saturates instead of wrapping.
int Extent(LONG from, LONG to) {
  const int64_t extent = int64_t{to} - from;
  return static_cast<int>(
      std::clamp<int64_t>(extent, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void CUAOMark::Draw(CDC* pDC, Vemo* /*pImage*/) {
  CBrush brush;
  if (!brush.CreateSolidBrush(crColor)) return;
  pDC->SaveDC();
  CBrush* previous = pDC->SelectObject(&brush);
  // PATAND keeps dark content dark under the tint; pure white would vanish that way.
  const DWORD rop = crColor == kWhite ? WHITENESS : PATAND;
  pDC->PatBlt(rcPos.left, rcPos.top, Extent(rcPos.left, rcPos.right), Extent(rcPos.top, rcPos.bottom), rop);
  pDC->SelectObject(previous);
  pDC->RestoreDC(-1);
}

Vemo* CUAOMark::DrawToMask(int /*iMargin*/, Vemo* /*pImage*/) {
  const auto size = uao::annotations::MaskSizeOf(rcPos, 1);
  if (!size) return nullptr;
  CBitmap monochrome;
  if (!monochrome.CreateBitmap(size->width, size->height, 1, 1, nullptr)) return nullptr;
  auto first = std::make_unique<Vemo>();
  if (!first->CreateImage(static_cast<HBITMAP>(monochrome), nullptr, 1, 0)) return nullptr;
  auto mask = std::make_unique<Vemo>();
  if (!mask->CreateImage(first->GetBI(), size->width, size->height, 5, 15, 0, 0)) return nullptr;
  if (!mask->RescaleImage(first.get(), nullptr, 0, 100)) return nullptr;
  mask->EnableUndo(0);
  if (!mask->Clear(kMaskLevel)) return nullptr;
  return mask.release();
}
