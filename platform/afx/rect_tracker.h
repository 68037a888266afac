// CRectTracker: the class library's rectangle tracker, so far only its data.
//
// The trackers of the annotations derive from it and the document owns them through a pointer
// to that base, so the data layout and a virtual destructor are what other layers need now.
// Hit testing, drawing and the mouse loops are not part of this class yet.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/win/types.h"

class CRectTracker {
 public:
  // Style flags of m_nStyle.
  enum StyleFlags : UINT {
    solidLine = 1,
    dottedLine = 2,
    hatchedBorder = 4,
    resizeInside = 8,
    resizeOutside = 16,
    hatchInside = 32,
  };

  // Handles are this many pixels square, and a tracked rectangle is kept at least two handles
  // wide and high.
  static constexpr int kDefaultHandleSize = 4;

  CRectTracker() : m_sizeMin(2 * kDefaultHandleSize, 2 * kDefaultHandleSize) {}
  CRectTracker(const RECT* rect, UINT style) : CRectTracker() {
    m_rect = *rect;
    m_nStyle = style;
  }
  CRectTracker(const CRectTracker&) = default;
  CRectTracker& operator=(const CRectTracker&) = default;
  virtual ~CRectTracker() = default;

  UINT m_nStyle = 0;
  CRect m_rect;
  CSize m_sizeMin;
  int m_nHandleSize = kDefaultHandleSize;
};
