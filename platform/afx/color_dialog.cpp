/*
 * Runs a colour chooser whose controls are described in code and whose swatches are owner-drawn.
 * Clicks on swatches and edits of the number fields both end in m_current, which the drawing code
 * reads back; ShowCurrent carries it to the fields and ReadComponents carries the fields to it.
 * m_cc.rgbResult supplies the starting colour and takes m_current on OK. The custom colours are
 * reached through m_cc.lpCustColors, which the constructor points at one array shared by the whole
 * process.
 */
#include "platform/afx/color_dialog.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

namespace {

// Identifiers run without gaps from each first value, so subtracting it gives the index into the
// colour array. The ranges must not overlap the other control identifiers.
constexpr int kBasicFirst = 720;
constexpr int kBasicCount = 48;
constexpr int kCustomFirst = 800;
constexpr int kCustomCount = 16;
constexpr int kPreview = 709;
// The three fields need consecutive identifiers in this order, since MakeItems numbers them kRed +
// i.
constexpr int kRed = 706;
constexpr int kGreen = 707;
constexpr int kBlue = 708;
constexpr int kAddCustom = 712;
constexpr int kColumns = 8;

constexpr std::array<COLORREF, kBasicCount> kBasic = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),   RGB(128, 255, 255),
    RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255), RGB(255, 0, 0),     RGB(255, 255, 0),
    RGB(128, 255, 0),   RGB(0, 255, 64),    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192),
    RGB(255, 0, 255),   RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),   RGB(128, 0, 0),
    RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),    RGB(0, 0, 255),     RGB(0, 0, 160),
    RGB(128, 0, 128),   RGB(128, 0, 255),   RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),
    RGB(0, 64, 64),     RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128),
    RGB(192, 192, 192), RGB(64, 64, 64),    RGB(255, 255, 255),
};

constexpr DWORD kSwatch = BS_OWNERDRAW | WS_VISIBLE;

std::vector<uao::user::DialogItem> MakeItems() {
  std::vector<uao::user::DialogItem> items;
  items.push_back({WC_STATICA, "&Basic colors:", SS_LEFT | WS_VISIBLE, 0, 4, 4, 128, 9, IDC_STATIC});
  for (int i = 0; i < kBasicCount; ++i) {
    // Only the first swatch is a tab stop and opens a group, so Tab enters the grid once and the
    // arrow keys move inside it.
    const DWORD first = i == 0 ? WS_TABSTOP | WS_GROUP : 0;
    // Eight swatches to a row: i = 10 is column 2 of row 1, placed at x = 4 + 2 * 16 = 36 and y =
    // 14 + 12 = 26 in dialog units.
    items.push_back({WC_BUTTONA, "", kSwatch | first, 0, static_cast<short>(4 + (i % kColumns) * 16),
                     static_cast<short>(14 + (i / kColumns) * 12), 12, 9, kBasicFirst + i});
  }
  items.push_back({WC_STATICA, "&Custom colors:", SS_LEFT | WS_VISIBLE, 0, 4, 88, 128, 9, IDC_STATIC});
  for (int i = 0; i < kCustomCount; ++i) {
    const DWORD first = i == 0 ? WS_TABSTOP | WS_GROUP : 0;
    items.push_back({WC_BUTTONA, "", kSwatch | first, 0, static_cast<short>(4 + (i % kColumns) * 16),
                     static_cast<short>(98 + (i / kColumns) * 12), 12, 9, kCustomFirst + i});
  }
  items.push_back({WC_STATICA, "", SS_OWNERDRAW | WS_VISIBLE, 0, 140, 14, 70, 36, kPreview});
  const char* const labels[] = {"&Red:", "&Green:", "Bl&ue:"};
  for (int i = 0; i < 3; ++i) {
    const auto y = static_cast<short>(56 + i * 14);
    items.push_back(
        {WC_STATICA, labels[i], SS_LEFT | WS_VISIBLE, 0, 140, static_cast<short>(y + 2), 28, 9, IDC_STATIC});
    items.push_back({WC_EDITA, "", ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE | WS_TABSTOP | WS_GROUP, 0, 170,
                     y, 28, 12, kRed + i});
  }
  items.push_back(
      {WC_BUTTONA, "&Add to Custom Colors", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 140, 100, 70, 14, kAddCustom});
  items.push_back({WC_BUTTONA, "OK", BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 4, 128, 50, 14, IDOK});
  items.push_back({WC_BUTTONA, "Cancel", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 58, 128, 50, 14, IDCANCEL});
  return items;
}

// Both statics are built on the first call and last for the process, so the address handed to
// InitModalIndirect stays valid.
const uao::user::DialogTemplate& Template() {
  static const std::vector<uao::user::DialogItem> items = MakeItems();
  static const uao::user::DialogTemplate dialog{uao::user::kDialogTemplateSignature,
                                                DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                                0,
                                                0,
                                                0,
                                                214,
                                                148,
                                                "Color",
                                                "MS Sans Serif",
                                                8,
                                                items};
  return dialog;
}

// Starts all white. Colours added in one dialog are still there in the next, because each
// constructor hands out this same array.
COLORREF* SavedCustomColors() {
  static std::array<COLORREF, kCustomCount> colours = [] {
    std::array<COLORREF, kCustomCount> white{};
    white.fill(RGB(255, 255, 255));
    return white;
  }();
  return colours.data();
}

// The brush is deleted after each use; otherwise every repaint would leak GDI objects.
void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

}  // namespace

