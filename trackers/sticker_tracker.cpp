/*
 * Drags an existing sticky note, or reduces the rubber band of a new one to a single point.
 */
#include "trackers/sticker_tracker.h"

#include "annotations/sticker.h"
#include "trackers/exact_kind.h"

using uao::trackers::ExactKind;

int CStickerTracker::Track(CWnd* pWnd, CPoint point, int bAllowInvert, CWnd* pWndClipTo) {
  const int width = m_rect.right - m_rect.left;
  const int height = m_rect.bottom - m_rect.top;
  if (CUAORectTracker::Track(pWnd, point, bAllowInvert, pWndClipTo) == 0) return 0;
  // A move shifts opposite edges equally, so only a resize changes these differences.
  bool resized = m_rect.right - m_rect.left != width || m_rect.bottom - m_rect.top != height;
  if (resized) {
    if (CUAOSticker* note = ExactKind<CUAOSticker>(pRir, RUNTIME_CLASS(CUAOSticker))) note->bAutoAdjust = 0;
  }
  return 1;
}

int CStickerTracker::RIRTrackRubberBand(CDC* pDC, CPoint point, int bAllowInvert, CRect* pClip) {
  if (CUAORectTracker::RIRTrackRubberBand(pDC, point, bAllowInvert, pClip) != 0) {
    m_rect.NormalizeRect();
    // UnionRect ignores an empty rectangle, so the press is made one pixel large. A drag from
    // (50,40) to (20,10) ends as the point (20,10).
    CRect press(point.x, point.y, point.x + 1, point.y + 1);
    m_rect.UnionRect(&m_rect, &press);
    m_rect.right = m_rect.left;
    m_rect.bottom = m_rect.top;
  }
  return 1;
}
