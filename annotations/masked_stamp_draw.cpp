/*
 * Draws a picture stamp over the page through its mask, on a device context or into an image for
 * burning. Both paths pass the stored blocks through m_drawn and m_drawnMask first. Without a
 * picture, the placeholder sets the rectangle.
 */
#include <memory>

#include "annotations/masked_stamp.h"
#include "annotations/stamp_composition.h"
#include "annotations/stamp_drawing.h"
#include "host_bindings/image.h"
#include "platform/afx/dc.h"

void CUAOBmpStampWithMask::AdjustRect(CDC* /*pDC*/) {
  if (hImage == nullptr) uao::annotations::FitToPlaceholder(rcPos);
}

void CUAOBmpStampWithMask::Draw(CDC* pDC, Vemo* pImage) {
  if (hImage == nullptr) {
    uao::annotations::DrawPlaceholder(pDC, bShowPlaceholder, rcPos);
    return;
  }
  // Without a mask, a page image or a composition that succeeds, the plain picture is drawn.
  const HGLOBAL picture = m_drawn.For(hImage);
  std::unique_ptr<Vemo> composed;
  if (hMask != nullptr) composed = uao::annotations::ComposeStamp(picture, m_drawnMask.For(hMask), pImage, rcPos);
  uao::annotations::DrawPictureStretched(pDC, hImage, composed != nullptr ? composed->GetHandle() : picture, rcPos);
}

Vemo* CUAOBmpStampWithMask::DrawToMask(int /*iMargin*/, Vemo* pImage) {
  if (hImage == nullptr) return nullptr;
  if (hMask == nullptr) return uao::annotations::PictureToBurn(hImage, m_drawn);
  // Unlike Draw, a failed composition gives null here, with no fallback to the plain picture.
  return uao::annotations::ComposeStamp(m_drawn.For(hImage), m_drawnMask.For(hMask), pImage, rcPos).release();
}
