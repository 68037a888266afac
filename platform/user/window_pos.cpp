// Placement, z-order, showing and hiding, and the window tree walked by position.
#include <algorithm>

#include "platform/gdi/region.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window_object.h"

using uao::gdi::Region;
using uao::user::detail::FindWindowObject;
using uao::user::detail::Window;

namespace uao::user::detail {
namespace {

// Returns the live list itself, not a copy, so Reorder can edit it in place. Null means that the
// parent can't be found from this thread.
std::vector<HWND>* SiblingsOf(const Window& w) {
  if (w.parent == nullptr) return &TopLevels();
  Window* parent = FindWindowObject(w.parent);
  return parent != nullptr ? &parent->children : nullptr;
}

// Returns whether the order changed.
bool Reorder(HWND hWnd, HWND insertAfter) {
  Window* w = FindWindowObject(hWnd);
  std::vector<HWND>* siblings = w != nullptr ? SiblingsOf(*w) : nullptr;
  // There is no separate topmost band: HWND_TOPMOST acts like HWND_TOP below, and HWND_NOTOPMOST
  // leaves the order alone.
  if (siblings == nullptr || insertAfter == HWND_NOTOPMOST || insertAfter == hWnd) return false;
  const std::vector<HWND> before = *siblings;
  siblings->erase(std::remove(siblings->begin(), siblings->end(), hWnd), siblings->end());
  // Taken only after the erase, which invalidates earlier iterators. With A, B, C and C going
  // after A, the erase leaves A, B and the insert gives A, C, B. An insertAfter that is not a
  // sibling leaves this at the front, so the window goes to the top.
  auto at = siblings->begin();
  if (insertAfter == HWND_BOTTOM) {
    at = siblings->end();
  } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST) {
    const auto sibling = std::find(siblings->begin(), siblings->end(), insertAfter);
    if (sibling != siblings->end()) at = sibling + 1;
  }
  siblings->insert(at, hWnd);
  return *siblings != before;
}

// Moves a rectangle to the origin so that only sizes are compared: {10, 20, 110, 70} becomes {0,
// 0, 100, 50}.
RECT SizeRect(const RECT& r) { return RECT{0, 0, r.right - r.left, r.bottom - r.top}; }

// The parts of a that b does not cover, as a region.
Region Uncovered(const RECT& a, const RECT& b) { return Region::Combine(Region(a), Region(b), RGN_DIFF); }

void InvalidateRegion(HWND hWnd, const Region& area) {
  for (const RECT& r : area.Rects()) InvalidateRect(hWnd, &r, TRUE);
}

// Right and bottom edges are outside, so two windows that share an edge never both claim a point
// on it.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The handle must name a live window of this thread. The screen point is passed down unchanged
// because each level converts it to its own client coordinates, the ones its children's window
// rectangles use. A point on the border or outside the client area belongs to the window itself.
HWND DeepestAt(HWND hWnd, POINT screen) {
  const Window* w = FindWindowObject(hWnd);
  RECT client{};
  GetClientRect(hWnd, &client);
  POINT local = screen;
  ScreenToClient(hWnd, &local);
  if (!Contains(client, local)) return hWnd;
  for (HWND child : w->children) {
    const Window* c = FindWindowObject(child);
    // A hidden or disabled child lets the point through to a lower sibling, or to this window if
    // none takes it.
    if (c == nullptr || (c->style & WS_VISIBLE) == 0 || (c->style & WS_DISABLED) != 0) continue;
    if (Contains(c->windowRect, local)) return DeepestAt(child, screen);
  }
  return hWnd;
}

bool EnumTree(HWND hWnd, WNDENUMPROC proc, LPARAM lParam) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return true;
  // The callback may create, destroy or reorder windows, so the walk uses a copy of the list and
  // skips handles that have died since. Each child is reported before its own children, and a
  // false result ends the walk at every level.
  const std::vector<HWND> children = w->children;
  for (HWND child : children) {
    if (!IsWindow(child)) continue;
    if (!proc(child, lParam) || !EnumTree(child, proc, lParam)) return false;
  }
  return true;
}

}  // namespace

