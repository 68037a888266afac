// CDialog: a dialog built from our template format (platform/user/dialog), run modally by
// DoModal or made modeless by Create, with the class library's data exchange.
//
// DoModal disables the owner (the parent's top-level window, else the main window), runs the
// modal loop, which offers every message to PreTranslateMessage and so to the dialog's
// keyboard navigation, enables the owner again and destroys the window. The dialog's messages
// reach this object's message map from the first one on. When input runs out (modal.h) the
// dialog gets IDCANCEL as from the user, so OnCancel runs.
#pragma once

#include "platform/afx/wnd.h"
#include "platform/user/dialog/dialog.h"

class CDataExchange;

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog() = default;
  explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // A template given as such instead of by resource name.
  BOOL InitModalIndirect(const uao::user::DialogTemplate* lpDialogTemplate, CWnd* pParentWnd = nullptr);
  // Modeless.
  BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  BOOL CreateIndirect(const uao::user::DialogTemplate* lpDialogTemplate, CWnd* pParentWnd = nullptr);

  // IDOK, IDCANCEL or another EndDialog result; -1 when the template is missing or the
  // dialog cannot be made.
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);

  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  BOOL MapDialogRect(LPRECT lpRect) const;

  // The first data exchange (into the controls); TRUE lets the dialog manager set the focus.
  virtual BOOL OnInitDialog();
  // Takes the values from the controls and ends with IDOK, or stays open when they fail
  // validation.
  virtual void OnOK();
  virtual void OnCancel();

  // Exchanges the values of DoDataExchange: from the controls when bSaveAndValidate, else
  // into them. FALSE when validation failed (the user has been told, and the focus is back
  // on the field).
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);

  BOOL PreTranslateMessage(MSG* pMsg) override;

  LPCSTR m_lpszTemplateName = nullptr;
  const uao::user::DialogTemplate* m_lpDialogTemplate = nullptr;
  CWnd* m_pParentWnd = nullptr;
  UINT m_nIDHelp = 0;

 protected:
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  const uao::user::DialogTemplate* FindTemplate(HINSTANCE& module) const;
  HWND CreateBound(HWND owner);

  int m_nModalResult = -1;
};
