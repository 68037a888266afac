// CEdit: the class library's object for an EDIT control (platform/user/controls/controls.h).
#pragma once

#include "platform/afx/wnd.h"

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

 public:
  CEdit() = default;

  // Creates the control as a child (WS_CHILD is added).
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Undo is not offered: CanUndo answers FALSE.
  BOOL CanUndo() const;
  int GetLineCount() const;
  BOOL GetModify() const;
  void SetModify(BOOL bModified = TRUE);
  void GetRect(LPRECT lpRect) const;
  DWORD GetSel() const;
  void GetSel(int& nStartChar, int& nEndChar) const;
  // The first WORD of lpszBuffer holds its size; the line is copied without a terminator.
  int GetLine(int nIndex, LPSTR lpszBuffer) const;
  int GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const;
  int GetFirstVisibleLine() const;
  void LimitText(int nChars = 0);
  void SetLimitText(UINT nMax);
  UINT GetLimitText() const;
  int LineFromChar(int nIndex = -1) const;
  int LineIndex(int nLine = -1) const;
  int LineLength(int nLine = -1) const;
  void LineScroll(int nLines, int nChars = 0);
  void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);
  void SetRect(LPCRECT lpRect);
  void SetRectNP(LPCRECT lpRect);
  // Scrolls the caret into view unless bNoScroll.
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  void SetMargins(UINT nLeft, UINT nRight);
  DWORD GetMargins() const;
  CPoint PosFromChar(UINT nChar) const;
  int CharFromPos(CPoint pt) const;
  void Clear();
  void Copy();
  void Cut();
  void Paste();
};