bool PlaceWindow(HWND hWnd, const RECT& windowRect) {
  Window* w = FindWindowObject(hWnd);
  w->windowRect = windowRect;
  RECT client = windowRect;
  // The procedure receives the whole window rectangle and shrinks it in place to the client area.
  // It may also destroy the window, hence the second lookup before anything is stored.
  SendMessageA(hWnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  w = FindWindowObject(hWnd);
  if (w == nullptr) return false;
  w->clientRect = client;
  FitSurface(*w);
  return true;
}

void SetShown(HWND hWnd, bool show) {
  Window* w = FindWindowObject(hWnd);
  if (w == nullptr || ((w->style & WS_VISIBLE) != 0) == show) return;
  if (show) {
    w->style |= WS_VISIBLE;
    // Nothing in a hidden tree was kept up to date.
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  } else {
    // The window rectangle is already in the parent's client coordinates, so it can be invalidated
    // there as it is.
    if (w->parent != nullptr && IsWindowVisible(w->parent)) InvalidateRect(w->parent, &w->windowRect, TRUE);
    LeaveTree(hWnd, false);
    // The window may be gone once focus and activation have moved, so the old pointer can't be
    // used.
    if ((w = FindWindowObject(hWnd)) == nullptr) return;
    w->style &= ~WS_VISIBLE;
  }
  NotifyPlaced(hWnd);
}

}  // namespace uao::user::detail

