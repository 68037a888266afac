// How the page lies in the view: a zoom factor (a fraction, so that fitting the page's width is
// exact) and a scroll offset, and the conversions between page pixels and client pixels.
//
// A page point p is shown at round(p * num / den) - scroll, rounded half away from zero as the
// device contexts round LPtoDP, so the view's own mapping and the device context's (Prepare)
// agree to the pixel.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace uao::viewer {

inline constexpr int kMinZoomPercent = 10;
inline constexpr int kMaxZoomPercent = 1600;

class ViewMapping {
 public:
  // The page's size in pixels and the client area's size.
  void SetPage(SIZE page);
  void SetClient(SIZE client);
  SIZE Page() const { return page_; }
  SIZE Client() const { return client_; }

  // The zoom as a percentage, held within 10 % to 1600 %.
  void SetPercent(int percent);
  // The whole page width, or the whole page, in the client area (held within the limits).
  void FitWidth();
  void FitPage();
  // The zoom in percent, rounded to the nearest.
  int Percent() const;
  int64_t Num() const { return num_; }
  int64_t Den() const { return den_; }
  // One step up or down the ladder of usual zooms (10, 25, 50, 75, 100, 150, 200 ... 1600 %),
  // keeping the page point under `anchor` (client pixels) where it is.
  void StepZoom(int direction, POINT anchor);
  // Any zoom keeping the page point under `anchor` in place.
  void SetZoomAt(int64_t num, int64_t den, POINT anchor);

  // The size of the whole page on screen.
  SIZE ViewSize() const;
  POINT Scroll() const { return scroll_; }
  // Scrolls to the offset, held where the page still covers the view (or centred when it is
  // smaller than the view).
  void ScrollTo(POINT offset);
  void ScrollBy(int dx, int dy) { ScrollTo(POINT{scroll_.x + dx, scroll_.y + dy}); }

  POINT PageToClient(POINT page) const;
  POINT ClientToPage(POINT client) const;
  RECT PageToClient(const RECT& page) const;

 private:
  void Clamp();

  SIZE page_{1, 1};
  SIZE client_{1, 1};
  int64_t num_ = 1;
  int64_t den_ = 1;
  POINT scroll_{0, 0};
};

// v * num / den rounded half away from zero.
int64_t ScaleRound(int64_t v, int64_t num, int64_t den);

}  // namespace uao::viewer
