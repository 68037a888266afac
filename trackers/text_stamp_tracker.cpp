/*
 * Places a text stamp by formatting its text and then measuring it; the order matters, since the
 * size must fit the formatted text.
 */
#include "trackers/text_stamp_tracker.h"

#include "annotations/text_font.h"
#include "annotations/text_stamp.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "trackers/exact_kind.h"

using uao::trackers::ExactKind;

int CTextStampTracker::RIRTrackRubberBand(CDC* pDC, CPoint point, int /*bAllowInvert*/, CRect* pClip) {
  CUAOTextStamp* stamp = ExactKind<CUAOTextStamp>(pRir, RUNTIME_CLASS(CUAOTextStamp));
  if (stamp == nullptr || pDC == nullptr) return 0;
  if (pClip != nullptr) {
    CRgn clip;
    clip.CreateRectRgnIndirect(pClip);
    // Selecting copies the region, so the local one may go.
    pDC->SelectClipRgn(&clip);
  }
  stamp->FormatText(1);
  CRect rect(point.x, point.y, point.x, point.y);
  // The text is measured in logical units, then converted back for m_rect.
  pDC->DPtoLP(&rect);
  uao::annotations::MeasureText(pDC, stamp->lfFont, stamp->strText, &rect);
  pDC->LPtoDP(&rect);
  m_rect = rect;
  return 1;
}
