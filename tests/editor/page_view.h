// A host's page view for editing tests: a top-level window that paints a page (a pale ground
// with a grid, so that a change of any page pixel shows), prepares device contexts on 0x1F59
// and fills limit rectangles on 0x1F5B, and a message loop over the headless driver.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/afx/dc.h"
#include "platform/afx/wnd.h"
#include "platform/display/headless.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/win/code_page.h"

// Rectangles print as their corners in failures.
void PrintTo(const CRect& r, std::ostream* os);

namespace uao::editor::testing {

inline constexpr COLORREF kPage = RGB(255, 255, 224);
inline constexpr COLORREF kGrid = RGB(200, 200, 200);
inline constexpr int kGridStep = 10;

// The page pixel at (x, y) of the view's client area.
inline COLORREF PagePixel(int x, int y) { return x % kGridStep == 0 || y % kGridStep == 0 ? kGrid : kPage; }

class CPageView : public CWnd {
 public:
  // Page units are multiplied by zoom and shifted by origin on the device.
  int zoom = 1;
  CPoint origin{0, 0};
  // What 0x1F5B answers.
  RECT limit{0, 0, 0, 0};
  // Whether the view destroys its window when asked for a limit, so that a child cannot be
  // made in it any more.
  bool destroyOnLimit = false;
  int paints = 0;

  BOOL Make(int width, int height) {
    return CreateEx(0, nullptr, "page", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0);
  }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnPrepareDc(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAskLimit(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// A monospaced, non-antialiased font, so that widths follow from one letter's cell and ink
// has exactly the text colour.
LOGFONTA MonoFont(int height = -16);

// The size of text in a font, as DrawText measures it.
CSize Extent(const LOGFONTA& lf, const char* text);

// Runs the thread's message loop until the script has run out and nothing waits.
inline void RunMessages() {
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Sets the ANSI code page for a scope.
struct CodePageScope {
  explicit CodePageScope(UINT cp) { uao::win::SetAnsiCodePage(cp); }
  ~CodePageScope() { uao::win::SetAnsiCodePage(1252); }
  CodePageScope(const CodePageScope&) = delete;
  CodePageScope& operator=(const CodePageScope&) = delete;
};

}  // namespace uao::editor::testing
