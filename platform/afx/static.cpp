/*
 * Registers the control classes before creating the STATIC window, because window creation looks
 * the class up by name.
 */
#include "platform/afx/static.h"

#include "platform/user/controls/controls.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  uao::user::RegisterControlClasses();
  return CWnd::Create(WC_STATICA, lpszText, dwStyle, rect, pParentWnd, nID);
}
