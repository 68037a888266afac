// In-place editing of free text: the edit control over the page window.
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "annotations/text.h"
#include "annotations/text_font.h"
#include "editor/in_place_edit.h"
#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/wnd.h"

namespace {

// The identifier and the styles of the control: a borderless, visible, multi-line child
// that scrolls down with the caret and takes Return.
constexpr UINT kEditId = 100;
constexpr DWORD kEditStyles = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
static_assert(kEditStyles == 0x50001044);
// rcPos is widened by this many page units on the right before the control is placed.
constexpr int kEditSlack = 10;

// The font in the device units of pDC: the height is converted as a horizontal size, so the
// control shows the text as wide as the page view draws it.
LOGFONTA ScreenFont(CDC& dc, const LOGFONTA& font) {
  LOGFONTA converted = font;
  CSize height(font.lfHeight, 0);
  dc.LPtoDP(&height);
  converted.lfHeight = height.cx;
  converted.lfFaceName[sizeof converted.lfFaceName - 1] = '\0';
  return converted;
}

bool HasWindow(const CWnd* wnd) { return wnd != nullptr && ::IsWindow(wnd->GetSafeHwnd()); }

}  // namespace

int CUAOText::HasEdit() { return pEdit != nullptr ? 1 : 0; }

void CUAOText::RemoveEdit() { delete std::exchange(pEdit, nullptr); }

void CUAOText::EndEdit(CDC* pDC) {
  if (pEdit == nullptr) return;
  if (HasWindow(pEdit)) {
    pEdit->GetWindowText(strText);
    strText.TrimRight();
    bEmpty = strText.IsEmpty() ? 1 : 0;
    if (pDC != nullptr) uao::annotations::MeasureText(pDC, lfFont, strText, &rcPos);
  }
  RemoveEdit();
}

void CUAOText::RemoveTracker(CWnd* pWnd) {
  // Typed text is kept even when the tracker's window is gone; only the fitting of rcPos
  // needs the view's mapping.
  std::optional<CClientDC> dc;
  if (HasWindow(pWnd)) {
    dc.emplace(pWnd);
    pWnd->SendMessage(uao::annotations::kPrepareDeviceContext, 0, reinterpret_cast<LPARAM>(&*dc));
  }
  EndEdit(dc ? &*dc : nullptr);
}

void CUAOText::ToEdit(CDC* pDC) {
  if (pDC == nullptr) return;
  CWnd* parent = CWnd::FromHandle(::WindowFromDC(pDC->m_hDC));
  if (!HasWindow(parent)) return;

  LOGFONTA font = ScreenFont(*pDC, lfFont);
  CRect place(rcPos);
  place.InflateRect(0, 0, kEditSlack, 0);
  pDC->LPtoDP(&place);
  std::unique_ptr<CMyEdit> edit;
  try {
    edit = std::make_unique<CMyEdit>(&font, crTextColor);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  // A second edit would leave the first control on the page: the first one ends here.
  EndEdit(pDC);

  CRect limit(0, 0, 0, 0);
  parent->SendMessage(uao::annotations::kAskTrackerLimit, 0, reinterpret_cast<LPARAM>(&limit));
  if (!edit->Create(kEditStyles, place, parent, kEditId)) return;
  pEdit = edit.release();
  pEdit->SetLimitRect(limit);
  pEdit->SetWindowText(strText);
  pEdit->DoPlacement();
  pEdit->SetFocus();

  // The caret goes under the mouse when the mouse is over the control.
  CPoint cursor;
  ::GetCursorPos(&cursor);
  pEdit->ScreenToClient(&cursor);
  const int hit = pEdit->CharFromPos(cursor);
  if (hit != -1) {
    const int index = LOWORD(static_cast<DWORD>(hit));
    pEdit->SetSel(index, index);
  }
}

void CUAOText::UpdateEditFont() {
  if (pEdit == nullptr || !HasWindow(pEdit)) return;
  CWnd* parent = pEdit->GetParent();
  if (parent == nullptr) return;
  LOGFONTA font{};
  {
    CClientDC dc(parent);
    parent->SendMessage(uao::annotations::kPrepareDeviceContext, 0, reinterpret_cast<LPARAM>(&dc));
    font = ScreenFont(dc, lfFont);
  }
  pEdit->SetFont(&font);
  pEdit->InvalidateRect(nullptr, TRUE);
  pEdit->UpdateWindow();
}
