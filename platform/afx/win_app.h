// The thread and application objects and their message loop.
//
// The application object makes itself the current thread object of the thread that
// constructs it (the user-interface thread). Help requests go to a replaceable sink; the
// default one only records them, for tests and tools to read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/afx/cmd_target.h"
#include "platform/afx/wnd.h"

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)

 public:
  CWinThread() = default;

  CWnd* m_pMainWnd = nullptr;
  // The message PumpMessage took last.
  MSG m_msgCur{};

  virtual CWnd* GetMainWnd();
  virtual BOOL InitInstance();
  // Takes and dispatches messages until WM_QUIT, calling OnIdle whenever the queue is
  // empty; returns ExitInstance().
  virtual int Run();
  // Offers the message to the CWnd objects from its window up through its parents; TRUE
  // when one of them took it.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Takes one message (waiting for it) and dispatches it; FALSE on WM_QUIT.
  virtual BOOL PumpMessage();
  // Idle work; lCount counts the calls since the last message. Deletes the temporary CWnd
  // objects and asks for no more idle time.
  virtual BOOL OnIdle(LONG lCount);
  // Whether a message ends the idle state: repeated mouse moves and paints do not.
  virtual BOOL IsIdleMessage(MSG* pMsg);
  // The exit code: the wParam of WM_QUIT.
  virtual int ExitInstance();

 private:
  POINT m_ptCursorLast{-1, -1};
  UINT m_nMsgLast = 0;
};

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)

 public:
  // A null name takes the program's file name.
  explicit CWinApp(LPCSTR lpszAppName = nullptr);
  ~CWinApp() override;

  LPCSTR m_pszAppName = nullptr;
  LPCSTR m_pszHelpFilePath = nullptr;
  HINSTANCE m_hInstance = nullptr;

  BOOL InitInstance() override;
  int ExitInstance() override;
  // Asks the help sink for help on dwData (a context number with HELP_CONTEXT).
  virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
  // AfxMessageBox comes here: shows the text under the application's name.
  virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);

 private:
  std::string m_appName;
};

// The current thread object (the application's when the thread has none of its own).
CWinThread* AfxGetThread();
CWinApp* AfxGetApp();
// The current thread's main window, else null.
CWnd* AfxGetMainWnd();
// The application's name, else the program's file name.
LPCSTR AfxGetAppName();

// Runs the application object: InitInstance, then Run; when InitInstance fails, destroys
// the main window if there is one and returns ExitInstance(). -1 without an application.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

namespace uao {

struct HelpRequest {
  HWND owner;
  DWORD_PTR data;
  UINT command;
};

// Where CWinApp::WinHelp sends its requests. Returns the sink it replaces; an empty sink
// restores the default, which records each request.
using HelpSink = std::function<void(const HelpRequest& request)>;
HelpSink SetHelpSink(HelpSink sink);
const std::vector<HelpRequest>& RecordedHelpRequests();
void ClearRecordedHelpRequests();

}  // namespace uao
