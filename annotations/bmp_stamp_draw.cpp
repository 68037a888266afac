/*
 * Draws the stamp and hands its picture out as an image, both through the decoded form kept in
 * m_drawn. While hDib is null, the placeholder decides the size and the drawing instead.
 */
#include "annotations/bmp_stamp.h"
#include "annotations/stamp_drawing.h"
#include "host_bindings/image.h"
#include "platform/afx/dc.h"

void CUAOBmpStamp::AdjustRect(CDC* /*pDC*/) {
  if (hDib == nullptr) uao::annotations::FitToPlaceholder(rcPos);
}

void CUAOBmpStamp::Draw(CDC* pDC, Vemo* /*pImage*/) {
  if (hDib != nullptr) {
    uao::annotations::DrawPictureStretched(pDC, hDib, m_drawn.For(hDib), rcPos);
  } else {
    uao::annotations::DrawPlaceholder(pDC, bShowPlaceholder, rcPos);
  }
}

Vemo* CUAOBmpStamp::DrawToMask(int /*iMargin*/, Vemo* /*pImage*/) {
  if (hDib == nullptr) return nullptr;
  return uao::annotations::PictureToBurn(hDib, m_drawn);
}
