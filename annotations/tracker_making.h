// The steps every kind's MakeTracker shares: a client device context of the view prepared by
// the host (0x1F59), a new tracker of the kind's class, the kind's own step on the prepared
// context, m_rect from rcPos in device coordinates, the style and the two pointers, then the
// host asked for the limit rectangle (0x1F5B).
#pragma once

#include <memory>
#include <new>

#include "annotations/base.h"
#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/wnd.h"
#include "trackers/rect_tracker.h"

namespace uao::annotations {

// Null without a view window. Exhausted memory raises the class library's memory exception.
template <class Tracker, class KindStep>
Tracker* MakeTrackerFor(CUAO* annotation, CWnd* pWnd, UINT style, KindStep&& kindStep) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) return nullptr;
  CClientDC dc(pWnd);
  pWnd->SendMessage(kPrepareDeviceContext, 0, reinterpret_cast<LPARAM>(&dc));
  std::unique_ptr<Tracker> tracker;
  try {
    tracker = std::make_unique<Tracker>();
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  kindStep(dc, *tracker);
  tracker->m_rect = annotation->rcPos;
  dc.LPtoDP(&tracker->m_rect);
  tracker->m_nStyle = style;
  tracker->pRir = annotation;
  tracker->pTrackWnd = pWnd;
  pWnd->SendMessage(kAskTrackerLimit, 0, reinterpret_cast<LPARAM>(&tracker->rcLimit));
  return tracker.release();
}

// The style of the trackers that resize (dotted outline, handles inside) and of those that
// only move (dotted outline).
inline constexpr UINT kResizingTrackerStyle = CRectTracker::dottedLine | CRectTracker::resizeInside;
inline constexpr UINT kMovingTrackerStyle = CRectTracker::dottedLine;

}  // namespace uao::annotations
