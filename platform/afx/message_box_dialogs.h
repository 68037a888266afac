// Message boxes shown as real dialogs (platform/user/dialog/message_box_dialog.h) instead of
// the recording default of message_box.h, for a host that runs with a display driver.
#pragma once

#include "platform/afx/message_box.h"

namespace uao {

// Sends MessageBoxA, CWnd::MessageBox and AfxMessageBox to dialogs; returns the sink it
// replaces, which SetMessageBoxSink puts back.
MessageBoxSink UseDialogMessageBoxes();

}  // namespace uao
