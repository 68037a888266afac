/*
 * Shows the entries as a column of rows and runs a nested message loop until one is picked or the
 * menu is dismissed. Choose sizes and creates the window, takes the mouse capture and handles
 * input messages itself; painting reaches OnPaint through the dispatch of the messages it leaves
 * alone. EntryAt turns a client point into an index for both hovering and pressing, and hot_
 * carries the hovered index over to OnPaint.
 */
#include "apps/viewer/popup_menu.h"

#include <algorithm>

#include "apps/viewer/gui_font.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal.h"

namespace uao::viewer {
namespace {

constexpr int kEntryHeight = 20;
constexpr int kWidth = 170;

}  // namespace

BEGIN_MESSAGE_MAP(PopupMenu, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

int PopupMenu::EntryAt(CPoint client) const {
  // Testing y before the division matters: -5 would give -6 / 20, which rounds to 0 and would hit
  // the first entry. Rows start at y 1, so y 20 is still entry 0 and y 21 is entry 1.
  if (client.x < 0 || client.x >= kWidth || client.y < 1) return -1;
  const int index = (client.y - 1) / kEntryHeight;
  return index < static_cast<int>(entries_.size()) ? index : -1;
}

void PopupMenu::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
  SelectGuiFont(dc);
  dc.SetBkMode(TRANSPARENT);
  for (size_t i = 0; i < entries_.size(); ++i) {
    CRect r(0, 1 + static_cast<int>(i) * kEntryHeight, client.right, 1 + static_cast<int>(i + 1) * kEntryHeight);
    const bool hot = static_cast<int>(i) == hot_;
    if (hot) dc.FillSolidRect(&r, GetSysColor(COLOR_HIGHLIGHT));
    dc.SetTextColor(GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    r.left += 8;
    dc.DrawText(entries_[i].label.c_str(), static_cast<int>(entries_[i].label.size()), &r,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

UINT PopupMenu::Choose(CWnd* owner, CPoint screen) {
  if (entries_.empty()) return 0;
  const int height = static_cast<int>(entries_.size()) * kEntryHeight + 4;
  if (CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, nullptr, "", WS_POPUP | WS_BORDER | WS_VISIBLE, screen.x, screen.y,
               kWidth, height, owner->GetSafeHwnd(), nullptr) == FALSE) {
    return 0;
  }
  UINT chosen = 0;
  bool done = false;
  user::ModalLoopScope scope([&] { done = true; });
  SetCapture();
  MSG msg{};
  while (!done && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (::GetCapture() != m_hWnd) break;
    switch (msg.message) {
      case WM_MOUSEMOVE: {
        // With the mouse captured, points left of or above the window arrive as negative 16-bit
        // values, so the words must be sign-extended.
        CPoint at(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
        const int hot = EntryAt(at);
        if (hot != hot_) {
          hot_ = hot;
          Invalidate(FALSE);
        }
        break;
      }
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN: {
        CPoint at(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
        const int index = EntryAt(at);
        if (index >= 0) chosen = entries_[static_cast<size_t>(index)].command;
        done = true;
        break;
      }
      case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) done = true;
        break;
      // Releases are swallowed, so letting go of the button that opened the menu picks nothing.
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_CHAR:
      case WM_KEYUP:
        break;
      default:
        DispatchMessageA(&msg);
        break;
    }
  }
  // GetMessageA has already removed the quit message; posting it again lets the outer loop end
  // too.
  if (msg.message == WM_QUIT) PostQuitMessage(static_cast<int>(msg.wParam));
  if (::GetCapture() == m_hWnd) ReleaseCapture();
  DestroyWindow();
  return chosen;
}

}  // namespace uao::viewer
