#include <algorithm>
#include <cstring>

#include "platform/user/window_object.h"

using uao::user::detail::FindWindowObject;
using uao::user::detail::Window;

namespace uao::user::detail {

RECT ClientRectFor(DWORD style, DWORD exStyle, const RECT& windowRect) {
  LONG inset = 0;
  if ((style & WS_BORDER) != 0) inset += 1;
  if ((exStyle & WS_EX_CLIENTEDGE) != 0) inset += 2;
  RECT client{windowRect.left + inset, windowRect.top + inset, windowRect.right - inset, windowRect.bottom - inset};
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  return client;
}

}  // namespace uao::user::detail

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
      const size_t count = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(buffer, w->text.data(), count);
      buffer[count] = '\0';
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    default:
      return 0;
  }
}
