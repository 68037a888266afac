// Dialog data exchange and validation: DoDataExchange moves values between a dialog's members
// and its controls in either direction, and the DDV_ checks refuse values taken from them.
//
// A failed check (or a text that is not a number) shows the class library's message in a
// message box, puts the focus back on the control (selecting an edit's text) and throws
// CUserException, which UpdateData catches: it answers FALSE and the dialog stays open.
#pragma once

#include "platform/afx/exceptions.h"
#include "platform/afx/string.h"
#include "platform/afx/wnd.h"

// Thrown once the user has been told what went wrong.
class CUserException : public CException {
 public:
  const char* what() const noexcept override;
};

[[noreturn]] void AfxThrowUserException();

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND m_hWndLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;

  // The control with that identifier, remembered as the one the next checks are about.
  // A missing control is a fault of the dialog: std::invalid_argument.
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // The check failed: the focus goes back to the last control and CUserException is thrown.
  [[noreturn]] void Fail();
};

// NOLINTBEGIN(readability-identifier-naming): the class library's names of the exchange functions
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Numbers that do not parse are refused with "Please enter an integer." (or "a number.").
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Binds the control object to the dialog's control once (subclassing it).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// The index of a combo box's selection, -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);

// On the way in, limits the last edit control to nChars bytes; on the way out refuses a
// longer text with "Please enter no more than <nChars> characters.".
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
// Refuses a value outside [minVal, maxVal] with "Please enter an integer between <min> and
// <max>.".
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
// NOLINTEND(readability-identifier-naming)
