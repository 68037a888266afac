// The BUTTON control: push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons.
#include <algorithm>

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
#include "platform/win/rect.h"
#include "platform/win/resource.h"

namespace uao::user::controls {
namespace {

// Side in pixels of the square that holds a check box or a radio disc; the disc fills 12 of the
// 13.
constexpr int kBoxSize = 13;

// One per window: allocated in WM_NCCREATE, kept in the window's extra bytes and deleted in
// WM_NCDESTROY.
struct Button {
  HWND hwnd = nullptr;
  HFONT font = nullptr;
  // 0, 1 or 2 (unchecked, checked, indeterminate); Click steps through these numbers and
  // BM_GETSTATE ors them with its flags.
  UINT check = BST_UNCHECKED;
  bool pushed = false;    // Drawn pressed.
  bool tracking = false;  // The mouse holds it.
  // Set from the space key's press to its release or the loss of focus; it keeps key repeats out
  // and lets only a press begun here end in a click.
  bool spaceDown = false;
  bool focused = false;
};

// Null before WM_NCCREATE has stored the state and after WM_NCDESTROY has cleared it.
Button* ButtonOf(HWND hwnd) { return reinterpret_cast<Button*>(GetWindowLongPtrA(hwnd, 0)); }

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
// The type is a number in the low style bits, not a set of flags, so it is compared with ==.
DWORD Type(HWND hwnd) { return Style(hwnd) & BS_TYPEMASK; }

bool IsCheck(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

void Invalidate(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Unchecks the other automatic radio buttons of the button's group: the siblings from the
// item with WS_GROUP before it up to the next item with WS_GROUP.
void UncheckGroup(HWND hwnd) {
  const HWND parent = GetParent(hwnd);
  if (parent == nullptr) return;
  HWND first = hwnd;
  // Stops at once when the button itself carries WS_GROUP, and at the first sibling when none
  // before it does.
  while ((Style(first) & WS_GROUP) == 0) {
    const HWND prev = GetWindow(first, GW_HWNDPREV);
    if (prev == nullptr) break;
    first = prev;
  }
  for (HWND item = first; item != nullptr; item = GetWindow(item, GW_HWNDNEXT)) {
    // The first item may carry WS_GROUP without ending the walk. With A (group), B, C, D (group)
    // and a click on C, the walk starts at A, unchecks A and B, skips C and stops at D.
    if (item != first && (Style(item) & WS_GROUP) != 0) break;
    if (item != hwnd && Type(item) == BS_AUTORADIOBUTTON) SendMessageA(item, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// Changes the check state before BN_CLICKED goes out, so a parent that asks for it in its handler
// gets the new value. Types without automatic behaviour only notify. The parent may destroy the
// button while handling the notification, so neither this function nor its callers touch the state
// afterwards.
void Click(Button& b) {
  const HWND hwnd = b.hwnd;
  switch (Type(hwnd)) {
    case BS_AUTOCHECKBOX:
      b.check = b.check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED;
      Invalidate(hwnd);
      break;
    case BS_AUTO3STATE:
      // Cycles 0, 1, 2 and back to 0.
      b.check = (b.check + 1) % 3;
      Invalidate(hwnd);
      break;
    case BS_AUTORADIOBUTTON:
      b.check = BST_CHECKED;
      Invalidate(hwnd);
      UncheckGroup(hwnd);
      break;
    default:
      break;
  }
  NotifyParent(hwnd, BN_CLICKED);
}

// The early return spares a repaint for each mouse move that changes nothing.
void SetPushed(Button& b, bool pushed) {
  if (b.pushed == pushed) return;
  b.pushed = pushed;
  Invalidate(b.hwnd);
}

// Draws at most 511 characters, since the buffer also holds the terminator. A disabled button's
// grey replaces the text colour the caller has set.
void DrawLabel(HDC dc, const Button& b, RECT r, UINT format) {
  char text[512];
  const int length = GetWindowTextA(b.hwnd, text, sizeof text);
  if (IsWindowEnabled(b.hwnd) == FALSE) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  DrawTextA(dc, text, length, &r, format);
}

// BS_CENTER is the bits of BS_LEFT and BS_RIGHT together, so the masked pair is compared as a
// whole; when neither bit is set, the caller's default stands.
UINT TextFormat(HWND hwnd, UINT horizontal) {
  const DWORD style = Style(hwnd);
  UINT format = horizontal;
  if ((style & BS_CENTER) == BS_LEFT) format = DT_LEFT;
  if ((style & BS_CENTER) == BS_RIGHT) format = DT_RIGHT;
  if ((style & BS_CENTER) == BS_CENTER) format = DT_CENTER;
  // DT_VCENTER works only together with DT_SINGLELINE, so multiline labels start at the top.
  return format | ((style & BS_MULTILINE) != 0 ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
}

void PaintPush(HDC dc, const Button& b, const RECT& client) {
  ControlColor(b.hwnd, dc, WM_CTLCOLORBTN);
  // Set after ControlColor, so it replaces any text colour chosen during that call.
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  RECT r = client;
  if (Type(b.hwnd) == BS_DEFPUSHBUTTON) {
    Frame(dc, r, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    // The default button's extra frame takes one pixel on each side; the rest is drawn inside it.
    InflateRect(&r, -1, -1);
  }
  RECT inner{};
  if (b.pushed) {
    Frame(dc, r, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DSHADOW));
    inner = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  } else {
    inner = RaisedEdge(dc, r);
  }
  FillSolid(dc, inner, GetSysColor(COLOR_3DFACE));
  RECT text = inner;
  // Only the label shifts when pressed; the focus frame below is still placed from the unshifted
  // inner rectangle.
  if (b.pushed) OffsetRect(&text, 1, 1);
  DrawLabel(dc, b, text, TextFormat(b.hwnd, DT_CENTER));
  if (b.focused) {
    RECT focus = inner;
    InflateRect(&focus, -2, -2);
    FocusFrame(dc, focus);
  }
}

void DrawCheckMark(HDC dc, LONG x, LONG y, COLORREF color) {
  // Top row of each column of the mark. Each column is three pixels high, so column 2 covers rows
  // 4 to 6, the lowest, and column 6 rows 0 to 2; the mark fits 7 by 7.
  static constexpr LONG kTop[7] = {2, 3, 4, 3, 2, 1, 0};
  for (LONG col = 0; col < 7; ++col) FillSolid(dc, RECT{x + col, y + kTop[col], x + col + 1, y + kTop[col] + 3}, color);
}

void DrawRadio(HDC dc, const RECT& box, bool checked, COLORREF fill) {
  // A disc of diameter 12 with a two-tone ring, and a dot of diameter 4 when checked.
  const double c = 5.5;
  for (LONG y = 0; y < 12; ++y) {
    for (LONG x = 0; x < 12; ++x) {
      const double dx = x - c;
      const double dy = y - c;
      // Squared distance from the centre, which lies between pixels 5 and 6. Pixel (0, 0) gives
      // 60.5 and keeps the background, (0, 5) gives 30.5 and belongs to the ring, and (5, 4) gives
      // 2.5 and belongs to the dot.
      const double d2 = dx * dx + dy * dy;
      if (d2 > 36.0) continue;
      COLORREF color = fill;
      // The upper left half of the ring is shadow and the lower right half highlight, which makes
      // the disc look sunken.
      if (d2 > 20.0) color = dx + dy < 0 ? GetSysColor(COLOR_3DSHADOW) : GetSysColor(COLOR_3DHIGHLIGHT);
      if (checked && d2 <= 4.0) color = GetSysColor(COLOR_WINDOWTEXT);
      SetPixelV(dc, box.left + x, box.top + y, color);
    }
  }
}

void PaintCheck(HDC dc, const Button& b, const RECT& client) {
  const HBRUSH brush = ControlColor(b.hwnd, dc, WM_CTLCOLORSTATIC);
  FillBackground(dc, client, brush);
  const bool leftText = (Style(b.hwnd) & BS_LEFTTEXT) != 0;
  // Centres the box vertically: a client height of 20 puts it at rows 3 to 16.
  const LONG top = client.top + (client.bottom - client.top - kBoxSize) / 2;
  const RECT box = leftText ? RECT{client.right - kBoxSize, top, client.right, top + kBoxSize}
                            : RECT{client.left, top, client.left + kBoxSize, top + kBoxSize};
  const bool enabled = IsWindowEnabled(b.hwnd) != FALSE;
  const COLORREF fill = b.pushed || !enabled ? GetSysColor(COLOR_3DFACE) : GetSysColor(COLOR_WINDOW);
  if (IsRadio(Type(b.hwnd))) {
    DrawRadio(dc, box, b.check == BST_CHECKED, fill);
  } else {
    const RECT inner = SunkenEdge(dc, box);
    FillSolid(dc, inner, b.check == BST_INDETERMINATE ? GetSysColor(COLOR_3DLIGHT) : fill);
    if (b.check != BST_UNCHECKED) {
      const COLORREF mark =
          b.check == BST_INDETERMINATE || !enabled ? GetSysColor(COLOR_3DSHADOW) : GetSysColor(COLOR_WINDOWTEXT);
      DrawCheckMark(dc, inner.left + 1, inner.top + 1, mark);
    }
  }
  RECT text = leftText ? RECT{client.left, client.top, box.left - 4, client.bottom}
                       : RECT{box.right + 4, client.top, client.right, client.bottom};
  DrawLabel(dc, b, text, TextFormat(b.hwnd, DT_LEFT));
  if (b.focused) {
    char buffer[512];
    const int length = GetWindowTextA(b.hwnd, buffer, sizeof buffer);
    RECT extent = text;
    // DT_CALCRECT draws nothing; it sizes the rectangle to the text, from its top left corner. The
    // lines below move it to where centred text lies: in an area of height 20, a text 13 high gets
    // top 3 and bottom 16, then 2 and 17 once inflated.
    DrawTextA(dc, buffer, length, &extent, DT_CALCRECT | DT_SINGLELINE);
    const LONG height = extent.bottom - extent.top;
    extent.top = text.top + (text.bottom - text.top - height) / 2;
    extent.bottom = extent.top + height;
    InflateRect(&extent, 1, 1);
    FocusFrame(dc, extent);
  }
}

// Only the frame and the label: what lies inside the frame belongs to the items it groups.
void PaintGroup(HDC dc, const Button& b, const RECT& client) {
  const HBRUSH brush = ControlColor(b.hwnd, dc, WM_CTLCOLORSTATIC);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  RECT frame = client;
  // Lowers the top edge by half a text line so that it runs through the middle of the caption.
  frame.top += tm.tmHeight / 2;
  // An etched line: a shadow line with a highlight line one pixel below and right of it.
  Frame(dc, RECT{frame.left, frame.top, frame.right - 1, frame.bottom - 1}, GetSysColor(COLOR_3DSHADOW),
        GetSysColor(COLOR_3DSHADOW));
  Frame(dc, RECT{frame.left + 1, frame.top + 1, frame.right, frame.bottom}, GetSysColor(COLOR_3DHIGHLIGHT),
        GetSysColor(COLOR_3DHIGHLIGHT));
  char text[512];
  const int length = GetWindowTextA(b.hwnd, text, sizeof text);
  if (length == 0) return;
  RECT label{client.left + 8, client.top, client.right - 8, client.top + tm.tmHeight};
  RECT extent = label;
  DrawTextA(dc, text, length, &extent, DT_CALCRECT | DT_SINGLELINE);
  // Two pixels of margin on each side, but never past the caption's right limit. The fill that
  // follows wipes the frame behind the caption, so the frame has to be drawn first.
  extent.right = std::min(extent.right + 2, label.right);
  extent.left -= 2;
  FillBackground(dc, extent, brush);
  DrawLabel(dc, b, label, DT_LEFT | DT_SINGLELINE);
}

void PaintOwnerDrawn(HDC dc, const Button& b, const RECT& client) {
  const HWND parent = GetParent(b.hwnd);
  if (parent == nullptr) return;
  UINT state = 0;
  if (b.pushed) state |= ODS_SELECTED;
  if (b.focused) state |= ODS_FOCUS;
  if (IsWindowEnabled(b.hwnd) == FALSE) state |= ODS_DISABLED;
  DRAWITEMSTRUCT item{ODT_BUTTON, static_cast<UINT>(GetDlgCtrlID(b.hwnd)), 0, ODA_DRAWENTIRE, state, b.hwnd, dc, client,
                      0};
  // The structure lives on this stack frame; SendMessageA returns only after the parent has
  // handled it, so the pointer stays valid for the drawing.
  SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void Paint(Button& b) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(b.hwnd, &ps);
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(b.hwnd, &client);
  // Selected before the type is examined, so that text measuring and an owner's drawing use the
  // control's font too; the old font goes back before EndPaint gives up the DC.
  const HGDIOBJ oldFont = SelectObject(dc, ControlFont(b.font));
  const DWORD type = Type(b.hwnd);
  if (type == BS_GROUPBOX) {
    PaintGroup(dc, b, client);
  } else if (type == BS_OWNERDRAW) {
    PaintOwnerDrawn(dc, b, client);
  } else if (IsCheck(type) || IsRadio(type)) {
    PaintCheck(dc, b, client);
  } else {
    PaintPush(dc, b, client);
  }
  SelectObject(dc, oldFont);
  EndPaint(b.hwnd, &ps);
}

// Tells the dialog manager how to treat the button, such as which one is the default. Check boxes
// and owner-drawn buttons get the plain DLGC_BUTTON.
UINT DialogCode(HWND hwnd) {
  const DWORD type = Type(hwnd);
  if (type == BS_GROUPBOX) return DLGC_STATIC;
  if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  return DLGC_BUTTON;
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    // Runs before the allocation, so a refused creation leaves nothing to free.
    if (DefWindowProcA(hwnd, msg, wParam, lParam) == FALSE) return FALSE;
    auto* b = new Button;
    b->hwnd = hwnd;
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(b));
    return TRUE;
  }
  Button* b = ButtonOf(hwnd);
  // Covers messages that arrive while no state is attached.
  if (b == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  const bool groupBox = Type(hwnd) == BS_GROUPBOX;
  switch (msg) {
    case WM_NCDESTROY:
      // Cleared before the delete, so that a message sent during the final default handling finds
      // null and not a freed object.
      SetWindowLongPtrA(hwnd, 0, 0);
      delete b;
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      Paint(*b);
      return 0;
    case WM_ERASEBKGND:
      // WM_PAINT fills the whole button.
      return 1;
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
      Invalidate(hwnd);
      return result;
    }
    case WM_SETFONT:
      b->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(static_cast<uintptr_t>(lParam)) != 0) Invalidate(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(b->font);
    case WM_ENABLE:
      Invalidate(hwnd);
      return 0;
    case WM_GETDLGCODE:
      return DialogCode(hwnd);
    case WM_SETFOCUS:
      b->focused = true;
      Invalidate(hwnd);
      if ((Style(hwnd) & BS_NOTIFY) != 0) NotifyParent(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      b->focused = false;
      // The key's release will go to another window, so the press is dropped here without a click.
      if (b->spaceDown) {
        b->spaceDown = false;
        b->pushed = false;
      }
      Invalidate(hwnd);
      if ((Style(hwnd) & BS_NOTIFY) != 0) NotifyParent(hwnd, BN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      if (groupBox) return 0;
      SetFocus(hwnd);
      // SetFocus sends messages before it returns, and their handlers may destroy this button, so
      // the state is fetched again.
      b = ButtonOf(hwnd);
      if (b == nullptr) return 0;
      b->tracking = true;
      SetCapture(hwnd);
      SetPushed(*b, true);
      return 0;
    case WM_MOUSEMOVE:
      if (b->tracking) {
        RECT client{};
        GetClientRect(hwnd, &client);
        // Dragging off the button shows it released but keeps tracking, so moving back presses it
        // again.
        SetPushed(*b, PtInRect(&client, PointFromLParam(lParam)) != FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (b->tracking) {
        // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise be taken for a
        // cancelled press.
        b->tracking = false;
        // Saved before SetPushed clears it: a release outside the button makes no click.
        const bool inside = b->pushed;
        SetPushed(*b, false);
        if (GetCapture() == hwnd) ReleaseCapture();
        b = ButtonOf(hwnd);
        if (b != nullptr && inside) Click(*b);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Capture taken away in mid-press cancels it without a click.
      if (b->tracking) {
        b->tracking = false;
        SetPushed(*b, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !groupBox && !b->spaceDown) {
        b->spaceDown = true;
        SetPushed(*b, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && b->spaceDown) {
        b->spaceDown = false;
        SetPushed(*b, false);
        Click(*b);
      }
      return 0;
    case BM_GETCHECK:
      return b->check;
    case BM_SETCHECK: {
      const DWORD type = Type(hwnd);
      if (!IsCheck(type) && !IsRadio(type)) return 0;
      UINT check = static_cast<UINT>(wParam);
      // Types without a third state take indeterminate as checked, and the next line does the same
      // for values above 2, so the stored state stays within 0 to 2.
      if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) check = BST_CHECKED;
      if (check > BST_INDETERMINATE) check = BST_CHECKED;
      if (check != b->check) {
        b->check = check;
        Invalidate(hwnd);
      }
      return 0;
    }
    case BM_GETSTATE:
      // A checked, pressed and focused button gives 1 | 4 | 8 = 13.
      return b->check | (b->pushed ? BST_PUSHED : 0) | (b->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      // Changes only the look: no click follows and tracking stays as it was.
      SetPushed(*b, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      const DWORD style = Style(hwnd);
      // Replaces the type bits alone; other bits in wParam are ignored and the check state is
      // kept.
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
      if (lParam != 0) Invalidate(hwnd);
      return 0;
    }
    case BM_CLICK:
      if (IsWindowEnabled(hwnd) != FALSE && !groupBox) Click(*b);
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterButtonClass() {
  WNDCLASSA wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = ButtonProc;
  // Room for the state pointer that ButtonOf reads at offset 0.
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = WC_BUTTONA;
  RegisterClassA(&wc);
}

}  // namespace uao::user::controls
