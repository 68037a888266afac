// The STATIC control: text (left, centred, right, wrapped or not), filled and framed
// rectangles, etched frames and owner-drawn statics.
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/control_draw.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace uao::user::controls {
namespace {

// Per-window state, allocated at WM_NCCREATE and freed at WM_NCDESTROY. The window's extra bytes
// hold the only pointer to it.
struct Static {
  HFONT font = nullptr;
};

// Null until WM_NCCREATE has stored the pointer and again once WM_NCDESTROY has cleared it, so
// callers have to check.
Static* StaticOf(HWND hwnd) { return reinterpret_cast<Static*>(GetWindowLongPtrA(hwnd, 0)); }

void PaintText(HWND hwnd, HDC dc, const RECT& client, DWORD style) {
  const DWORD type = style & SS_TYPEMASK;
  UINT format = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
  if (type == SS_CENTER) format = DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
  if (type == SS_RIGHT) format = DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS;
  if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) format = DT_LEFT | DT_SINGLELINE | DT_EXPANDTABS;
  if ((style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
  // DT_VCENTER works only together with DT_SINGLELINE, so vertical centring gives up word wrapping
  // whatever the type asked for.
  if ((style & SS_CENTERIMAGE) != 0) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  const int length = GetWindowTextLengthA(hwnd);
  // One byte more than the text, because GetWindowTextA counts the terminating null in the size it
  // is given. DrawTextA then gets the length without it.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(hwnd, text.data(), length + 1);
  // Paint calls ControlColor before this, so the grey of a disabled control replaces any text
  // colour chosen there.
  if (IsWindowEnabled(hwnd) == FALSE) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  RECT r = client;
  DrawTextA(dc, text.data(), length, &r, format);
}

void Paint(HWND hwnd, const Static& s) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  const auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  const DWORD type = style & SS_TYPEMASK;
  // Selected before the switch so that the colour request, an owner-drawing parent and DrawTextA
  // all find the control's font in the DC. The old font goes back before EndPaint.
  const HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  switch (type) {
    case SS_BLACKRECT:
      FillSolid(dc, client, GetSysColor(COLOR_WINDOWFRAME));
      break;
    case SS_GRAYRECT:
      FillSolid(dc, client, GetSysColor(COLOR_3DSHADOW));
      break;
    case SS_WHITERECT:
      FillSolid(dc, client, GetSysColor(COLOR_3DHIGHLIGHT));
      break;
    case SS_BLACKFRAME:
      Frame(dc, client, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
      break;
    case SS_GRAYFRAME:
      Frame(dc, client, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DSHADOW));
      break;
    case SS_WHITEFRAME:
      Frame(dc, client, GetSysColor(COLOR_3DHIGHLIGHT), GetSysColor(COLOR_3DHIGHLIGHT));
      break;
    // Two frames offset by one pixel make the groove. For a 100 by 20 client the shadow frame
    // spans (0,0)-(99,19) and the highlight (1,1)-(100,20); the highlight comes second and wins
    // where they cross.
    case SS_ETCHEDFRAME:
      Frame(dc, RECT{client.left, client.top, client.right - 1, client.bottom - 1}, GetSysColor(COLOR_3DSHADOW),
            GetSysColor(COLOR_3DSHADOW));
      Frame(dc, RECT{client.left + 1, client.top + 1, client.right, client.bottom}, GetSysColor(COLOR_3DHIGHLIGHT),
            GetSysColor(COLOR_3DHIGHLIGHT));
      break;
    // Nothing is filled here and WM_ERASEBKGND does not erase either, so the background is left to
    // the parent's WM_DRAWITEM handler. Without a parent nothing is drawn.
    case SS_OWNERDRAW:
      if (const HWND parent = GetParent(hwnd)) {
        DRAWITEMSTRUCT item{ODT_STATIC,
                            static_cast<UINT>(GetDlgCtrlID(hwnd)),
                            0,
                            ODA_DRAWENTIRE,
                            IsWindowEnabled(hwnd) != FALSE ? 0u : static_cast<UINT>(ODS_DISABLED),
                            hwnd,
                            dc,
                            client,
                            0};
        SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
      }
      break;
    default: {
      const HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
      FillBackground(dc, client, brush);
      PaintText(hwnd, dc, client, style);
      break;
    }
  }
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    // Default handling goes first: if it refuses the window, nothing has been allocated yet.
    if (DefWindowProcA(hwnd, msg, wParam, lParam) == FALSE) return FALSE;
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new Static));
    return TRUE;
  }
  Static* s = StaticOf(hwnd);
  // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE, when there is no state
  // yet.
  if (s == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCDESTROY:
      // The slot is cleared before the delete, so a message that arrives during or after the
      // default handling finds null and not a dangling pointer.
      SetWindowLongPtrA(hwnd, 0, 0);
      delete s;
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased. Paint fills it together with the content, which avoids a
      // flash between the two.
      return 1;
    case WM_SETTEXT: {
      // The default handler stores the new text; the repaint reads it back with GetWindowTextA, so
      // the order matters only in that both happen before the next WM_PAINT.
      const LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    case WM_SETFONT:
      // Only the handle is kept. The font still belongs to the sender and is not deleted with the
      // control.
      s->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(static_cast<uintptr_t>(lParam)) != 0) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterStaticClass() {
  WNDCLASSA wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = StaticProc;
  // Room for the one pointer that StaticOf reads at offset 0.
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = WC_STATICA;
  RegisterClassA(&wc);
}

}  // namespace uao::user::controls
