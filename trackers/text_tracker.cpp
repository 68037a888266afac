/*
 * Hides the tracker of a text that is being edited or is empty, and places a new text as a box of
 * one letter, without running a drag loop.
 */
#include "trackers/text_tracker.h"

#include "annotations/text.h"
#include "annotations/text_font.h"
#include "platform/afx/dc.h"
#include "platform/afx/font.h"
#include "trackers/exact_kind.h"

using uao::trackers::ExactKind;

void CTextTracker::Draw(CDC* pDC) const {
  CUAOText* text = ExactKind<CUAOText>(pRir, RUNTIME_CLASS(CUAOText));
  if (text != nullptr && (text->pEdit != nullptr || text->GetText().IsEmpty())) return;
  CRectTracker::Draw(pDC);
}

int CTextTracker::RIRTrackRubberBand(CDC* pDC, CPoint point, int /*bAllowInvert*/, CRect* /*pClip*/) {
  CUAOText* text = ExactKind<CUAOText>(pRir, RUNTIME_CLASS(CUAOText));
  if (text == nullptr || pDC == nullptr) return 0;
  int saved = pDC->SaveDC();
  CFont font;
  uao::annotations::CreateStoredFont(font, text->lfFont);
  CFont* previous = pDC->SelectObject(&font);
  CSize letter = pDC->GetTextExtent("A", 1);
  pDC->LPtoDP(&letter);
  // A press at (30,40) with a letter of 9 by 16 device units gives (30,40,39,56).
  m_rect.SetRect(point.x, point.y, point.x + letter.cx, point.y + letter.cy);
  // The old font goes back before the local one is destroyed, as a selected font must not be
  // deleted.
  pDC->SelectObject(previous);
  pDC->RestoreDC(saved);
  return 1;
}
