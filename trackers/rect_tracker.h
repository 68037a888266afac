// CUAORectTracker: the base of every annotation tracker, so far only its data.
//
// The annotations make trackers and the document owns the current one; both need the members
// and the virtual destructor. The tracking behaviour is not part of this class yet.
#pragma once

#include "platform/afx/rect_tracker.h"
#include "platform/win/types.h"

class CUAO;
class CWnd;

class CUAORectTracker : public CRectTracker {
 public:
  CUAORectTracker() = default;
  CUAORectTracker(const CUAORectTracker&) = default;
  CUAORectTracker& operator=(const CUAORectTracker&) = default;
  ~CUAORectTracker() override = default;

  // Set by the annotation that makes the tracker; unset until then.
  CWnd* pTrackWnd = nullptr;
  CUAO* pRir = nullptr;
  // Device coordinates; all zero means no limit.
  RECT rcLimit{0, 0, 0, 0};
};
