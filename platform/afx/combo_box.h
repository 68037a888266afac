// CComboBox: the class library's object for a COMBOBOX control (a drop-down list, plain or
// owner-drawn with fixed heights).
#pragma once

#include "platform/afx/string.h"
#include "platform/afx/wnd.h"

// Gives the combo box messages a method form on top of CWnd, covering the item list, the
// selection, per-item data and heights, and the drop-down part. An object is tied to a control
// either by Create or by handing it to DDX_Control, which subclasses a control the dialog already
// has.
class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  CComboBox() = default;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int nSelect);
  int AddString(LPCSTR lpszString);
  int DeleteString(UINT nIndex);
  int InsertString(int nIndex, LPCSTR lpszString);
  void ResetContent();
  int FindString(int nStartAfter, LPCSTR lpszString) const;
  int FindStringExact(int nIndexStart, LPCSTR lpszFind) const;
  int SelectString(int nStartAfter, LPCSTR lpszString);
  // No buffer size is passed, so the caller must provide at least GetLBTextLen(nIndex) + 1 bytes
  // to leave room for the terminator.
  int GetLBText(int nIndex, LPSTR lpszText) const;
  void GetLBText(int nIndex, CString& rString) const;
  int GetLBTextLen(int nIndex) const;
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  // nIndex -1 is the selection field.
  int GetItemHeight(int nIndex) const;
  int SetItemHeight(int nIndex, UINT cyItemHeight);
  int GetTopIndex() const;
  int SetTopIndex(int nIndex);
  void ShowDropDown(BOOL bShowIt = TRUE);
  BOOL GetDroppedState() const;
  void GetDroppedControlRect(LPRECT lprect) const;
};