BEGIN_MESSAGE_MAP(CColorDialog, CDialog)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) {
  InitModalIndirect(&Template(), pParentWnd);
  m_cc.lStructSize = sizeof m_cc;
  m_cc.rgbResult = clrInit;
  m_cc.lpCustColors = SavedCustomColors();
  // A starting colour of 0 (black) leaves CC_RGBINIT unset, yet it is still shown, since
  // OnInitDialog reads rgbResult without testing the flag.
  m_cc.Flags = dwFlags | (clrInit != 0 ? CC_RGBINIT : 0);
}

COLORREF* CColorDialog::GetSavedCustomColors() { return SavedCustomColors(); }
const COLORREF* CColorDialog::BasicColors() { return kBasic.data(); }

INT_PTR CColorDialog::DoModal() {
  // The owner is looked up here and not in the constructor, so a parent window created in between
  // is still found.
  m_cc.hwndOwner = m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : nullptr;
  return CDialog::DoModal();
}

BOOL CColorDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_current = m_cc.rgbResult;
  // Three digits still allow values up to 999, which ReadComponents clamps.
  for (int id : {kRed, kGreen, kBlue}) ::SendMessageA(::GetDlgItem(m_hWnd, id), EM_LIMITTEXT, 3, 0);
  ShowCurrent();
  return TRUE;
}

void CColorDialog::SetCurrentColor(COLORREF clr) {
  m_cc.rgbResult = clr;
  // Before the window exists, storing rgbResult is enough: OnInitDialog takes m_current from it.
  if (m_hWnd == nullptr) return;
  m_current = clr;
  ShowCurrent();
}

// Puts the current colour into the three fields and redraws the swatches and the preview.
void CColorDialog::ShowCurrent() {
  // Setting a field raises EN_CHANGE, and the flag keeps OnCommand from reading half-updated
  // fields. Going from (10, 20, 30) to (200, 100, 50), a read after the red field would set
  // m_current to (200, 20, 30) and the new green and blue would be lost.
  m_settingComponents = true;
  SetDlgItemInt(kRed, GetRValue(m_current), FALSE);
  SetDlgItemInt(kGreen, GetGValue(m_current), FALSE);
  SetDlgItemInt(kBlue, GetBValue(m_current), FALSE);
  m_settingComponents = false;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CColorDialog::ReadComponents() {
  BYTE parts[3] = {};
  const int ids[3] = {kRed, kGreen, kBlue};
  for (int i = 0; i < 3; ++i) {
    BOOL ok = FALSE;
    const UINT value = GetDlgItemInt(ids[i], &ok, FALSE);
    // An empty or unreadable field counts as 0, and 300 becomes 255; without the clamp the cast to
    // BYTE would wrap it to 44. The field itself keeps the typed text.
    parts[i] = static_cast<BYTE>(ok != FALSE ? std::min<UINT>(value, 255) : 0);
  }
  m_current = RGB(parts[0], parts[1], parts[2]);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

BOOL CColorDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED && id >= kBasicFirst && id < kBasicFirst + kBasicCount) {
    m_current = kBasic[static_cast<size_t>(id - kBasicFirst)];
    ShowCurrent();
    return TRUE;
  }
  if (code == BN_CLICKED && id >= kCustomFirst && id < kCustomFirst + kCustomCount) {
    m_current = m_cc.lpCustColors[id - kCustomFirst];
    ShowCurrent();
    return TRUE;
  }
  if (code == BN_CLICKED && id == kAddCustom) {
    m_cc.lpCustColors[m_nextCustom] = m_current;
    // The slot after index 15 is 0 again, so a seventeenth addition replaces the first. The
    // counter belongs to the dialog object, not to the shared array.
    m_nextCustom = (m_nextCustom + 1) % kCustomCount;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return TRUE;
  }
  if (code == EN_CHANGE && (id == kRed || id == kGreen || id == kBlue)) {
    if (!m_settingComponents) ReadComponents();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CColorDialog::OnOK() {
  // The fields have the last word: they are read again before the result is stored and the base
  // class closes the dialog.
  ReadComponents();
  m_cc.rgbResult = m_current;
  CDialog::OnOK();
}

void CColorDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT item) {
  COLORREF colour = 0;
  if (nIDCtl == kPreview) {
    colour = m_current;
  } else if (nIDCtl >= kBasicFirst && nIDCtl < kBasicFirst + kBasicCount) {
    colour = kBasic[static_cast<size_t>(nIDCtl - kBasicFirst)];
  } else if (nIDCtl >= kCustomFirst && nIDCtl < kCustomFirst + kCustomCount) {
    colour = m_cc.lpCustColors[nIDCtl - kCustomFirst];
  } else {
    CDialog::OnDrawItem(nIDCtl, item);
    return;
  }
  const HDC dc = item->hDC;
  // The match is by value and not by position, so several swatches can be framed at once; with
  // white current, every custom slot that is still white is framed too.
  RECT r = item->rcItem;
  // A swatch of the current colour wears a black frame; the preview a thin one.
  const bool chosen = nIDCtl != kPreview && colour == m_current;
  // The frame is what remains of this first fill once the colour is painted over the shrunken
  // rectangle: two pixels for a chosen swatch, otherwise one.
  Fill(dc, r, chosen ? RGB(0, 0, 0) : GetSysColor(COLOR_3DSHADOW));
  InflateRect(&r, chosen ? -2 : -1, chosen ? -2 : -1);
  Fill(dc, r, colour);
  if ((item->itemState & ODS_FOCUS) != 0) {
    // Starts again from the full rectangle, because r has been shrunk. Drawn last, the grey line
    // covers the outermost pixel of the frame. The stock brush is not ours to delete.
    RECT focus = item->rcItem;
    FrameRect(dc, &focus, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  }
}
