/*
 * Runs a thread's message loop around the window objects: AfxWinMain initialises the registered
 * application object, then Run alternates idle work with PumpMessage, which offers each message to
 * the CWnd chain before dispatching it. A CWinApp must be constructed first, since its constructor
 * fills g_app and t_thread, through which the Afx functions find the application, its main window
 * and its name. Help requests go to a replaceable sink or, without one, to a recorded list.
 */
#include "platform/afx/win_app.h"

#include <cerrno>
#include <utility>

#include "platform/afx/message_box.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

CWinApp* g_app = nullptr;
thread_local CWinThread* t_thread = nullptr;

std::vector<uao::HelpRequest>& HelpRecord() {
  // Allocated once and never freed, so a help request made during static destruction still finds a
  // live list.
  static auto* record = new std::vector<uao::HelpRequest>;
  return *record;
}

uao::HelpSink& CurrentHelpSink() {
  static auto* sink = new uao::HelpSink;
  return *sink;
}

}  // namespace

CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::Run() {
  bool idle = true;
  LONG idleCount = 0;
  for (;;) {
    MSG peeked{};
    // OnIdle gets 0, 1, 2 and so on while the queue stays empty and it returns TRUE; after FALSE,
    // control falls to PumpMessage, which blocks until a message comes.
    while (idle && !PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        idle = true;
        idleCount = 0;
      }
    } while (PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (wnd != nullptr && wnd->PreTranslateMessage(pMsg)) return TRUE;
  }
  return FALSE;
}

BOOL CWinThread::PumpMessage() {
  if (GetMessageA(&m_msgCur, nullptr, 0, 0) <= 0) return FALSE;
  if (!PreTranslateMessage(&m_msgCur)) {
    TranslateMessage(&m_msgCur);
    DispatchMessageA(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::OnIdle(LONG /*lCount*/) {
  CWnd::DeleteTempMap();
  return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEMOVE) {
    // A second move at (5,5) right after one at (5,5) is not news, but with a WM_PAINT between
    // them m_nMsgLast differs and the second move restarts idle work.
    const bool same = m_nMsgLast == WM_MOUSEMOVE && pMsg->pt.x == m_ptCursorLast.x && pMsg->pt.y == m_ptCursorLast.y;
    m_ptCursorLast = pMsg->pt;
    m_nMsgLast = pMsg->message;
    return same ? FALSE : TRUE;
  }
  m_nMsgLast = pMsg->message;
  return pMsg->message == WM_PAINT ? FALSE : TRUE;
}

// Relies on m_msgCur still holding the WM_QUIT that made PumpMessage return FALSE.
int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

CWinApp::CWinApp(LPCSTR lpszAppName) : m_appName(lpszAppName != nullptr ? lpszAppName : program_invocation_short_name) {
  // Points into m_appName, so it is valid only while this object lives and that string is
  // unchanged.
  m_pszAppName = m_appName.c_str();
  g_app = this;
  t_thread = this;
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
  if (t_thread == this) t_thread = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return CWinThread::ExitInstance(); }

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
  CWnd* main = AfxGetMainWnd();
  const uao::HelpRequest request{main != nullptr ? main->m_hWnd : nullptr, dwData, nCmd};
  // An empty std::function tests false, which selects the recording branch.
  if (const uao::HelpSink& sink = CurrentHelpSink()) {
    sink(request);
  } else {
    HelpRecord().push_back(request);
  }
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT /*nIDPrompt*/) {
  CWnd* owner = CWnd::GetSafeOwner();
  return ::MessageBoxA(owner != nullptr ? owner->m_hWnd : nullptr, lpszPrompt, m_pszAppName, nType);
}

CWinThread* AfxGetThread() { return t_thread != nullptr ? t_thread : g_app; }

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() {
  CWinThread* thread = AfxGetThread();
  return thread != nullptr ? thread->GetMainWnd() : nullptr;
}

LPCSTR AfxGetAppName() { return g_app != nullptr ? g_app->m_pszAppName : program_invocation_short_name; }

int AfxWinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR /*lpCmdLine*/, int /*nCmdShow*/) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return -1;
  app->m_hInstance = hInstance;
  if (!app->InitInstance()) {
    if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
    return app->ExitInstance();
  }
  return app->Run();
}

namespace uao {

HelpSink SetHelpSink(HelpSink sink) { return std::exchange(CurrentHelpSink(), std::move(sink)); }

const std::vector<HelpRequest>& RecordedHelpRequests() { return HelpRecord(); }

void ClearRecordedHelpRequests() { HelpRecord().clear(); }

}  // namespace uao
