/*
 * Places the rubber band of a bitmap stamp, plain or masked, at the given point. Each tracker
 * checks that its annotation is of its own class, stores the rectangle in m_rect and returns 1
 * only if the stamp has an image.
 */
#include "trackers/bmp_stamp_tracker.h"

#include "annotations/bmp_stamp.h"
#include "annotations/masked_stamp.h"
#include "platform/afx/dc.h"
#include "trackers/exact_kind.h"

using uao::trackers::ExactKind;

namespace {

// The size of rcPos converted to device units, placed at point.
CRect PlacedAt(CDC* pDC, const RECT& rcPos, CPoint point) {
  CRect rect(0, 0, rcPos.right - rcPos.left, rcPos.bottom - rcPos.top);
  // The mapping may also move the origin, so the rectangle is shifted to the point only after
  // conversion.
  pDC->LPtoDP(&rect);
  rect.OffsetRect(point.x - rect.left, point.y - rect.top);
  return rect;
}

}  // namespace

int CBmpStampTracker::RIRTrackRubberBand(CDC* pDC, CPoint point, int /*bAllowInvert*/, CRect* /*pClip*/) {
  CUAOBmpStamp* stamp = ExactKind<CUAOBmpStamp>(pRir, RUNTIME_CLASS(CUAOBmpStamp));
  if (stamp == nullptr || pDC == nullptr) return 0;
  m_rect = PlacedAt(pDC, stamp->rcPos, point);
  // m_rect is already set here, even when a missing bitmap makes the result 0.
  return stamp->hDib != nullptr ? 1 : 0;
}

int CBmpStampTrackerMask::RIRTrackRubberBand(CDC* pDC, CPoint point, int /*bAllowInvert*/, CRect* /*pClip*/) {
  CUAOBmpStampWithMask* stamp = ExactKind<CUAOBmpStampWithMask>(pRir, RUNTIME_CLASS(CUAOBmpStampWithMask));
  if (stamp == nullptr || pDC == nullptr) return 0;
  m_rect = PlacedAt(pDC, stamp->rcPos, point);
  return stamp->hImage != nullptr ? 1 : 0;
}
