#include "annotations/mask_canvas.h"
#include "annotations/mask_size.h"
#include "annotations/text.h"
#include "annotations/text_font.h"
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
  const auto size = uao::annotations::MaskSizeOf(rcPos, 1);
  if (!size) return nullptr;
  uao::annotations::MaskCanvas canvas(*size);
  CFont font;
  if (!canvas.IsReady() || !uao::annotations::CreateStoredFont(font, lfFont)) return nullptr;
  CDC& dc = canvas.DC();
  CFont* previous = dc.SelectObject(&font);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  RECT text{0, 0, size->width - 1, size->height - 1};
  dc.DrawText(strText, &text, DT_NOPREFIX | DT_NOCLIP);
  dc.SelectObject(previous);
  return canvas.TakeGreyImage();
}
