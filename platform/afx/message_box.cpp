/*
 * Hands each message box to one replaceable function, or records it and gives a fixed answer when
 * none is set. AfxMessageBox goes through the application object if there is one, else it finds an
 * owner window and calls MessageBoxA itself. One mutex guards both the current sink and the
 * record.
 */
#include "platform/afx/message_box.h"

#include <mutex>
#include <utility>

#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"

namespace {

std::vector<uao::MessageBoxRecord>& Record() {
  static auto* record = new std::vector<uao::MessageBoxRecord>;
  return *record;
}

uao::MessageBoxSink& CurrentSink() {
  static auto* sink = new uao::MessageBoxSink;
  return *sink;
}

// Documents loaded on several threads may all report a failure at once.
std::mutex& BoxMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  // Checked before the sink is chosen, so a custom sink never sees an invalid type either.
  const int unattended = uao::UnattendedAnswer(uType);
  if (unattended == 0) return 0;
  const CString text(lpText != nullptr ? lpText : "");
  const CString caption(lpCaption != nullptr ? lpCaption : "Error");
  uao::MessageBoxSink sink;
  {
    std::lock_guard lock(BoxMutex());
    // Copied under the lock but called after its release: a sink may then show another box or
    // replace itself without deadlock, and an open box does not block other threads.
    sink = CurrentSink();
    if (!sink) {
      Record().push_back({hWnd, text, caption, uType});
      return unattended;
    }
  }
  return sink(hWnd, text, caption, uType);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
  if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(lpszText, nType, nIDHelp);
  CWnd* owner = CWnd::GetSafeOwner();
  return MessageBoxA(owner != nullptr ? owner->m_hWnd : nullptr, lpszText, AfxGetAppName(), nType);
}

namespace uao {

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
  std::lock_guard lock(BoxMutex());
  return std::exchange(CurrentSink(), std::move(sink));
}

const std::vector<MessageBoxRecord>& RecordedMessageBoxes() { return Record(); }

void ClearRecordedMessageBoxes() {
  std::lock_guard lock(BoxMutex());
  Record().clear();
}

int UnattendedAnswer(UINT type) {
  // The mask drops icon and default-button bits, so MB_YESNO | MB_ICONQUESTION still answers IDNO.
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return IDOK;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return 0;
  }
}

}  // namespace uao
