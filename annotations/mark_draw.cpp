#include <cstdint>
#include <memory>

#include "annotations/coordinates.h"
#include "annotations/mark.h"
#include "annotations/mask_size.h"
#include "host_bindings/image.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr LONGLONG kMaskLevel = 0x00A0A0A0;

}  // namespace

void CUAOMark::Draw(CDC* pDC, Vemo* /*pImage*/) {
  CBrush brush;
  if (!brush.CreateSolidBrush(crColor)) return;
  pDC->SaveDC();
  CBrush* previous = pDC->SelectObject(&brush);
  // PATAND keeps dark content dark under the tint; pure white would vanish that way.
  const DWORD rop = crColor == kWhite ? WHITENESS : PATAND;
  pDC->PatBlt(rcPos.left, rcPos.top, uao::annotations::ExtentOf(rcPos.left, rcPos.right),
              uao::annotations::ExtentOf(rcPos.top, rcPos.bottom), rop);
  pDC->SelectObject(previous);
  pDC->RestoreDC(-1);
}

Vemo* CUAOMark::DrawToMask(int /*iMargin*/, Vemo* /*pImage*/) {
  const auto size = uao::annotations::MaskSizeOf(rcPos, 1);
  if (!size) return nullptr;
  // The mask is uniform, so it is made grey at once rather than drawn on a canvas first.
  auto mask = std::make_unique<Vemo>();
  if (!uao::image::CreateClearedImage(*mask, 8, size->width, size->height, kMaskLevel)) return nullptr;
  return mask.release();
}
