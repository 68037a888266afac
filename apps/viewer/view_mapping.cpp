/*
 * Turns page pixels into client pixels and back, with the zoom kept as a fraction and the scroll
 * as an offset in zoomed pixels. Every setter ends in Clamp, so a new page, client size, zoom or
 * offset leaves the scroll within its limits. The zoom setters first pass num_ and den_ through
 * HoldZoom; StepZoom only picks a percentage and hands it to SetZoomAt.
 */
#include "apps/viewer/view_mapping.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace uao::viewer {
namespace {

// Must stay in ascending order, because StepZoom takes the first match from either end; the two
// ends are also where it stops.
constexpr std::array<int, 14> kLadder{10, 25, 50, 75, 100, 150, 200, 300, 400, 600, 800, 1000, 1200, 1600};

// The zoom num / den held within the limits, as a fraction.
void HoldZoom(int64_t& num, int64_t& den) {
  // Cross-multiplied to stay in integers: 1/20 gives 100 < 200, so it becomes 10/100.
  if (num * 100 < den * kMinZoomPercent) {
    num = kMinZoomPercent;
    den = 100;
  } else if (num * 100 > den * kMaxZoomPercent) {
    num = kMaxZoomPercent;
    den = 100;
  }
}

}  // namespace

int64_t ScaleRound(int64_t v, int64_t num, int64_t den) {
  const int64_t n = v * num;
  // Adds half of den before dividing, on the absolute value: -5 * 1 / 2 gives (10 + 2) / 4 = 3,
  // returned as -3. den must be positive.
  const int64_t q = (2 * std::llabs(n) + den) / (2 * den);
  return n < 0 ? -q : q;
}

void ViewMapping::SetPage(SIZE page) {
  // At least 1 on each side, because the fit methods use these sides as den_.
  page_ = SIZE{std::max<LONG>(1, page.cx), std::max<LONG>(1, page.cy)};
  Clamp();
}

void ViewMapping::SetClient(SIZE client) {
  client_ = SIZE{std::max<LONG>(1, client.cx), std::max<LONG>(1, client.cy)};
  Clamp();
}

void ViewMapping::SetPercent(int percent) {
  num_ = percent;
  den_ = 100;
  HoldZoom(num_, den_);
  Clamp();
}

void ViewMapping::FitWidth() {
  num_ = client_.cx;
  den_ = page_.cx;
  HoldZoom(num_, den_);
  Clamp();
}

void ViewMapping::FitPage() {
  // The smaller of the two fractions client / page.
  if (int64_t{client_.cx} * page_.cy <= int64_t{client_.cy} * page_.cx) {
    num_ = client_.cx;
    den_ = page_.cx;
  } else {
    num_ = client_.cy;
    den_ = page_.cy;
  }
  HoldZoom(num_, den_);
  Clamp();
}

int ViewMapping::Percent() const { return static_cast<int>(ScaleRound(100, num_, den_)); }

void ViewMapping::StepZoom(int direction, POINT anchor) {
  int next = direction > 0 ? kLadder.back() : kLadder.front();
  // The first step beyond the present zoom, compared exactly: a zoom between two steps goes
  // to the nearer step in the direction asked.
  if (direction > 0) {
    for (int step : kLadder) {
      if (int64_t{step} * den_ > num_ * 100) {
        next = step;
        break;
      }
    }
  } else {
    for (auto it = kLadder.rbegin(); it != kLadder.rend(); ++it) {
      if (int64_t{*it} * den_ < num_ * 100) {
        next = *it;
        break;
      }
    }
  }
  SetZoomAt(next, 100, anchor);
}

void ViewMapping::SetZoomAt(int64_t num, int64_t den, POINT anchor) {
  // Taken before the zoom changes, since ClientToPage reads the present fraction and scroll.
  const POINT page = ClientToPage(anchor);
  num_ = num;
  den_ = den;
  HoldZoom(num_, den_);
  scroll_ = POINT{static_cast<LONG>(ScaleRound(page.x, num_, den_) - anchor.x),
                  static_cast<LONG>(ScaleRound(page.y, num_, den_) - anchor.y)};
  Clamp();
}

SIZE ViewMapping::ViewSize() const {
  return SIZE{static_cast<LONG>(std::max<int64_t>(1, ScaleRound(page_.cx, num_, den_))),
              static_cast<LONG>(std::max<int64_t>(1, ScaleRound(page_.cy, num_, den_)))};
}

void ViewMapping::ScrollTo(POINT offset) {
  scroll_ = offset;
  Clamp();
}

void ViewMapping::Clamp() {
  const SIZE view = ViewSize();
  const auto hold = [](LONG scroll, LONG viewSide, LONG clientSide) {
    // A smaller page gets a negative scroll, which centres it: 600 in a client of 1000 gives -200,
    // and PageToClient, subtracting it, starts the page at 200.
    if (viewSide <= clientSide) return -((clientSide - viewSide) / 2);
    return std::clamp<LONG>(scroll, 0, viewSide - clientSide);
  };
  scroll_.x = hold(scroll_.x, view.cx, client_.cx);
  scroll_.y = hold(scroll_.y, view.cy, client_.cy);
}

POINT ViewMapping::PageToClient(POINT page) const {
  return POINT{static_cast<LONG>(ScaleRound(page.x, num_, den_) - scroll_.x),
               static_cast<LONG>(ScaleRound(page.y, num_, den_) - scroll_.y)};
}

POINT ViewMapping::ClientToPage(POINT client) const {
  return POINT{static_cast<LONG>(ScaleRound(int64_t{client.x} + scroll_.x, den_, num_)),
               static_cast<LONG>(ScaleRound(int64_t{client.y} + scroll_.y, den_, num_))};
}

RECT ViewMapping::PageToClient(const RECT& page) const {
  const POINT a = PageToClient(POINT{page.left, page.top});
  const POINT b = PageToClient(POINT{page.right, page.bottom});
  return RECT{a.x, a.y, b.x, b.y};
}

}  // namespace uao::viewer
