/*
 * Installs a capture-free function as the message box sink, so the caller gets the value that
 * user::MessageBoxDialog returns.
 */
#include "platform/afx/message_box_dialogs.h"

#include "platform/user/dialog/message_box_dialog.h"

namespace uao {

MessageBoxSink UseDialogMessageBoxes() {
  return SetMessageBoxSink([](HWND owner, const CString& text, const CString& caption, UINT type) {
    return user::MessageBoxDialog(owner, text, caption, type);
  });
}

}  // namespace uao
