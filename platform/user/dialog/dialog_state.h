// The dialog manager's record of a dialog window, for the files of this folder only.
#pragma once

#include "platform/user/dialog/dialog.h"
#include "platform/win/types.h"

namespace uao::user::detail {

struct DialogState {
  HFONT font = nullptr;
  bool ownsFont = false;
  SIZE baseUnits{};
  int defaultId = 0;  // The template's BS_DEFPUSHBUTTON item, or what DM_SETDEFID set.
  HWND focus = nullptr;
  bool ended = false;
  INT_PTR result = -1;
};

// The record behind a dialog window, else null.
DialogState* DialogStateOf(HWND hDlg);

// Registers the dialog class once.
void RegisterDialogClass();

}  // namespace uao::user::detail
