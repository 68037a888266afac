/*
 * Lays out a row of buttons, paints them and reports to the parent window: a press sends
 * WM_COMMAND with the button's command, and a change of the hovered button sends kHoverNotice. The
 * buttons_ list, filled in Create, drives everything else, as ButtonRect derives each place from
 * the widths and both painting and hit testing use it. The tip is a separate small window, created
 * when a button is entered and destroyed when the hover changes or a button is pressed.
 */
#include "apps/viewer/tool_bar.h"

#include "apps/viewer/commands.h"
#include "apps/viewer/gui_font.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"

namespace uao::viewer {

BEGIN_MESSAGE_MAP(ToolBar, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(ToolBar::Tip, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

void ToolBar::Tip::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_INFOBK));
  SelectGuiFont(dc);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
  client.left += 4;
  dc.DrawText(text.c_str(), static_cast<int>(text.size()), &client, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The result tells whether a tip was showing.
bool ToolBar::HideTip() {
  if (tip_.m_hWnd == nullptr) return false;
  tip_.DestroyWindow();
  return true;
}

void ToolBar::ShowTip(size_t index) {
  // The same tip object serves all buttons, so its old window has to go before a new one is
  // created.
  HideTip();
  tip_.text = buttons_[index].tip;
  CClientDC measure(this);
  // Measured in the font that Tip::OnPaint uses, or the text would not fit the window.
  SelectGuiFont(measure);
  CRect size(0, 0, 0, 0);
  measure.DrawText(tip_.text.c_str(), static_cast<int>(tip_.text.size()), &size,
                   DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  // A child of the frame lying over the view, so that it never takes the activation or the
  // focus as a window of its own would.
  CPoint at(ButtonRect(index).left, ButtonRect(index).bottom + 4);
  // The button's place is in the bar's coordinates, but the tip is a child of the bar's parent.
  MapWindowPoints(GetParent(), &at, 1);
  if (tip_.CreateEx(0, nullptr, "", WS_CHILD | WS_BORDER, at.x, at.y, size.Width() + 10, size.Height() + 6,
                    GetParent()->GetSafeHwnd(), nullptr) != FALSE) {
    // Created without WS_VISIBLE, then raised above its siblings and shown in one call, so it does
    // not first appear underneath the view.
    tip_.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
}

BOOL ToolBar::Create(CWnd* parent, UINT id) {
  // The order here is the order on the bar, from left to right.
  buttons_ = {
      {kOpen, "Open", "Open a page (Ctrl+O)", 44},
      {kSave, "Save", "Save the annotations (Ctrl+S)", 44},
      {kSaveAs, "As", "Save the annotations as (Ctrl+Shift+S)", 30},
      {kExport, "Burn", "Export: burn the annotations into a new image (Ctrl+E)", 40},
      {kUndo, "Undo", "Undo (Ctrl+Z)", 42},
      {kRedo, "Redo", "Redo (Ctrl+Y, Ctrl+Shift+Z)", 42},
  };
  for (size_t i = 0; i < kTools.size(); ++i) {
    // A tool's command is kToolBase plus its index in kTools, so reordering that table changes the
    // commands.
    buttons_.push_back({static_cast<UINT>(kToolBase + i), kTools[i].label, kTools[i].tip, 42});
  }
  buttons_.push_back({kZoomOut, "-", "Zoom out (Ctrl+-)", 24});
  buttons_.push_back({kZoomIn, "+", "Zoom in (Ctrl++)", 24});
  buttons_.push_back({kFitWidth, "W", "Fit the page width (Ctrl+0 for 100 %)", 24});
  buttons_.push_back({kFitPage, "P", "Fit the whole page", 24});
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, kToolBarHeight), parent, id);
}

void ToolBar::SetChecked(UINT command) {
  if (checked_ == command) return;
  checked_ = command;
  Invalidate(FALSE);
}

std::string ToolBar::TipOf(UINT command) const {
  for (const Button& b : buttons_) {
    if (b.command == command) return b.tip;
  }
  // An empty text means no button has this command.
  return {};
}

CRect ToolBar::ButtonRect(size_t index) const {
  int x = 2;
  // Each button starts 2 pixels after the one before: widths 44, 44 and 30 give 2 to 46, 48 to 92
  // and 94 to 124. The index must be a valid one.
  for (size_t i = 0; i < index; ++i) x += buttons_[i].width + 2;
  return CRect(x, 2, x + buttons_[index].width, kToolBarHeight - 3);
}

int ToolBar::HitTest(CPoint point) const {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (ButtonRect(i).PtInRect(point)) return static_cast<int>(i);
  }
  // The gaps between buttons and the space after the last one belong to no button.
  return -1;
}

void ToolBar::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  dc.FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, GetSysColor(COLOR_BTNSHADOW));
  SelectGuiFont(dc);
  dc.SetBkMode(TRANSPARENT);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    CRect r = ButtonRect(i);
    const bool checked = buttons_[i].command == checked_;
    dc.FillSolidRect(&r, checked ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNHIGHLIGHT));
    CBrush frame;
    // The hovered button differs only in its frame, the checked one in its fill and text colour.
    frame.CreateSolidBrush(GetSysColor(static_cast<int>(i) == hover_ ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
    dc.FrameRect(&r, &frame);
    dc.SetTextColor(checked ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_BTNTEXT));
    dc.DrawText(buttons_[i].label.c_str(), static_cast<int>(buttons_[i].label.size()), &r,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

void ToolBar::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
  // The tip goes first, since SendMessage returns only after the command has been handled, which
  // may include a whole dialog.
  HideTip();
  const int hit = HitTest(point);
  if (hit >= 0) GetParent()->SendMessage(WM_COMMAND, buttons_[static_cast<size_t>(hit)].command, 0);
}

void ToolBar::OnMouseMove(UINT /*nFlags*/, CPoint point) {
  const int hit = HitTest(point);
  // Moves within the same button stop here, so the tip is not rebuilt for each of them.
  if (hit == hover_) return;
  hover_ = hit;
  Invalidate(FALSE);
  if (hit >= 0) {
    ShowTip(static_cast<size_t>(hit));
  } else {
    HideTip();
  }
  // Command 0 tells the parent that the mouse is over no button.
  GetParent()->SendMessage(kHoverNotice, hit >= 0 ? buttons_[static_cast<size_t>(hit)].command : 0, 0);
}

}  // namespace uao::viewer
