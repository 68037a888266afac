// The application's message loop under scripted input.
#include <gtest/gtest.h>

#include <string>

#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "platform/display/headless.h"

namespace {

using uao::display::HeadlessDriver;

// Collects the characters it gets and goes away when clicked; it deletes itself.
class CTypingWnd : public CWnd {
 public:
  // The text lives with the caller, because this object is gone by the time it is checked; the
  // string has to outlive the window.
  explicit CTypingWnd(std::string* typed) : typed_(typed) {}

 protected:
  afx_msg void OnChar(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) { typed_->push_back(static_cast<char>(nChar)); }
  // Ends in PostNcDestroy and with it in delete this, so no member may be used after the call.
  afx_msg void OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/) { DestroyWindow(); }
  void PostNcDestroy() override { delete this; }

  DECLARE_MESSAGE_MAP()

 private:
  std::string* typed_;
};

BEGIN_MESSAGE_MAP(CTypingWnd, CWnd)
ON_WM_CHAR()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST(WinAppRunTest, RunTranslatesScriptedKeysAndEndsWhenTheMainWindowGoes) {
  CWinApp app("run test");
  std::string typed;
  auto* main = new CTypingWnd(&typed);
  ASSERT_TRUE(main->CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
  app.m_pMainWnd = main;
  const HWND hWnd = main->m_hWnd;
  HeadlessDriver driver;
  // The click destroys the main window, which ends Run, so the "x" scripted after it does not
  // reach typed.
  driver.Type("hi").Click(HeadlessDriver::Client(hWnd, {5, 5})).Type("x");
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(typed, "hi");
  EXPECT_FALSE(IsWindow(hWnd));
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

}  // namespace
