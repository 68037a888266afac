/*
 * Tracks which part of each window is out of date and turns that into erase and paint messages.
 * The invalidating and validating calls only choose flags for RedrawWindow, whose Mark carries the
 * area down the child tree. A marked area stays in the window's update region, where
 * FindWindowToPaint finds it, until BeginPaint takes it or it is validated. A message sent from
 * here runs a window procedure that may destroy the window, so a pointer is looked up again by
 * handle before it is used after a send.
 */
#include "platform/user/paint.h"

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint_internal.h"
#include "platform/user/window_object.h"

using uao::gdi::Region;
using uao::user::detail::FindWindowObject;
using uao::user::detail::Window;

namespace uao::user::detail {
namespace {

// Set when some update region became non-empty, cleared when a search for a window to paint
// finds none, so that an idle queue does not walk every window each time it is asked.
thread_local bool t_paintMaybePending = false;

// clientRect also carries the window's position, which the update region leaves out: {10, 20, 110,
// 70} gives {0, 0, 100, 50}.
RECT ClientBounds(const Window& w) {
  return RECT{0, 0, w.clientRect.right - w.clientRect.left, w.clientRect.bottom - w.clientRect.top};
}

// RDW_ALLCHILDREN wins over RDW_NOCHILDREN; with neither, the window's own WS_CLIPCHILDREN
// decides, afresh at each level of the tree.
bool ReachesChildren(const Window& w, UINT flags) {
  if ((flags & RDW_ALLCHILDREN) != 0) return true;
  if ((flags & RDW_NOCHILDREN) != 0) return false;
  return (w.style & WS_CLIPCHILDREN) == 0;
}

// Adds the area (client coordinates) to the update region or takes it out, for the window
// and the children the flags reach.
void Mark(HWND hWnd, const Region& area, UINT flags) {
  Window* w = FindWindowObject(hWnd);
  if (w == nullptr || w->destroying) return;
  const Region part = Region::Combine(area, Region(ClientBounds(*w)), RGN_AND);
  if ((flags & RDW_INVALIDATE) != 0) {
    if (!part.Empty() && IsWindowVisible(hWnd)) {
      w->update = Region::Combine(w->update, part, RGN_OR);
      if ((flags & RDW_ERASE) != 0) w->erasePending = true;
      t_paintMaybePending = true;
    }
  } else if ((flags & RDW_VALIDATE) != 0) {
    w->update = Region::Combine(w->update, part, RGN_DIFF);
    // A pending erase makes sense only while there is an area to erase, so it goes with the last
    // of the region.
    if (w->update.Empty() || (flags & RDW_NOERASE) != 0) w->erasePending = false;
  }
  if (part.Empty() || !ReachesChildren(*w, flags)) return;
  const std::vector<HWND> children = w->children;
  for (HWND child : children) {
    const Window* c = FindWindowObject(child);
    if (c == nullptr || (c->style & WS_VISIBLE) == 0) continue;
    Region inChild = part;
    // Moves the area from the parent's client coordinates to the child's: {30, 30, 60, 60} for a
    // child at (20, 10) becomes {10, 20, 40, 50}. The child's Mark then clips it to the child's
    // bounds.
    inChild.Offset(-c->clientRect.left, -c->clientRect.top);
    Mark(child, inChild, flags);
  }
}

// Paints the window and then the children its invalidation reaches, bottom to top.
void PaintNow(HWND hWnd, UINT flags) {
  Window* w = FindWindowObject(hWnd);
  if (w == nullptr || !IsWindowVisible(hWnd)) return;
  if (!w->update.Empty()) SendMessageA(hWnd, WM_PAINT, 0, 0);
  w = FindWindowObject(hWnd);
  if (w == nullptr || !ReachesChildren(*w, flags)) return;
  // A copy, because painting a child can create, destroy or reorder its siblings. A child
  // destroyed meanwhile fails the lookup at the start of its own PaintNow.
  const std::vector<HWND> children = w->children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) PaintNow(*it, flags);
}

void EraseNow(HWND hWnd) {
  Window* w = FindWindowObject(hWnd);
  if (w == nullptr || !w->erasePending || w->update.Empty()) return;
  // Cleared before the send, so that a BeginPaint inside the handler does not ask for the same
  // erase again. The update region stays, so WM_PAINT still follows.
  w->erasePending = false;
  const HDC dc = MakeWindowDc(*w);
  const HRGN clip = CreateRectRgn(0, 0, 0, 0);
  SetRegion(clip, w->update);
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  if (SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0) {
    // Not erased: the next BeginPaint tells the window to erase.
    if ((w = FindWindowObject(hWnd)) != nullptr) w->erasePending = true;
  }
  ReleaseDC(hWnd, dc);
}

// Testing WS_VISIBLE alone is enough, since the search comes down from the top level and a hidden
// window ends its whole branch. The filter takes one exact window, not its children.
HWND FindPaintIn(HWND hWnd, HWND filter) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr || (w->style & WS_VISIBLE) == 0) return nullptr;
  if (!w->update.Empty() && (filter == nullptr || filter == hWnd)) return hWnd;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    if (HWND found = FindPaintIn(*it, filter)) return found;
  }
  return nullptr;
}

}  // namespace

