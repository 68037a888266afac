#include "annotations/text_font.h"
#include "annotations/text_mask.h"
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
  return uao::annotations::TextMask(rcPos, lfFont, strText, DT_NOPREFIX);
}
