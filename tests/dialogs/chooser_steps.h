// Script steps for the font and colour choosers that the property dialogs and commands open.
#pragma once

#include "platform/display/headless.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/input.h"

namespace uao::dialogs::test {

// Items of the choosers.
inline constexpr int kChooserSize = 1138;
inline constexpr int kChooserColour = 1139;
inline constexpr int kChooserBasicRed = 720 + 8;

// value * num / den rounded half away from zero, as the font chooser scales sizes.
inline LONG Scale(LONG value, LONG num, LONG den) { return (2 * value * num + den) / (2 * den); }

// Chooses an entry of a chooser's list by its text, as picking it with the mouse does.
inline void SelectInChooser(uao::display::HeadlessDriver& driver, int id, const char* entry) {
  driver.Then([id, entry] {
    const HWND dialog = GetActiveWindow();
    const HWND list = GetDlgItem(dialog, id);
    SendMessageA(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry));
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  });
}

// Picks a size in points and a named colour in the font chooser, then OK.
inline void ChooseFont(uao::display::HeadlessDriver& driver, const char* points, const char* colour) {
  SelectInChooser(driver, kChooserSize, points);
  SelectInChooser(driver, kChooserColour, colour);
  driver.Click(uao::display::HeadlessDriver::Item(IDOK));
}

}  // namespace uao::dialogs::test
