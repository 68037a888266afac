// A context menu: a list of commands in a pop-up window at a screen point. Choose runs its own
// modal loop, holding the mouse, until an entry is clicked (its command), or the press falls
// outside, Esc is pressed or input runs out (0).
#pragma once

#include <string>
#include <vector>

#include "platform/afx/wnd.h"

namespace uao::viewer {

class PopupMenu : public CWnd {
 public:
  struct Entry {
    UINT command;
    std::string label;
  };

  explicit PopupMenu(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  // The chosen command, or 0.
  UINT Choose(CWnd* owner, CPoint screen);

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  int EntryAt(CPoint client) const;

  std::vector<Entry> entries_;
  int hot_ = -1;
};

}  // namespace uao::viewer
