// The strip along the bottom of a viewer window: the page point under the mouse, the zoom, how
// many annotations there are, the selected kind, and a hint (a tool's tip, a message).
#pragma once

#include <string>

#include "platform/afx/wnd.h"

namespace uao::viewer {

inline constexpr int kStatusBarHeight = 20;

struct StatusFields {
  std::string position;
  std::string zoom;
  std::string count;
  std::string selected;
  std::string hint;
  bool operator==(const StatusFields&) const = default;
};

class StatusBar : public CWnd {
 public:
  BOOL Create(CWnd* parent, UINT id);
  // Repaints only when a field changed.
  void Show(const StatusFields& fields);
  const StatusFields& Fields() const { return fields_; }

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  StatusFields fields_;
};

}  // namespace uao::viewer
