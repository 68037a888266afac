#include "annotations/text.h"
#include "annotations/text_font.h"
#include "annotations/text_mask.h"
#include "host_bindings/image.h"
#include "platform/afx/dc.h"
#include "platform/afx/font.h"

void CUAOText::Draw(CDC* pDC, Vemo* /*pImage*/) {
  // While the text is edited, the edit control shows it.
  if (pEdit != nullptr) return;
  pDC->SaveDC();
  CFont font;
  if (uao::annotations::CreateStoredFont(font, lfFont)) pDC->SelectObject(&font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(crTextColor);
  CRect text(rcPos);
  pDC->DrawText(strText, &text, DT_CALCRECT | DT_NOPREFIX);
  pDC->DrawText(strText, &text, DT_NOPREFIX | DT_NOCLIP);
  pDC->RestoreDC(-1);
}

Vemo* CUAOText::DrawToMask(int /*iMargin*/, Vemo* /*pImage*/) {
  CDC measuring;
  if (!measuring.CreateCompatibleDC(nullptr)) return nullptr;
  // Burning refits the rectangle to the text at the font's own height.
  uao::annotations::MeasureText(&measuring, lfFont, strText, &rcPos);
  return uao::annotations::TextMask(rcPos, lfFont, strText, DT_NOPREFIX | DT_NOCLIP);
}
