/*
 * Lets the user pick a line's width on a slider and its style from a list that draws samples. The
 * caller sets the width, style and colour fields before opening; OnInitDialog loads the first two
 * into the controls, and the scroll and selection handlers write each change straight back. OK
 * plays no part in that, so the fields keep the last choice even after Cancel. A negative style
 * removes the style controls.
 */
#include "dialogs/line_dialog.h"

#include "annotations/line.h"
#include "dialogs/dialog_texts.h"
#include "platform/afx/data_exchange.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "resources/dialog_ids.h"

using uao::resources::kLineStyleGroup;
using uao::resources::kLineStyleList;
using uao::resources::kLineThickerLabel;
using uao::resources::kLineThinnerLabel;
using uao::resources::kLineWidthGroup;
using uao::resources::kLineWidthSlider;

namespace {

constexpr int kMinWidth = 1;
constexpr int kMaxWidth = 20;
// Samples keep this width wherever the slider stands, so entries differ only by style.
constexpr int kSamplePenWidth = 3;
constexpr int kSampleInset = 10;
constexpr COLORREF kSelectionFrame = RGB(128, 128, 128);

constexpr uao::dialogs::ItemText kTexts[] = {
    {kLineWidthGroup, "IDS_WIDTH"},
    {kLineThinnerLabel, "IDC_TINNER"},
    {kLineThickerLabel, "IDS_THICKER"},
    {kLineStyleGroup, "IDS_STYLE"},
    {IDOK, "IDSOK"},
    {IDCANCEL, "IDSCANCEL"},
};

}  // namespace

BEGIN_MESSAGE_MAP(CDialogLine, CDialog)
ON_WM_HSCROLL()
ON_WM_DRAWITEM()
ON_CBN_SELCHANGE(kLineStyleList, OnSelchangeComboLineStyle)
ON_BN_CLICKED(uao::resources::kHelpCommand, OnKwHelp)
END_MESSAGE_MAP()

CDialogLine::CDialogLine(CWnd* pParent)
    : CDialog(uao::resources::kLineDialogId, pParent), iLineWidth(1), iLineStyle(0), crLineColor(RGB(255, 0, 0)) {}

CDialogLine::~CDialogLine() = default;

void CDialogLine::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kLineStyleList, cmbLineStyle);
  DDX_Control(pDX, kLineWidthSlider, sldLineWidth);
}

BOOL CDialogLine::OnInitDialog() {
  // The base call runs DoDataExchange, which binds the slider and list members to their windows;
  // they cannot be used before it.
  CDialog::OnInitDialog();
  uao::dialogs::SetTexts(*this, kTexts, "IDS_LINETITLE");
  sldLineWidth.SetRange(kMinWidth, kMaxWidth, FALSE);
  sldLineWidth.SetPos(iLineWidth);
  if (iLineStyle >= 0) {
    cmbLineStyle.SetCurSel(iLineStyle);
    cmbLineStyle.SetTopIndex(iLineStyle);
  } else {
    RemoveStylePart();
  }
  return TRUE;
}

void CDialogLine::RemoveStylePart() {
  CRect dialog;
  GetWindowRect(&dialog);
  // The owner's client area in screen coordinates, or the screen when there is no owner.
  CRect area;
  if (CWnd* owner = GetParent(); owner != nullptr) {
    owner->GetClientRect(&area);
    owner->ClientToScreen(&area);
  } else {
    CClientDC screen(nullptr);
    area.SetRect(0, 0, screen.GetDeviceCaps(HORZRES), screen.GetDeviceCaps(VERTRES));
  }
  CWnd* group = GetDlgItem(kLineStyleGroup);
  CRect groupClient;
  if (group != nullptr) group->GetClientRect(&groupClient);
  cmbLineStyle.ShowWindow(SW_HIDE);
  if (group != nullptr) group->ShowWindow(SW_HIDE);
  // Both offsets use the full size; the group's height comes off only in SetWindowPos. In an area
  // 600 high from 0, a 200 high dialog with a 60 high group gets top 200, height 140.
  const int left = area.left + (area.Width() - dialog.Width()) / 2;
  const int top = area.top + (area.Height() - dialog.Height()) / 2;
  SetWindowPos(nullptr, left, top, dialog.Width(), dialog.Height() - groupClient.Height(),
               SWP_NOZORDER | SWP_SHOWWINDOW);
  cmbLineStyle.EnableWindow(FALSE);
}

void CDialogLine::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // The slider is asked because nPos carries a position only for thumb codes, not for line or page
  // steps.
  iLineWidth = sldLineWidth.GetPos();
  CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CDialogLine::OnSelchangeComboLineStyle() {
  // The list index is itself the style value, as in OnDrawItem, where itemID becomes the sample's
  // iArrowStyle.
  iLineStyle = cmbLineStyle.GetCurSel();
  cmbLineStyle.SetTopIndex(iLineStyle);
}

void CDialogLine::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (nIDCtl != kLineStyleList) {
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
    return;
  }
  const CRect item(lpDrawItemStruct->rcItem);
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  const COLORREF background = dc->GetBkColor();
  CPen pen(PS_SOLID, kSamplePenWidth, crLineColor);
  CPen* previousPen = dc->SelectObject(&pen);
  const UINT action = lpDrawItemStruct->itemAction;
  const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
  // An empty field (no entry selected) shows no sample, rather than a plain line.
  if ((action & ODA_DRAWENTIRE) != 0 && lpDrawItemStruct->itemID != static_cast<UINT>(-1)) {
    CUAOLine sample;
    // Top and bottom are both y, giving a level line; an item 16 high with top 0 puts it at 6.
    const int y = item.top + (item.Height() - kSamplePenWidth) / 2;
    sample.rcPos = CRect(item.left + kSampleInset, y, item.right - kSampleInset, y);
    sample.crColor = crLineColor;
    sample.iPenWidth = kSamplePenWidth;
    sample.iArrowStyle = static_cast<int>(lpDrawItemStruct->itemID);
    sample.Draw(dc, nullptr);
  }
  if (selected && (action & (ODA_DRAWENTIRE | ODA_SELECT)) != 0) {
    CBrush frame(kSelectionFrame);
    dc->FrameRect(&item, &frame);
  }
  // Losing the selection paints over the grey frame in the background colour, as the sample itself
  // is not redrawn for ODA_SELECT.
  if (!selected && (action & ODA_SELECT) != 0) {
    CBrush frame(background);
    dc->FrameRect(&item, &frame);
  }
  // The pen must leave the DC before its destructor deletes it.
  dc->SelectObject(previousPen);
}

void CDialogLine::OnKwHelp() {}
