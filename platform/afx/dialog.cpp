#include "platform/afx/dialog.h"

#include <utility>

#include "platform/afx/data_exchange.h"
#include "platform/afx/resource_handle.h"
#include "platform/user/dialog/dialog_template.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

// The dialog object whose window the dialog manager is making; the create hook binds it to
// the dialog window, the first window made, before that window's first message.
thread_local CDialog* t_binding = nullptr;
thread_local uao::user::CreateHook t_previousHook = nullptr;

void BindCreatedDialog(HWND hWnd, const CREATESTRUCTA& cs) {
  if (CDialog* dialog = std::exchange(t_binding, nullptr)) {
    dialog->SubclassWindow(hWnd);
    return;
  }
  if (t_previousHook != nullptr) t_previousHook(hWnd, cs);
}

}  // namespace

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(static_cast<WORD>(nIDTemplate))),
      m_pParentWnd(pParentWnd),
      m_nIDHelp(nIDTemplate) {}

CDialog::~CDialog() {
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CDialog::InitModalIndirect(const uao::user::DialogTemplate* lpDialogTemplate, CWnd* pParentWnd) {
  m_lpDialogTemplate = lpDialogTemplate;
  m_pParentWnd = pParentWnd;
  return lpDialogTemplate != nullptr ? TRUE : FALSE;
}

const uao::user::DialogTemplate* CDialog::FindTemplate(HINSTANCE& module) const {
  module = nullptr;
  if (m_lpDialogTemplate != nullptr) return m_lpDialogTemplate;
  if (m_lpszTemplateName == nullptr) return nullptr;
  module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
  return uao::user::FindDialogTemplate(module, m_lpszTemplateName);
}

HWND CDialog::CreateBound(HWND owner) {
  HINSTANCE module = nullptr;
  const uao::user::DialogTemplate* dialog = FindTemplate(module);
  if (dialog == nullptr || m_hWnd != nullptr) return nullptr;
  t_binding = this;
  t_previousHook = uao::user::SetCreateHook(&BindCreatedDialog);
  const HWND hWnd = CreateDialogIndirectParamA(module, dialog, owner, nullptr, 0);
  uao::user::SetCreateHook(t_previousHook);
  t_previousHook = nullptr;
  t_binding = nullptr;
  return hWnd;
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  m_pParentWnd = pParentWnd;
  return CreateBound(pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr) != nullptr ? TRUE : FALSE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  m_nIDHelp = nIDTemplate;
  return Create(MAKEINTRESOURCEA(static_cast<WORD>(nIDTemplate)), pParentWnd);
}

BOOL CDialog::CreateIndirect(const uao::user::DialogTemplate* lpDialogTemplate, CWnd* pParentWnd) {
  m_lpDialogTemplate = lpDialogTemplate;
  m_pParentWnd = pParentWnd;
  return CreateBound(pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr) != nullptr ? TRUE : FALSE;
}

INT_PTR CDialog::DoModal() {
  CWnd* ownerWnd = GetSafeOwner(m_pParentWnd);
  const HWND owner = ownerWnd != nullptr ? ownerWnd->GetSafeHwnd() : nullptr;
  const bool disableOwner = owner != nullptr && ::IsWindowEnabled(owner) != FALSE;
  if (disableOwner) ::EnableWindow(owner, FALSE);
  m_nModalResult = -1;
  const HWND hDlg = CreateBound(owner);
  if (hDlg != nullptr && !uao::user::DialogEnded(hDlg)) {
    ::ShowWindow(hDlg, SW_SHOWNORMAL);
    // Messages go through the CWnd objects from their window up to the dialog first.
    uao::user::RunModalDialog(hDlg, [hDlg](MSG& msg) {
      for (HWND h = msg.hwnd; h != nullptr; h = ::GetParent(h)) {
        CWnd* wnd = CWnd::FromHandlePermanent(h);
        if (wnd != nullptr && wnd->PreTranslateMessage(&msg)) return true;
        if (h == hDlg) break;
      }
      return false;
    });
  }
  // The owner is enabled before the dialog goes, so that it gets the activation back.
  if (disableOwner) ::EnableWindow(owner, TRUE);
  if (owner != nullptr && m_hWnd != nullptr && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
  if (m_hWnd != nullptr) DestroyWindow();
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  ::EndDialog(m_hWnd, nResult);
}

void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (pWndCtrl != nullptr) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1);
}

void CDialog::SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }
BOOL CDialog::MapDialogRect(LPRECT lpRect) const { return ::MapDialogRect(m_hWnd, lpRect); }

LRESULT CDialog::HandleInitDialog(WPARAM /*wParam*/, LPARAM /*lParam*/) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  return ::IsDialogMessageA(m_hWnd, pMsg);
}
