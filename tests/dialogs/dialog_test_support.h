// What the property dialog tests share: an application object (help requests and message
// boxes go through it), the default string file, and the items of the active dialog.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/afx/message_box.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "platform/display/headless.h"
#include "platform/user/controls/controls.h"

namespace uao::dialogs::test {

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("UAO_STRINGS");
    uao::ClearRecordedMessageBoxes();
    uao::ClearRecordedHelpRequests();
  }
  void TearDown() override {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  static HWND Dialog() { return GetActiveWindow(); }
  static HWND Item(int id) { return GetDlgItem(Dialog(), id); }
  static std::string TextOf(HWND hWnd) {
    char text[512] = {};
    GetWindowTextA(hWnd, text, sizeof text);
    return text;
  }
  static std::string ItemText(int id) { return TextOf(Item(id)); }
  static bool Enabled(int id) { return IsWindowEnabled(Item(id)) != FALSE; }
  static bool Visible(int id) { return IsWindowVisible(Item(id)) != FALSE; }
  static int Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return static_cast<int>(SendMessageA(Item(id), message, wParam, lParam));
  }

  // Puts the string file aside for one with only the section, so that every key is missing.
  static void UseEmptyStringFile() {
    const std::string path = ::testing::TempDir() + "uao_dialogs_no_keys.ini";
    FILE* file = std::fopen(path.c_str(), "w");
    std::fputs("[VEViz]\n", file);
    std::fclose(file);
    setenv("UAO_STRINGS", path.c_str(), 1);
  }

  uao::display::HeadlessDriver driver;
  CWinApp app{"Dialogs"};
};

}  // namespace uao::dialogs::test
