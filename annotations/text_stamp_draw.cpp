#include "annotations/mask_canvas.h"
#include "annotations/mask_size.h"
#include "annotations/text_font.h"
#include "annotations/text_stamp.h"
#include "host_bindings/image.h"
#include "platform/afx/dc.h"
#include "platform/afx/font.h"

void CUAOTextStamp::Draw(CDC* pDC, Vemo* /*pImage*/) {
  pDC->SaveDC();
  CFont font;
  CFont* previous = uao::annotations::CreateStoredFont(font, lfFont) ? pDC->SelectObject(&font) : nullptr;
  pDC->SetTextColor(crTextColor);
  pDC->SetBkColor(crColor);
  pDC->SetBkMode(TRANSPARENT);
  // The stamp's rectangle follows its text in the metrics of the context drawn on.
  pDC->DrawText(strText, &rcPos, DT_CALCRECT | DT_NOPREFIX);
  pDC->DrawText(strText, &rcPos, DT_NOPREFIX | DT_NOCLIP);
  if (previous != nullptr) pDC->SelectObject(previous);
  pDC->RestoreDC(-1);
}

Vemo* CUAOTextStamp::DrawToMask(int /*iMargin*/, Vemo* /*pImage*/) {
  const auto size = uao::annotations::MaskSizeOf(rcPos, 1);
  if (!size) return nullptr;
  uao::annotations::MaskCanvas canvas(*size);
  CFont font;
  if (!canvas.IsReady() || !uao::annotations::CreateStoredFont(font, lfFont)) return nullptr;
  CDC& dc = canvas.DC();
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  CFont* previous = dc.SelectObject(&font);
  RECT text{0, 0, size->width - 1, size->height - 1};
  dc.DrawText(strText, &text, DT_NOPREFIX);
  dc.SelectObject(previous);
  return canvas.TakeGreyImage();
}
