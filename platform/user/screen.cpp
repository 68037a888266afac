// Composing what the screen shows of windows, and telling the display about changes.
#include <algorithm>
#include <cstring>

#include "platform/gdi/surface.h"
#include "platform/user/input_internal.h"
#include "platform/user/paint.h"
#include "platform/user/paint_internal.h"
#include "platform/user/screen.h"
#include "platform/user/window_object.h"

namespace uao::user::detail {
namespace {

// Not thread_local: one observer hears about the windows of every thread. Null when none is set.
DisplayObserver* g_observer = nullptr;

RECT Intersect(const RECT& a, const RECT& b) {
  // Rectangles that do not meet collapse to zero size instead of a negative one: {0, 0, 10, 10}
  // and {20, 0, 30, 10} give {20, 0, 20, 10}, and loops over the result do nothing.
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Offset(const RECT& r, LONG dx, LONG dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

void Fill(gdi::Surface& target, const RECT& area, const RECT& clip, COLORREF color) {
  const RECT r = Intersect(area, clip);
  const uint32_t pixel = gdi::ColorToRgb(color);
  for (LONG y = r.top; y < r.bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(target.Row(y));
    std::fill(row + r.left, row + r.right, pixel);
  }
}

// One ring of a frame: top and left in one colour, bottom and right in another.
void Ring(gdi::Surface& target, const RECT& r, const RECT& clip, COLORREF topLeft, COLORREF bottomRight) {
  // The top and left strips stop one pixel short, so the top-right and bottom-left corners take
  // the second colour. For {0, 0, 10, 10} the top covers x 0 to 8 and the right strip fills x 9.
  Fill(target, RECT{r.left, r.top, r.right - 1, r.top + 1}, clip, topLeft);
  Fill(target, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, clip, topLeft);
  Fill(target, RECT{r.left, r.bottom - 1, r.right, r.bottom}, clip, bottomRight);
  Fill(target, RECT{r.right - 1, r.top, r.right, r.bottom}, clip, bottomRight);
}

// Target coordinates are screen coordinates minus origin.
void DrawFrame(const Window& w, gdi::Surface& target, const RECT& outer, const RECT& clip) {
  RECT r = outer;
  if ((w.style & WS_BORDER) != 0) {
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    Ring(target, r, clip, frame, frame);
    r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  if ((w.exStyle & WS_EX_CLIENTEDGE) != 0) {
    // Dark above and light below makes the edge look sunken. With WS_BORDER as well, the frame is
    // three pixels wide: one for the border and two for the edge.
    Ring(target, r, clip, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    Ring(target, r, clip, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
  }
}

// at is where the source's (0, 0) falls in the target, and area is in target coordinates: with
// at.x 5 and area.left 8, copying starts at source x 3. The caller must clip area to both
// surfaces. Pixels are four bytes on both sides.
void CopyPixels(const gdi::Surface& from, POINT at, gdi::Surface& target, const RECT& area) {
  for (LONG y = area.top; y < area.bottom; ++y) {
    const int sy = y - at.y;
    const int sx = area.left - at.x;
    std::memcpy(target.Row(y) + static_cast<size_t>(area.left) * 4, from.Row(sy) + static_cast<size_t>(sx) * 4,
                static_cast<size_t>(area.right - area.left) * 4);
  }
}

void InvertCaret(gdi::Surface& target, POINT origin, HWND root) {
  HWND window = nullptr;
  RECT caret{};
  if (!ShownCaret(window, caret) || (window != root && !IsChild(root, window))) return;
  const Window* w = FindWindowObject(window);
  const POINT client = ClientOrigin(*w);
  RECT bounds{0, 0, w->clientRect.right - w->clientRect.left, w->clientRect.bottom - w->clientRect.top};
  // The caret is clipped in client coordinates first, then moved to the target and clipped again
  // to its size.
  const RECT r = Intersect(Offset(Intersect(caret, bounds), client.x - origin.x, client.y - origin.y),
                           RECT{0, 0, target.Width(), target.Height()});
  for (LONG y = r.top; y < r.bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(target.Row(y));
    // Flips the three colour bytes and leaves the top byte alone, so black turns white.
    for (LONG x = r.left; x < r.right; ++x) row[x] ^= 0x00FFFFFFu;
  }
}

std::unique_ptr<gdi::Surface> Capture(HWND hWnd, bool withFrame) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return nullptr;
  RECT area{};
  if (withFrame) {
    GetWindowRect(hWnd, &area);
  } else {
    const POINT client = ClientOrigin(*w);
    area = RECT{client.x, client.y, client.x + w->clientRect.right - w->clientRect.left,
                client.y + w->clientRect.bottom - w->clientRect.top};
  }
  // An empty window still gives a surface of one pixel.
  const int width = std::max<int>(area.right - area.left, 1);
  const int height = std::max<int>(area.bottom - area.top, 1);
  std::unique_ptr<gdi::Surface> out = gdi::Surface::Create(width, -height, 32);
  if (!out) return nullptr;
  const POINT origin{area.left, area.top};
  // A hidden window shows nothing on the screen, yet a test may still ask what it holds.
  Window* self = FindWindowObject(hWnd);
  const DWORD style = self->style;
  // Compose skips hidden windows, so the root's bit is forced on for the call and the saved style
  // put back after it. Hidden children keep their state and stay out of the picture.
  self->style |= WS_VISIBLE;
  Compose(hWnd, *out, origin, RECT{0, 0, width, height}, nullptr);
  if ((self = FindWindowObject(hWnd)) != nullptr) self->style = style;
  InvertCaret(*out, origin, hWnd);
  return out;
}

}  // namespace

bool Compose(HWND root, gdi::Surface& target, POINT origin, const RECT& clip, HWND stopAt) {
  // Tested before visibility and clip, so reaching stopAt ends the walk even where nothing of it
  // would show.
  if (root == stopAt) return true;
  Window* w = FindWindowObject(root);
  if (w == nullptr || (w->style & WS_VISIBLE) == 0 || IsEmpty(clip)) return false;
  RECT frame{};
  GetWindowRect(root, &frame);
  frame = Offset(frame, -origin.x, -origin.y);
  DrawFrame(*w, target, frame, clip);
  const POINT client = ClientOrigin(*w);
  const POINT at{client.x - origin.x, client.y - origin.y};
  FitSurface(*w);
  // The surface and the client rectangle both limit the copy: with a surface 100 wide and a client
  // area 80 wide, 80 columns are taken.
  const RECT clientArea{at.x, at.y, at.x + w->surface->Width(), at.y + w->surface->Height()};
  // The clip may reach past the target: a child's update region can outgrow its client area
  // when the child shrinks before it paints.
  const RECT inside =
      Intersect(Intersect(Intersect(clientArea, RECT{at.x, at.y, at.x + (w->clientRect.right - w->clientRect.left),
                                                     at.y + (w->clientRect.bottom - w->clientRect.top)}),
                          clip),
                RECT{0, 0, target.Width(), target.Height()});
  if (!IsEmpty(inside)) CopyPixels(*w->surface, at, target, inside);
  const std::vector<HWND> children = w->children;
  // The list runs topmost first, so walking it backwards lets higher siblings cover lower ones.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    // Passing inside as the clip confines a child, frame included, to its parent's client area. A
    // true result goes straight up through every level, so nothing above stopAt is drawn.
    if (Compose(*it, target, origin, inside, stopAt)) return true;
  }
  return false;
}

void ShowBeneath(Window& w, const gdi::Region& area) {
  // A top-level window has no parent whose pixels could show through.
  if (w.parent == nullptr || area.Empty()) return;
  FitSurface(w);
  const HWND top = TopLevelOf(w.handle);
  const POINT origin = ClientOrigin(w);
  // The window's own surface is the target, with its client corner as origin. If that corner is at
  // (120, 80) on the screen and the parent's at (100, 50), the parent's pixel (20, 30) lands on
  // (0, 0). Stopping at the window keeps its own pixels, its children and higher siblings out.
  for (const RECT& r : area.Rects()) Compose(top, *w.surface, origin, r, w.handle);
}

void NotifyChanged(HWND hWnd) {
  if (g_observer != nullptr) g_observer->Changed(TopLevelOf(hWnd));
}

void NotifyPlaced(HWND hWnd) {
  if (g_observer != nullptr) g_observer->Placed(TopLevelOf(hWnd));
}

void NotifyDestroyed(HWND hWnd) {
  // Passes the handle as given, without climbing to the top level as the other two notices do, so
  // the caller must name a top-level window.
  if (g_observer != nullptr) g_observer->Destroyed(hWnd);
}

}  // namespace uao::user::detail

namespace uao::user {

std::unique_ptr<gdi::Surface> CaptureClient(HWND hWnd) { return detail::Capture(hWnd, false); }

std::unique_ptr<gdi::Surface> CaptureWindow(HWND hWnd) { return detail::Capture(hWnd, true); }

std::vector<HWND> TopLevelWindows() { return detail::TopLevels(); }

// Handing back the old observer lets a caller put it back later; the old one is neither told nor
// deleted.
DisplayObserver* SetDisplayObserver(DisplayObserver* observer) { return std::exchange(detail::g_observer, observer); }

}  // namespace uao::user