using namespace uao::user::detail;  // NOLINT(google-build-using-namespace): the file implements this layer

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags) {
  Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return FALSE;
  // Copies, because PlaceWindow overwrites both rectangles and the repaint below compares old with
  // new.
  const RECT oldRect = w->windowRect;
  const RECT oldClient = w->clientRect;
  // The WM_WINDOWPOSCHANGING handler may edit this struct, so the steps after the message read pos
  // rather than the parameters. SWP_NOMOVE and SWP_NOSIZE are first turned into the current
  // position and size, so the handler sees real numbers.
  WINDOWPOS pos{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags};
  if ((uFlags & SWP_NOMOVE) != 0) {
    pos.x = oldRect.left;
    pos.y = oldRect.top;
  }
  if ((uFlags & SWP_NOSIZE) != 0) {
    pos.cx = oldRect.right - oldRect.left;
    pos.cy = oldRect.bottom - oldRect.top;
  }
  if ((uFlags & SWP_NOSENDCHANGING) == 0) {
    SendMessageA(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (FindWindowObject(hWnd) == nullptr) return FALSE;
  }
  // A negative size counts as zero: x 10 with cx -5 gives left and right both 10.
  const RECT newRect{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
  const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
  const bool sized = newRect.right - newRect.left != oldRect.right - oldRect.left ||
                     newRect.bottom - newRect.top != oldRect.bottom - oldRect.top;
  bool changed = false;
  if ((pos.flags & SWP_NOZORDER) == 0) changed = Reorder(hWnd, pos.hwndInsertAfter);
  // SWP_FRAMECHANGED asks for the client area to be computed again even when the rectangle stays
  // the same.
  if (moved || sized || (pos.flags & SWP_FRAMECHANGED) != 0) {
    if (!PlaceWindow(hWnd, newRect)) return FALSE;
    changed = true;
  }
  w = FindWindowObject(hWnd);
  // Read before SWP_SHOWWINDOW is handled: a window shown by this call is invalidated as a whole
  // in SetShown instead.
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  if (changed && (pos.flags & SWP_NOREDRAW) == 0 && wasVisible) {
    // Only what the window left behind needs repainting: going from {0, 0, 100, 50} to {30, 0,
    // 130, 50} uncovers {0, 0, 30, 50} in the parent.
    if (w->parent != nullptr && (moved || sized)) InvalidateRegion(w->parent, Uncovered(oldRect, newRect));
    const RECT now = SizeRect(w->clientRect);
    const UINT redraw = w->cls->info.style & (CS_HREDRAW | CS_VREDRAW);
    // True for any change of width, narrowing included; taller works the same way for height.
    const bool wider = now.right != oldClient.right - oldClient.left;
    const bool taller = now.bottom != oldClient.bottom - oldClient.top;
    if (((redraw & CS_HREDRAW) != 0 && wider) || ((redraw & CS_VREDRAW) != 0 && taller)) {
      InvalidateRect(hWnd, nullptr, TRUE);
    } else if (wider || taller) {
      // FitSurface kept the pixels that still fit, so only new area is invalidated. Growing from
      // 100 x 50 to 120 x 50 gives the strip {100, 0, 120, 50}; shrinking gives an empty region.
      InvalidateRegion(hWnd, Uncovered(now, SizeRect(oldClient)));
    }
  }
  // Done after placement, so that showing and hiding invalidate the new rectangle. With both flags
  // set the window ends up hidden.
  if ((pos.flags & SWP_SHOWWINDOW) != 0) SetShown(hWnd, true);
  if ((pos.flags & SWP_HIDEWINDOW) != 0) SetShown(hWnd, false);
  if (!IsWindow(hWnd)) return TRUE;
  if (changed) NotifyPlaced(hWnd);
  // Tells the WM_WINDOWPOSCHANGED handler what really stayed the same, even if the caller didn't
  // pass these flags.
  if (!moved) pos.flags |= SWP_NOMOVE;
  if (!sized) pos.flags |= SWP_NOSIZE;
  pos.x = newRect.left;
  pos.y = newRect.top;
  SendMessageA(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  w = FindWindowObject(hWnd);
  // Looked up again because the handler may have destroyed the window. Child windows are never
  // activated here.
  if (w != nullptr && w->parent == nullptr && (pos.flags & SWP_NOACTIVATE) == 0 && IsWindowVisible(hWnd) &&
      IsWindowEnabled(hWnd)) {
    SetActiveWindow(hWnd);
  }
  return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  // SWP_NOZORDER makes the null insert-after handle irrelevant; otherwise it would equal HWND_TOP.
  // Without bRepaint the window is still placed and its surface resized, but SetWindowPos
  // invalidates nothing.
  return SetWindowPos(hWnd, nullptr, x, y, nWidth, nHeight,
                      SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is left out, so a visible, enabled top-level window is also activated.
BOOL BringWindowToTop(HWND hWnd) { return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Minimized and maximized states are not tracked: the show command is either normal or hidden, and
// the rectangle is the current one.
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr || lpwndpl == nullptr) return FALSE;
  *lpwndpl = WINDOWPLACEMENT{sizeof(WINDOWPLACEMENT),
                             0,
                             static_cast<UINT>((w->style & WS_VISIBLE) != 0 ? SW_SHOWNORMAL : SW_HIDE),
                             POINT{-1, -1},
                             POINT{-1, -1},
                             w->windowRect};
  return TRUE;
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl) {
  if (FindWindowObject(hWnd) == nullptr || lpwndpl == nullptr) return FALSE;
  const RECT& r = lpwndpl->rcNormalPosition;
  // Placing comes before showing, so a hidden window appears at its new position.
  SetWindowPos(hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hWnd, static_cast<int>(lpwndpl->showCmd));
  return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL /*bMenu*/, DWORD dwExStyle) {
  if (lpRect == nullptr) return FALSE;
  // Measures the borders on a 100 x 100 sample, which works as long as they don't depend on the
  // window's size. If the sample's client area were {4, 23, 96, 96}, the rectangle would grow by 4
  // on the left, right and bottom and by 23 at the top.
  const RECT inner = ClientRectFor(dwStyle, dwExStyle, RECT{0, 0, 100, 100});
  lpRect->left -= inner.left;
  lpRect->top -= inner.top;
  lpRect->right += 100 - inner.right;
  lpRect->bottom += 100 - inner.bottom;
  return TRUE;
}

// A null window stands for the screen, with origin 0, 0. One shift serves all points: from origin
// (100, 50) to origin (30, 20) it is (70, 30), so (5, 5) becomes (75, 35).
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  POINT from{};
  POINT to{};
  if (hWndFrom != nullptr && !ClientToScreen(hWndFrom, &from)) return 0;
  if (hWndTo != nullptr && !ClientToScreen(hWndTo, &to)) return 0;
  const LONG dx = from.x - to.x;
  const LONG dy = from.y - to.y;
  for (UINT i = 0; lpPoints != nullptr && i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  // Horizontal shift in the low word, vertical in the high word. Zero is ambiguous: it means
  // failure or two equal origins.
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return nullptr;
  if (uCmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (uCmd == GW_OWNER) return w->owner;
  const std::vector<HWND>* siblings = SiblingsOf(*w);
  if (siblings == nullptr || siblings->empty()) return nullptr;
  const auto self = std::find(siblings->begin(), siblings->end(), hWnd);
  switch (uCmd) {
    case GW_HWNDFIRST:
      return siblings->front();
    case GW_HWNDLAST:
      return siblings->back();
    case GW_HWNDNEXT:
      // Lists run topmost first, so next is the window just below and previous the one just above.
      return self != siblings->end() && self + 1 != siblings->end() ? *(self + 1) : nullptr;
    case GW_HWNDPREV:
      return self != siblings->end() && self != siblings->begin() ? *(self - 1) : nullptr;
    default:
      return nullptr;
  }
}

HWND GetAncestor(HWND hWnd, UINT gaFlags) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return nullptr;
  switch (gaFlags) {
    case GA_PARENT:
      return w->parent;
    case GA_ROOT:
      return TopLevelOf(hWnd);
    case GA_ROOTOWNER: {
      // Climbs parents to the top-level window first, then follows owners until a window has none.
      HWND root = TopLevelOf(hWnd);
      while (HWND owner = GetWindow(root, GW_OWNER)) root = owner;
      return root;
    }
    default:
      return nullptr;
  }
}

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (lpEnumFunc == nullptr || FindWindowObject(hWndParent) == nullptr) return FALSE;
  // The result is dropped on purpose of the return value: TRUE comes back even if the callback
  // stopped the walk early.
  EnumTree(hWndParent, lpEnumFunc, lParam);
  return TRUE;
}

HWND WindowFromPoint(POINT point) {
  for (HWND top : TopLevels()) {
    const Window* w = FindWindowObject(top);
    if (w == nullptr || (w->style & WS_VISIBLE) == 0 || !Contains(w->windowRect, point)) continue;
    // The topmost visible window under the point decides alone; if it is disabled the answer is
    // null, not a window beneath it.
    return (w->style & WS_DISABLED) != 0 ? nullptr : DeepestAt(top, point);
  }
  return nullptr;
}

// Looks at direct children only and takes the point in the parent's client coordinates. A child
// ruled out by a flag lets a lower sibling match; with no match the parent itself is returned, and
// null only for a bad handle or a point outside the client area.
HWND ChildWindowFromPointEx(HWND hWndParent, POINT point, UINT uFlags) {
  const Window* w = FindWindowObject(hWndParent);
  RECT client{};
  if (w == nullptr || !GetClientRect(hWndParent, &client) || !Contains(client, point)) return nullptr;
  for (HWND child : w->children) {
    const Window* c = FindWindowObject(child);
    if (c == nullptr || !Contains(c->windowRect, point)) continue;
    if ((uFlags & CWP_SKIPINVISIBLE) != 0 && (c->style & WS_VISIBLE) == 0) continue;
    if ((uFlags & CWP_SKIPDISABLED) != 0 && (c->style & WS_DISABLED) != 0) continue;
    if ((uFlags & CWP_SKIPTRANSPARENT) != 0 && (c->exStyle & WS_EX_TRANSPARENT) != 0) continue;
    return child;
  }
  return hWndParent;
}

// CWP_ALL sets no skip flag, so hidden and disabled children count too.
HWND ChildWindowFromPoint(HWND hWndParent, POINT point) { return ChildWindowFromPointEx(hWndParent, point, CWP_ALL); }
