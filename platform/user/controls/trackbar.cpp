// The trackbar (msctls_trackbar32): a thumb on a channel over a range of positions, moved by
// the mouse and the keys, reporting each move to the parent with WM_HSCROLL (WM_VSCROLL when
// vertical): TB_LINEUP ... TB_BOTTOM, TB_THUMBTRACK while dragging, TB_THUMBPOSITION when
// the thumb is let go, and TB_ENDTRACK when a key or the mouse button is released.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_draw.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/win/rect.h"

namespace uao::user::controls {
namespace {

constexpr int kMargin = 8;  // From the ends of the control to the ends of the channel.
constexpr int kThumbWidth = 11;
constexpr int kChannelTop = 8;
constexpr int kChannelThickness = 4;
constexpr int kTicLength = 3;

// State of one trackbar, owned by its window through the extra bytes. Changes to pos go through
// SetPos or SetRange, which keep it within min and max.
struct Trackbar {
  HWND hwnd = nullptr;
  int min = 0;
  int max = 100;
  int pos = 0;
  int line = 1;
  int page = 20;
  bool pageSet = false;  // Otherwise the page follows the range (a fifth of it).
  int ticFreq = 1;
  std::vector<int> tics;  // Set with TBM_SETTIC.
  int thumbLength = 0;    // Across the channel; 0 fits the control.
  bool focused = false;
  // Set while the thumb is held. A button press sets either this or paging, and the release uses
  // them to choose which notifications to send.
  bool dragging = false;
  bool paging = false;
  // Distance along the channel from the thumb's centre to the point where it was grabbed, so that
  // the thumb does not jump under the pointer.
  int dragOffset = 0;
};

Trackbar* TrackbarOf(HWND hwnd) { return reinterpret_cast<Trackbar*>(GetWindowLongPtrA(hwnd, 0)); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
bool Vertical(HWND hwnd) { return (Style(hwnd) & TBS_VERT) != 0; }

// Geometry along the channel (x) and across it (y); a vertical trackbar swaps them.
struct Axis {
  int length;  // Along.
  int breadth;
};

// A client rectangle starts at (0,0), so right and bottom are its width and height.
Axis AxisOf(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return Vertical(hwnd) ? Axis{client.bottom, client.right} : Axis{client.right, client.bottom};
}

// Lets the geometry be written once, for the horizontal case: along 8 to 92 and across 8 to 12
// gives {8, 8, 92, 12}, or {8, 8, 12, 92} when vertical.
RECT Oriented(HWND hwnd, LONG along0, LONG across0, LONG along1, LONG across1) {
  return Vertical(hwnd) ? RECT{across0, along0, across1, along1} : RECT{along0, across0, along1, across1};
}

// A set length wins. Otherwise the thumb fills the breadth less the margins and the room for
// marks: a breadth of 30 with marks gives 30 - 8 - 6 = 16. It never gets shorter than 10 this way.
int ThumbLength(const Trackbar& t) {
  if (t.thumbLength > 0) return t.thumbLength;
  const int ticRoom = (Style(t.hwnd) & TBS_NOTICKS) != 0 ? 0 : kTicLength + 3;
  return std::max(kChannelThickness + 6, AxisOf(t.hwnd).breadth - 2 * (kChannelTop - 4) - ticRoom);
}

// At least 1 even in a tiny window, because PosAt divides by it.
int ChannelLength(const Trackbar& t) { return std::max(1, AxisOf(t.hwnd).length - 2 * kMargin); }

// Client coordinate of a position's centre. With a control 216 long the channel is 200, so
// position 25 of 0 to 100 lies at 8 + 25 * 200 / 100 = 58. The product is taken in 64 bits as it
// can exceed an int. An empty range puts everything at the start of the channel.
int Offset(const Trackbar& t, int pos) {
  if (t.max <= t.min) return kMargin;
  return kMargin + static_cast<int>(static_cast<int64_t>(pos - t.min) * ChannelLength(t) / (t.max - t.min));
}

// The inverse of Offset; points beyond the channel count as its nearest end.
int PosAt(const Trackbar& t, int along) {
  if (t.max <= t.min) return t.min;
  const int64_t span = t.max - t.min;
  const int64_t offset = std::clamp(along - kMargin, 0, ChannelLength(t));
  // Rounded to the nearest position.
  const int64_t length = ChannelLength(t);
  // Adding half the divisor rounds halves up. With a channel of 200 and a range of 0 to 100,
  // offset 51 is 25.5 positions: (51 * 100 * 2 + 200) / 400 = 26.
  return t.min + static_cast<int>((offset * span * 2 + length) / (2 * length));
}

RECT ChannelRect(const Trackbar& t) {
  return Oriented(t.hwnd, kMargin, kChannelTop, AxisOf(t.hwnd).length - kMargin, kChannelTop + kChannelThickness);
}

// Centred on the position and on the channel. The right edge is exclusive, so the odd width of 11
// runs from centre - 5 to centre + 6. A thumb too long to be centred across the channel starts at
// 0 instead of being cut off.
RECT ThumbRect(const Trackbar& t) {
  const int centre = Offset(t, t.pos);
  const int top = kChannelTop + kChannelThickness / 2 - ThumbLength(t) / 2;
  return Oriented(t.hwnd, centre - kThumbWidth / 2, std::max(0, top), centre + kThumbWidth / 2 + 1,
                  std::max(0, top) + ThumbLength(t));
}

// Builds the sorted marks without duplicates, both ends included. A range of 0 to 10 with
// TBS_AUTOTICKS and a frequency of 4 gives 0, 4, 8, 10. Painting and the TBM_GET... queries for
// marks share this list, so they agree.
std::vector<int> TicPositions(const Trackbar& t) {
  std::vector<int> positions;
  if ((Style(t.hwnd) & TBS_NOTICKS) != 0) return positions;
  positions.push_back(t.min);
  if ((Style(t.hwnd) & TBS_AUTOTICKS) != 0 && t.ticFreq > 0) {
    // Counted in 64 bits so that the step past a max near the top of int does not overflow.
    for (int64_t p = int64_t{t.min} + t.ticFreq; p < t.max; p += t.ticFreq) positions.push_back(static_cast<int>(p));
  }
  // Marks are checked against the range when set, but the range may have changed since. Those now
  // outside are skipped and not forgotten, so they return if the range grows again.
  for (int p : t.tics) {
    if (p > t.min && p < t.max) positions.push_back(p);
  }
  if (t.max > t.min) positions.push_back(t.max);
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

void Invalidate(const Trackbar& t) { InvalidateRect(t.hwnd, nullptr, FALSE); }

// Only the thumb codes carry the position, cut to 16 bits; for other values the parent asks with
// TBM_GETPOS. The send is synchronous and the parent may destroy the control in it, so t must not
// be used afterwards without fetching it again.
void Notify(const Trackbar& t, WORD code) {
  const HWND parent = GetParent(t.hwnd);
  if (parent == nullptr) return;
  const WORD pos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? static_cast<WORD>(t.pos) : 0;
  SendMessageA(parent, Vertical(t.hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos),
               reinterpret_cast<LPARAM>(t.hwnd));
}

bool SetPos(Trackbar& t, int pos) {
  // The inner max keeps the bounds in order, as std::clamp requires, when max lies below min; the
  // position is then min.
  pos = std::clamp(pos, t.min, std::max(t.min, t.max));
  if (pos == t.pos) return false;
  t.pos = pos;
  Invalidate(t);
  return true;
}

// Moves the thumb into the new range without telling the parent. Unless a page size was set, the
// page becomes a fifth of the range but at least 1: 20 for 0 to 100, 1 for 0 to 3.
void SetRange(Trackbar& t, int min, int max, bool redraw) {
  t.min = min;
  t.max = max;
  if (!t.pageSet) t.page = std::max(1, (max - min) / 5);
  t.pos = std::clamp(t.pos, t.min, std::max(t.min, t.max));
  if (redraw) Invalidate(t);
}

void Paint(Trackbar& t) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(t.hwnd, &ps);
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(t.hwnd, &client);
  FillBackground(dc, client, ControlColor(t.hwnd, dc, WM_CTLCOLORSTATIC));
  SunkenEdge(dc, ChannelRect(t));
  const RECT thumb = ThumbRect(t);
  // Marks start two pixels beyond the thumb, on its lower side, or its right side when vertical,
  // so they move with the thumb's length.
  const LONG ticStart = (Vertical(t.hwnd) ? thumb.right : thumb.bottom) + 2;
  const COLORREF ticColor = GetSysColor(COLOR_BTNTEXT);
  const std::vector<int> tics = TicPositions(t);
  for (size_t i = 0; i < tics.size(); ++i) {
    const int at = Offset(t, tics[i]);
    // The ends of the range have longer marks.
    const int length = i == 0 || i + 1 == tics.size() ? kTicLength + 1 : kTicLength;
    FillSolid(dc, Oriented(t.hwnd, at, ticStart, at + 1, ticStart + length), ticColor);
  }
  const RECT face = RaisedEdge(dc, thumb);
  FillSolid(dc, face, GetSysColor(IsWindowEnabled(t.hwnd) != FALSE ? COLOR_3DFACE : COLOR_3DLIGHT));
  if (t.focused) FocusFrame(dc, client);
  EndPaint(t.hwnd, &ps);
}

// A key moves the thumb and reports the move; false for keys the trackbar does not use.
bool OnKey(Trackbar& t, UINT key) {
  int pos = t.pos;
  WORD code = 0;
  switch (key) {
    case VK_LEFT:
    case VK_UP:
      pos -= t.line;
      code = TB_LINEUP;
      break;
    case VK_RIGHT:
    case VK_DOWN:
      pos += t.line;
      code = TB_LINEDOWN;
      break;
    case VK_PRIOR:
      pos -= t.page;
      code = TB_PAGEUP;
      break;
    case VK_NEXT:
      pos += t.page;
      code = TB_PAGEDOWN;
      break;
    case VK_HOME:
      pos = t.min;
      code = TB_TOP;
      break;
    case VK_END:
      pos = t.max;
      code = TB_BOTTOM;
      break;
    default:
      return false;
  }
  // The cases above may step past the range; SetPos clamps the result.
  SetPos(t, pos);
  // Sent even when the thumb was already at the end and did not move. Nothing reads t after it.
  Notify(t, code);
  return true;
}

int Along(const Trackbar& t, POINT p) { return Vertical(t.hwnd) ? p.y : p.x; }

LRESULT TrackbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    if (DefWindowProcA(hwnd, msg, wParam, lParam) == FALSE) return FALSE;
    auto* t = new Trackbar;
    t->hwnd = hwnd;
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(t));
    return TRUE;
  }
  Trackbar* t = TrackbarOf(hwnd);
  if (t == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  // Only meaningful for the TBM_ messages whose wParam is a redraw flag; other cases read wParam
  // themselves.
  const bool redraw = wParam != 0;
  switch (msg) {
    case WM_NCDESTROY:
      SetWindowLongPtrA(hwnd, 0, 0);
      delete t;
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      Paint(*t);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
    case WM_SIZE:
      Invalidate(*t);
      return 0;
    case WM_GETDLGCODE:
      // Keeps a dialog from taking the arrow keys to move the focus between controls.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      t->focused = msg == WM_SETFOCUS;
      Invalidate(*t);
      return 0;
    case WM_KEYDOWN:
      OnKey(*t, static_cast<UINT>(wParam));
      return 0;
    case WM_KEYUP:
      // The same keys that OnKey acts on, so a key that moved the thumb also ends the move with
      // TB_ENDTRACK.
      switch (wParam) {
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
          Notify(*t, TB_ENDTRACK);
          return 0;
        default:
          return 0;
      }
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus sends messages whose handlers may destroy this control, so the state is fetched
      // again before use.
      if ((t = TrackbarOf(hwnd)) == nullptr) return 0;
      const POINT p = PointFromLParam(lParam);
      const RECT thumb = ThumbRect(*t);
      // With the capture, moves and the release still arrive when the pointer leaves the control.
      SetCapture(hwnd);
      if (PtInRect(&thumb, p) != FALSE) {
        t->dragging = true;
        // If the centre is at 58 and the grab at 61, this is 3; a move to 71 then places the thumb
        // as if the pointer were at 68.
        t->dragOffset = Along(*t, p) - Offset(*t, t->pos);
        Invalidate(*t);
      } else {
        t->paging = true;
        // Decided before SetPos moves the thumb, as the notification below needs the same answer.
        // Each press moves one page towards the pointer.
        const bool before = Along(*t, p) < Offset(*t, t->pos);
        SetPos(*t, before ? t->pos - t->page : t->pos + t->page);
        Notify(*t, before ? TB_PAGEUP : TB_PAGEDOWN);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      // SetPos returns false while the pointer stays within the same position, so the parent hears
      // only of real changes.
      if (t->dragging && SetPos(*t, PosAt(*t, Along(*t, PointFromLParam(lParam)) - t->dragOffset))) {
        Notify(*t, TB_THUMBTRACK);
      }
      return 0;
    case WM_LBUTTONUP: {
      // Both flags are taken before ReleaseCapture, because that sends WM_CAPTURECHANGED, whose
      // case clears them.
      const bool dragged = std::exchange(t->dragging, false);
      const bool paged = std::exchange(t->paging, false);
      if (GetCapture() == hwnd) ReleaseCapture();
      if ((t = TrackbarOf(hwnd)) == nullptr) return 0;
      if (dragged) Notify(*t, TB_THUMBPOSITION);
      // The parent may have destroyed the control while handling TB_THUMBPOSITION, so the pointer
      // is fetched once more.
      if ((dragged || paged) && (t = TrackbarOf(hwnd)) != nullptr) Notify(*t, TB_ENDTRACK);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing the capture ends a drag silently: the thumb stays where it was last and no
      // notification follows.
      t->dragging = false;
      t->paging = false;
      return 0;
    case TBM_GETPOS:
      return t->pos;
    case TBM_SETPOS:
      SetPos(*t, static_cast<int>(lParam));
      // SetPos invalidates whenever the position changes, so a caller that wants no redraw has the
      // pending update taken back. Moves made by message are not reported to the parent.
      if (!redraw) ValidateRect(hwnd, nullptr);
      return 0;
    case TBM_SETRANGE:
      // Both ends come packed as signed 16-bit values, so a negative minimum keeps its sign. Wider
      // ranges need the separate minimum and maximum messages.
      SetRange(*t, static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam))),
               static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lParam))), redraw);
      return 0;
    case TBM_SETRANGEMIN:
      SetRange(*t, static_cast<int>(lParam), t->max, redraw);
      return 0;
    case TBM_SETRANGEMAX:
      SetRange(*t, t->min, static_cast<int>(lParam), redraw);
      return 0;
    case TBM_GETRANGEMIN:
      return t->min;
    case TBM_GETRANGEMAX:
      return t->max;
    case TBM_SETPAGESIZE: {
      const int old = t->page;
      t->page = static_cast<int>(lParam);
      // From now on SetRange leaves the page alone.
      t->pageSet = true;
      return old;
    }
    case TBM_GETPAGESIZE:
      return t->page;
    case TBM_SETLINESIZE: {
      const int old = t->line;
      t->line = static_cast<int>(lParam);
      return old;
    }
    case TBM_GETLINESIZE:
      return t->line;
    case TBM_SETTICFREQ:
      t->ticFreq = static_cast<int>(wParam);
      Invalidate(*t);
      return 0;
    case TBM_SETTIC:
      if (lParam < t->min || lParam > t->max) return FALSE;
      t->tics.push_back(static_cast<int>(lParam));
      Invalidate(*t);
      return TRUE;
    case TBM_CLEARTICS:
      // Removes only the marks set one by one; the ends and the automatic marks remain.
      t->tics.clear();
      if (redraw) Invalidate(*t);
      return 0;
    case TBM_GETNUMTICS:
      return static_cast<LRESULT>(TicPositions(*t).size());
    case TBM_GETTIC: {
      // The marks between the ends, in order.
      const std::vector<int> positions = TicPositions(*t);
      // Index 0 is the first mark after the minimum. With marks 0, 4, 8, 10, index 0 gives 4, 1
      // gives 8, and 2 would be the maximum, so it gives -1.
      const auto index = static_cast<size_t>(wParam) + 1;
      return positions.size() > 2 && index + 1 < positions.size() ? positions[index] : -1;
    }
    case TBM_GETTICPOS: {
      const std::vector<int> positions = TicPositions(*t);
      const auto index = static_cast<size_t>(wParam) + 1;
      // The same numbering as TBM_GETTIC, but answered as a client coordinate along the channel.
      return positions.size() > 2 && index + 1 < positions.size() ? Offset(*t, positions[index]) : -1;
    }
    case TBM_GETTHUMBRECT:
      if (auto* r = reinterpret_cast<RECT*>(lParam)) *r = ThumbRect(*t);
      return 0;
    case TBM_GETCHANNELRECT:
      if (auto* r = reinterpret_cast<RECT*>(lParam)) *r = ChannelRect(*t);
      return 0;
    case TBM_SETTHUMBLENGTH:
      // Without TBS_FIXEDLENGTH the request is ignored and the thumb goes on fitting the control.
      if ((Style(hwnd) & TBS_FIXEDLENGTH) != 0) {
        t->thumbLength = static_cast<int>(wParam);
        Invalidate(*t);
      }
      return 0;
    case TBM_GETTHUMBLENGTH:
      return ThumbLength(*t);
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterTrackbarClass() {
  WNDCLASSA wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = TrackbarProc;
  // Room for the state pointer that TrackbarOf reads at offset 0.
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = TRACKBAR_CLASSA;
  RegisterClassA(&wc);
}

}  // namespace uao::user::controls