HWND FindWindowToPaint(HWND filter) {
  if (!t_paintMaybePending) return nullptr;
  for (HWND top : TopLevels()) {
    if (HWND found = FindPaintIn(top, filter)) return found;
  }
  // A filtered search that finds nothing proves nothing about the other windows, so only an
  // unfiltered one may clear the flag.
  if (filter == nullptr) t_paintMaybePending = false;
  return nullptr;
}

Region RegionOf(HRGN hRgn) {
  const auto* object = gdi::GdiObject::FromHandleAs<gdi::RegionObject>(hRgn, OBJ_REGION);
  return object != nullptr ? object->region : Region();
}

void SetRegion(HRGN hRgn, const Region& region) {
  if (auto* object = gdi::GdiObject::FromHandleAs<gdi::RegionObject>(hRgn, OBJ_REGION)) object->region = region;
}

}  // namespace uao::user::detail

using namespace uao::user::detail;  // NOLINT(google-build-using-namespace): the file implements this layer

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
  if (hWnd == nullptr) {
    const std::vector<HWND> tops = TopLevels();
    for (HWND top : tops) RedrawWindow(top, nullptr, nullptr, flags);
    return TRUE;
  }
  Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return FALSE;
  if ((flags & (RDW_INVALIDATE | RDW_VALIDATE)) != 0) {
    Region area;
    // A region wins over a rectangle when both are given.
    if (hrgnUpdate != nullptr) {
      area = RegionOf(hrgnUpdate);
    } else if (lprcUpdate != nullptr) {
      area = Region(*lprcUpdate);
    } else {
      area = Region(RECT{0, 0, w->clientRect.right - w->clientRect.left, w->clientRect.bottom - w->clientRect.top});
    }
    Mark(hWnd, area, flags);
  }
  // Erasing comes before painting, so the BeginPaint that follows sends WM_ERASEBKGND again only
  // if this one was refused.
  if ((flags & RDW_ERASENOW) != 0) EraseNow(hWnd);
  if ((flags & RDW_UPDATENOW) != 0) PaintNow(hWnd, flags);
  return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  return RedrawWindow(hWnd, lpRect, nullptr, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
  return RedrawWindow(hWnd, nullptr, hRgn, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect) {
  // RDW_NOCHILDREN keeps children under the area waiting for their own WM_PAINT.
  return RedrawWindow(hWnd, lpRect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hWnd, HRGN hRgn) { return RedrawWindow(hWnd, nullptr, hRgn, RDW_VALIDATE | RDW_NOCHILDREN); }

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return FALSE;
  // Read before EraseNow, whose handler may change the region; the caller gets the state at the
  // time of the call.
  const RECT bounds = w->update.Bounds();
  const bool empty = w->update.Empty();
  if (lpRect != nullptr) *lpRect = empty ? RECT{} : bounds;
  if (bErase && !empty) EraseNow(hWnd);
  return empty ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr || uao::gdi::GdiObject::FromHandleAs<uao::gdi::RegionObject>(hRgn, OBJ_REGION) == nullptr) {
    return ERROR;
  }
  const Region area = w->update;
  SetRegion(hRgn, area);
  if (bErase && !area.Empty()) EraseNow(hWnd);
  if (area.Empty()) return NULLREGION;
  return area.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL UpdateWindow(HWND hWnd) {
  if (FindWindowObject(hWnd) == nullptr) return FALSE;
  PaintNow(hWnd, 0);
  return TRUE;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  Window* w = FindWindowObject(hWnd);
  if (w == nullptr || lpPaint == nullptr) return nullptr;
  // Region and flag are taken before any message goes out. Whatever is invalidated from here on
  // collects in a fresh region and brings another WM_PAINT instead of being lost.
  const Region area = std::exchange(w->update, Region());
  const bool erase = std::exchange(w->erasePending, false);
  // Must come before the erase and the window's own drawing, since it overwrites the pixels in the
  // area.
  ShowBeneath(*w, area);
  const HDC dc = MakeWindowDc(*w);
  const HRGN clip = CreateRectRgn(0, 0, 0, 0);
  SetRegion(clip, area);
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  std::memset(lpPaint, 0, sizeof *lpPaint);
  lpPaint->hdc = dc;
  lpPaint->rcPaint = area.Empty() ? RECT{} : area.Bounds();
  if (erase) {
    lpPaint->fErase = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0 ? TRUE : FALSE;
  }
  return dc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (lpPaint == nullptr) return FALSE;
  // Validation already happened in BeginPaint, so only the DC is left to give back.
  ReleaseDC(hWnd, lpPaint->hdc);
  return TRUE;
}
