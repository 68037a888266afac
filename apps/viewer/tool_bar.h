// The strip along the top of a viewer window: one button for each tool and the commands used
// most. A click sends the button's command to the parent; the button under the mouse shows its
// tip below it, and tells the parent (kHoverNotice), whose status bar shows the tip too.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/wnd.h"

namespace uao::viewer {

inline constexpr int kToolBarHeight = 26;
// Sent to the parent when the button under the mouse changes: wParam the command, 0 for none.
inline constexpr UINT kHoverNotice = WM_USER + 40;

class ToolBar : public CWnd {
 public:
  struct Button {
    UINT command;
    std::string label;
    std::string tip;
    int width;
  };

  BOOL Create(CWnd* parent, UINT id);
  // The command shown pressed (the tool in use).
  void SetChecked(UINT command);
  const std::vector<Button>& Buttons() const { return buttons_; }
  // The tip of a command's button; empty when there is none.
  std::string TipOf(UINT command) const;
  // Takes the tip away (the mouse went elsewhere); false when none was shown.
  bool HideTip();

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  int HitTest(CPoint point) const;
  CRect ButtonRect(size_t index) const;

  // A small window under the button.
  class Tip : public CWnd {
   public:
    std::string text;

   protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
  };
  void ShowTip(size_t index);

  std::vector<Button> buttons_;
  UINT checked_ = 0;
  int hover_ = -1;
  Tip tip_;
};

}  // namespace uao::viewer
