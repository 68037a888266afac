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
  std::unique_ptr<Vemo> composed;
  if (hMask != nullptr) composed = uao::annotations::ComposeStamp(hImage, hMask, pImage, rcPos);
  uao::annotations::DrawPictureStretched(pDC, hImage, composed != nullptr ? composed->GetHandle() : m_drawn.For(hImage),
                                         rcPos);
}

Vemo* CUAOBmpStampWithMask::DrawToMask(int /*iMargin*/, Vemo* pImage) {
  if (hImage == nullptr) return nullptr;
  if (hMask == nullptr) {
    auto lent = std::make_unique<Vemo>();
    if (!lent->Attach(hImage)) return nullptr;
    return lent.release();
  }
  return uao::annotations::ComposeStamp(hImage, hMask, pImage, rcPos).release();
}
