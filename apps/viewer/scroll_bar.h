// A scroll bar beside the view: a track with a thumb that shows which part of the page is in
// view. Dragging the thumb scrolls to follow it, a press on the track scrolls by a page; the
// bar tells its listener the offset asked for, and is told the range back.
#pragma once

#include <functional>
#include <optional>

#include "platform/afx/wnd.h"

namespace uao::viewer {

inline constexpr int kScrollBarWidth = 14;

class ScrollBar : public CWnd {
 public:
  // `scrollTo` gets the offset the user asks for.
  ScrollBar(bool vertical, std::function<void(int)> scrollTo) : vertical_(vertical), scrollTo_(std::move(scrollTo)) {}

  BOOL Create(CWnd* parent, UINT id);
  // The whole length (the page at its zoom), the part shown and where it starts; repaints
  // only when one changed.
  void SetRange(int total, int shown, int offset);

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  int Length() const;
  // The thumb's start and end along the bar.
  std::pair<int, int> Thumb() const;
  int Along(CPoint point) const { return vertical_ ? point.y : point.x; }

  bool vertical_;
  std::function<void(int)> scrollTo_;
  int total_ = 1;
  int shown_ = 1;
  int offset_ = 0;
  // While the thumb is dragged: where along the bar it was taken, and the offset then.
  std::optional<std::pair<int, int>> drag_;
};

}  // namespace uao::viewer
