/*
 * Wraps a COMBOBOX control by turning each call into one CB_ message and casting the reply back.
 * The list, selection and item data live in the control, so the methods need its window to exist
 * and nothing is cached here. Failures come back as the control's own negative codes, such as
 * CB_ERR; only the CString form of GetLBText handles one itself.
 */
#include "platform/afx/combo_box.h"

#include "platform/user/controls/controls.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

// Widening through INT_PTR keeps the sign, so -1 reaches the control as all ones and still means
// -1, for instance to clear the selection or to search from the top.
WPARAM Index(int index) { return static_cast<WPARAM>(static_cast<INT_PTR>(index)); }
LPARAM Text(LPCSTR text) { return reinterpret_cast<LPARAM>(text); }

}  // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // Creating the window by class name fails unless the class is registered first.
  uao::user::RegisterControlClasses();
  return CWnd::Create(WC_COMBOBOXA, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
int CComboBox::SetCurSel(int nSelect) { return static_cast<int>(SendMessage(CB_SETCURSEL, Index(nSelect))); }
int CComboBox::AddString(LPCSTR lpszString) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, Text(lpszString))); }
int CComboBox::DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex)); }

int CComboBox::InsertString(int nIndex, LPCSTR lpszString) {
  return static_cast<int>(SendMessage(CB_INSERTSTRING, Index(nIndex), Text(lpszString)));
}

void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }

int CComboBox::FindString(int nStartAfter, LPCSTR lpszString) const {
  return static_cast<int>(SendMessage(CB_FINDSTRING, Index(nStartAfter), Text(lpszString)));
}

int CComboBox::FindStringExact(int nIndexStart, LPCSTR lpszFind) const {
  return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, Index(nIndexStart), Text(lpszFind)));
}

int CComboBox::SelectString(int nStartAfter, LPCSTR lpszString) {
  return static_cast<int>(SendMessage(CB_SELECTSTRING, Index(nStartAfter), Text(lpszString)));
}

// The control copies the text without knowing the buffer's size, so lpszText must have room for
// GetLBTextLen(nIndex) characters and the terminating null.
int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const {
  return static_cast<int>(SendMessage(CB_GETLBTEXT, Index(nIndex), reinterpret_cast<LPARAM>(lpszText)));
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  const int length = GetLBTextLen(nIndex);
  // A bad index has to be caught here, as CB_ERR is -1 and cannot serve as a buffer length. The
  // caller gets an empty string, the same as for an item with no text.
  if (length == CB_ERR) {
    rString.Empty();
    return;
  }
  GetLBText(nIndex, rString.GetBufferSetLength(length));
  // Without an argument the length is taken from the terminating null the control wrote, so the
  // string fits the text even if the reported length was larger.
  rString.ReleaseBuffer();
}

int CComboBox::GetLBTextLen(int nIndex) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, Index(nIndex))); }

// An item whose stored value is -1 looks the same as CB_ERR here.
DWORD_PTR CComboBox::GetItemData(int nIndex) const {
  return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, Index(nIndex)));
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, Index(nIndex), static_cast<LPARAM>(dwItemData)));
}

// Index -1 asks for the height of the selection field instead of a list item; SetItemHeight
// follows the same rule.
int CComboBox::GetItemHeight(int nIndex) const {
  return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, Index(nIndex)));
}

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
  return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, Index(nIndex), cyItemHeight));
}

int CComboBox::GetTopIndex() const { return static_cast<int>(SendMessage(CB_GETTOPINDEX)); }
int CComboBox::SetTopIndex(int nIndex) { return static_cast<int>(SendMessage(CB_SETTOPINDEX, Index(nIndex))); }
void CComboBox::ShowDropDown(BOOL bShowIt) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt)); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }

// The rectangle comes back in screen coordinates, so convert it before using it inside the parent.
void CComboBox::GetDroppedControlRect(LPRECT lprect) const {
  SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect));
}
