// Painting pieces shared by the files of this layer.
#pragma once

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/user/window_object.h"

namespace uao::user::detail {

// The first visible window, parents before children, whose update region is not empty and
// that the filter takes (null: any window), else null.
HWND FindWindowToPaint(HWND filter);

gdi::Region RegionOf(HRGN hRgn);
void SetRegion(HRGN hRgn, const gdi::Region& region);

// A new DC over the window's pixels, given back with ReleaseDC.
HDC MakeWindowDc(Window& w);

// Sets the window's pixels in the area (client coordinates) to what lies beneath the window.
void ShowBeneath(Window& w, const gdi::Region& area);

// Lays the visible tree of root over target, whose (0, 0) lies at screen point origin,
// within clip (target coordinates). Stops at stopAt without drawing it; true when it did.
bool Compose(HWND root, gdi::Surface& target, POINT origin, const RECT& clip, HWND stopAt);

}  // namespace uao::user::detail
