/*
 * Draws a track with a thumb and turns mouse input into offsets for the scrollTo_ callback. The
 * bar does not change offset_ itself when the user scrolls: the listener decides, and SetRange
 * brings the result back and repaints. Painting and both mouse handlers take the thumb's place
 * from Thumb, so what is drawn is also what can be grabbed.
 */
#include "apps/viewer/scroll_bar.h"

#include <algorithm>

#include "platform/afx/dc.h"

namespace uao::viewer {

BEGIN_MESSAGE_MAP(ScrollBar, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BOOL ScrollBar::Create(CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), parent, id);
}

void ScrollBar::SetRange(int total, int shown, int offset) {
  // A total of at least 1 keeps the division in Thumb valid, and shown never exceeds it. The
  // offset is stored as given and clamped in Thumb.
  total = std::max(1, total);
  shown = std::clamp(shown, 1, total);
  if (total == total_ && shown == shown_ && offset == offset_) return;
  total_ = total;
  shown_ = shown;
  offset_ = offset;
  Invalidate(FALSE);
}

int ScrollBar::Length() const {
  CRect client;
  GetClientRect(&client);
  return std::max(1, vertical_ ? client.Height() : client.Width());
}

std::pair<int, int> ScrollBar::Thumb() const {
  const int length = Length();
  // At least a square thumb, so it can be taken.
  const int size = std::min(length, std::max(kScrollBarWidth, static_cast<int>(int64_t{length} * shown_ / total_)));
  const int room = length - size;
  const int movable = std::max(1, total_ - shown_);
  // With a length of 200, a total of 1000, 250 shown and offset 300, the size is 50, the room 150
  // and the movable part 750, so the thumb covers 60 to 110.
  const int start = static_cast<int>(int64_t{room} * std::clamp(offset_, 0, movable) / movable);
  return {start, start + size};
}

void ScrollBar::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_SCROLLBAR));
  if (shown_ >= total_) return;
  const auto [start, end] = Thumb();
  CRect thumb = vertical_ ? CRect(1, start, client.right - 1, end) : CRect(start, 1, end, client.bottom - 1);
  dc.FillSolidRect(&thumb, GetSysColor(COLOR_BTNSHADOW));
}

void ScrollBar::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
  if (shown_ >= total_) return;
  const auto [start, end] = Thumb();
  const int at = Along(point);
  if (at >= start && at < end) {
    // Capture keeps the moves coming when the mouse leaves the narrow bar.
    drag_ = std::make_pair(at, offset_);
    SetCapture();
    return;
  }
  // The listener gets the plain sum, which may lie below 0 or past the end.
  scrollTo_(at < start ? offset_ - shown_ : offset_ + shown_);
}

void ScrollBar::OnMouseMove(UINT /*nFlags*/, CPoint point) {
  if (!drag_.has_value()) return;
  const auto [start, end] = Thumb();
  const int room = std::max(1, Length() - (end - start));
  const int moved = Along(point) - drag_->first;
  // Counted from where the drag began, so rounding does not add up over many moves. In the example
  // in Thumb, 15 pixels ask for 15 * 750 / 150 = 75 more.
  scrollTo_(drag_->second + static_cast<int>(int64_t{moved} * (total_ - shown_) / room));
}

void ScrollBar::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/) {
  if (!drag_.has_value()) return;
  drag_.reset();
  ReleaseCapture();
}

}  // namespace uao::viewer
