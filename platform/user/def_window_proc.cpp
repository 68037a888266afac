/*
 * Gives windows their default behaviour for messages their own procedures leave alone: title text,
 * client area, background, cursor, activation, and the size and move messages that follow a
 * position change. DefWindowProcA looks up the window object first, answers 0 when there is none,
 * and then picks the case, leaving erasing, control colours and hit testing to small helpers. Some
 * cases send further messages, whose handlers may destroy the window, so the object pointer must
 * not be used after such a send without looking it up again.
 */
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window_object.h"

using uao::user::detail::FindWindowObject;
using uao::user::detail::Window;

namespace uao::user::detail {

// The borders add up and apply to all four sides. With both styles the inset is 3, so a window at
// (10,10)-(110,60) gets the client rectangle (13,13)-(107,57).
RECT ClientRectFor(DWORD style, DWORD exStyle, const RECT& windowRect) {
  LONG inset = 0;
  if ((style & WS_BORDER) != 0) inset += 1;
  if ((exStyle & WS_EX_CLIENTEDGE) != 0) inset += 2;
  RECT client{windowRect.left + inset, windowRect.top + inset, windowRect.right - inset, windowRect.bottom - inset};
  // A window narrower than its two borders would come out inverted: width 4 with inset 3 gives
  // left 3 and right 1. Raising right to left makes the client area empty instead.
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  return client;
}

}  // namespace uao::user::detail

namespace {

// A class brush of (HBRUSH)(COLOR_... + 1) names a system colour.
HBRUSH ClassBrush(HBRUSH brush) {
  const auto value = reinterpret_cast<uintptr_t>(brush);
  // Null is 0 and stays null, which is why colour index 0 has to arrive as 1. Values above the
  // range are taken as real brush handles.
  if (value >= 1 && value <= static_cast<uintptr_t>(COLOR_INFOBK) + 1)
    return GetSysColorBrush(static_cast<int>(value - 1));
  return brush;
}

LRESULT EraseBackground(HWND hWnd, const Window& w, HDC hdc) {
  const HBRUSH brush = ClassBrush(w.cls->info.hbrBackground);
  // Answering 0 tells the sender that the background was not erased.
  if (brush == nullptr) return 0;
  RECT client{};
  GetClientRect(hWnd, &client);
  FillRect(hdc, &client, brush);
  return 1;
}

// The colours every control kind gets unless its parent answers WM_CTLCOLOR... itself.
LRESULT ControlColors(UINT msg, HDC hdc) {
  const bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(hdc, GetSysColor(window ? COLOR_WINDOW : COLOR_3DFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_3DFACE));
}

LRESULT HitTest(HWND hWnd, LPARAM lParam) {
  // The coordinates are signed 16-bit values. Without the SHORT cast, a point at x = -10 would be
  // read as 65526.
  POINT p{static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam))),
          static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lParam)))};
  RECT window{};
  GetWindowRect(hWnd, &window);
  if (p.x < window.left || p.x >= window.right || p.y < window.top || p.y >= window.bottom) return HTNOWHERE;
  // From here on p is relative to the client origin, so the client test can compare against 0.
  ScreenToClient(hWnd, &p);
  RECT client{};
  GetClientRect(hWnd, &client);
  return p.x >= 0 && p.x < client.right && p.y >= 0 && p.y < client.bottom ? HTCLIENT : HTBORDER;
}

}  // namespace

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return 0;
  switch (Msg) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (cs != nullptr && cs->lpszName != nullptr) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      // The rectangle comes in as the window rectangle and goes back, in place, as the client
      // rectangle.
      if (rect != nullptr) *rect = uao::user::detail::ClientRectFor(w->style, w->exStyle, *rect);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<LPCSTR>(lParam);
      w->text = text != nullptr ? text : "";
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPSTR>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      // One byte is kept for the terminator: with wParam 5, "Dialog" is cut to "Dial" and the
      // answer is 4. The test above keeps wParam - 1 from wrapping at 0.
      const size_t count = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(buffer, w->text.data(), count);
      buffer[count] = '\0';
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      // Nothing is drawn, but the pair marks the area as painted; otherwise WM_PAINT would keep
      // coming.
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return EraseBackground(hWnd, *w, reinterpret_cast<HDC>(wParam));
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return ControlColors(Msg, reinterpret_cast<HDC>(wParam));
    case WM_NCHITTEST:
      return HitTest(hWnd, lParam);
    case WM_NCACTIVATE:
      return TRUE;
    case WM_SETCURSOR: {
      // A child's parent chooses first; the class cursor serves the client area.
      const HWND parent = (w->style & WS_CHILD) != 0 ? w->parent : nullptr;
      if (parent != nullptr && SendMessageA(parent, WM_SETCURSOR, wParam, lParam) != FALSE) return TRUE;
      // The parent's handler may have destroyed this window, so the old pointer cannot be trusted.
      if ((w = FindWindowObject(hWnd)) == nullptr) return FALSE;
      if (LOWORD(static_cast<uintptr_t>(lParam)) == HTCLIENT && w->cls->info.hCursor != nullptr) {
        SetCursor(w->cls->info.hCursor);
        return TRUE;
      }
      return FALSE;
    }
    case WM_MOUSEACTIVATE: {
      const HWND parent = (w->style & WS_CHILD) != 0 ? w->parent : nullptr;
      if (parent != nullptr) {
        const LRESULT answer = SendMessageA(parent, WM_MOUSEACTIVATE, wParam, lParam);
        // A zero answer means the parent made no choice, and the window is activated as usual.
        if (answer != 0) return answer;
      }
      return MA_ACTIVATE;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(hWnd);
      return 0;
    case WM_CANCELMODE:
      // Capture held by another window is left alone.
      if (GetCapture() == hWnd) ReleaseCapture();
      return 0;
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (pos == nullptr) return 0;
      // A copy, because the WM_SIZE handler may destroy the window before WM_MOVE is built from
      // it.
      const RECT client = w->clientRect;
      if ((pos->flags & SWP_NOSIZE) == 0) {
        SendMessageA(
            hWnd, WM_SIZE, SIZE_RESTORED,
            MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
      }
      if ((pos->flags & SWP_NOMOVE) == 0 && IsWindow(hWnd)) {
        SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top)));
      }
      return 0;
    }
    default:
      return 0;
  }
}
