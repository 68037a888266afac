// Message boxes, shown through a replaceable sink.
//
// The default sink shows nothing: it records each box and answers as a user who dismisses
// it would, so that unattended runs never block. OK is the answer when OK is the only
// button; otherwise Cancel when the box has it, else No (MB_YESNO), else Abort
// (MB_ABORTRETRYIGNORE). A box type outside MB_OK ... MB_RETRYCANCEL fails with 0 and
// records nothing.
#pragma once

#include <functional>
#include <vector>

#include "platform/afx/string.h"
#include "platform/win/messages.h"
#include "platform/win/types.h"

// A null caption is "Error", a null text empty. Answers IDOK, IDCANCEL, ... as the sink does.
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

// Shows the text under the application's name, owned by the main window; nIDHelp is not
// used, for the boxes here have no help button.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

namespace uao {

using MessageBoxSink = std::function<int(HWND owner, const CString& text, const CString& caption, UINT type)>;
// Returns the sink it replaces (empty for the default); an empty sink restores the default.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);

struct MessageBoxRecord {
  HWND owner;
  CString text;
  CString caption;
  UINT type;
};
// What the default sink was shown, oldest first. Boxes may be shown on several threads at once;
// read the record while no other thread shows one.
const std::vector<MessageBoxRecord>& RecordedMessageBoxes();
void ClearRecordedMessageBoxes();

// The answer of the default sink for a box type, 0 for an invalid type.
int UnattendedAnswer(UINT type);

}  // namespace uao
