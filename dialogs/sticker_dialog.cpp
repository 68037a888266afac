/*
 * Lets the user edit a working copy of a note. The text and the check box reach rirEdited through
 * the data exchange, while the font and colour choosers write into it directly. The OK button
 * follows the text, first at start and then at each edit change. Leaving by Cancel does not undo
 * what is already in the copy, so the caller must look at DoModal's result before taking it.
 */
#include "dialogs/sticker_dialog.h"

#include "dialogs/dialog_texts.h"
#include "platform/afx/color_dialog.h"
#include "platform/afx/data_exchange.h"
#include "platform/afx/dc.h"
#include "platform/afx/font.h"
#include "platform/afx/font_dialog.h"
#include "platform/afx/win_app.h"
#include "resources/dialog_ids.h"

using uao::resources::kNoteAutoAdjust;
using uao::resources::kNoteBackgroundButton;
using uao::resources::kNoteFontButton;
using uao::resources::kNoteLabel;
using uao::resources::kNoteText;

namespace {

constexpr int kMaxTextLength = 200;
constexpr DWORD kHelpContext = 0x20000 + uao::resources::kStickyNoteDialogId;

constexpr uao::dialogs::ItemText kTexts[] = {
    {kNoteLabel, "IDS_NOTE"},
    {kNoteAutoAdjust, "IDS_STICKER_AUTO_ADJUST_SIZE"},
    {kNoteFontButton, "IDS_BUTTON_FONT"},
    {kNoteBackgroundButton, "IDS_BUTTON_COLOR"},
    {IDOK, "IDSOK"},
    {IDCANCEL, "IDSCANCEL"},
};

}  // namespace

BEGIN_MESSAGE_MAP(CDialogSticker, CDialog)
ON_BN_CLICKED(kNoteFontButton, OnButtonFont)
ON_BN_CLICKED(kNoteBackgroundButton, OnButtonColor)
ON_EN_CHANGE(kNoteText, OnChangeEditRirSticker)
ON_COMMAND(uao::resources::kHelpCommand, OnKwHelp)
END_MESSAGE_MAP()

CDialogSticker::CDialogSticker(CWnd* pParent) : CDialog(uao::resources::kStickyNoteDialogId, pParent), iFlag(0) {
  CFont font;
  // The size is in tenths of a point. If the font cannot be made, the note keeps the font it was
  // constructed with.
  if (font.CreatePointFont(120, "System") != FALSE) {
    font.GetObject(sizeof(LOGFONTA), &rirEdited.lfFont);
    font.DeleteObject();
  }
}

// pSticker must not be null; it is read here once and not kept.
CDialogSticker::CDialogSticker(CUAOSticker* pSticker, int flag, CWnd* pParent)
    : CDialog(uao::resources::kStickyNoteDialogId, pParent), iFlag(flag) {
  rirEdited = *pSticker;
}

CDialogSticker::~CDialogSticker() = default;

void CDialogSticker::SetAutoAdjust(int bAutoAdjust) { rirEdited.bAutoAdjust = bAutoAdjust; }

int CDialogSticker::GetAutoAdjust() { return rirEdited.bAutoAdjust; }

void CDialogSticker::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kNoteFontButton, btnFont);
  DDX_Control(pDX, kNoteBackgroundButton, btnColor);
  DDX_Control(pDX, IDOK, btnOK);
  DDX_Check(pDX, kNoteAutoAdjust, rirEdited.bAutoAdjust);
  DDX_Text(pDX, kNoteText, rirEdited.strText);
  DDV_MaxChars(pDX, rirEdited.strText, kMaxTextLength);
}

BOOL CDialogSticker::OnInitDialog() {
  // The base class runs the data exchange that binds btnOK, so it must come before the button is
  // enabled or disabled.
  CDialog::OnInitDialog();
  uao::dialogs::SetTexts(*this, kTexts, "IDS_STICKERTITLE");
  // The text as it came, untrimmed: a note of blanks opens with OK enabled.
  btnOK.EnableWindow(rirEdited.strText.IsEmpty() ? FALSE : TRUE);
  return TRUE;
}

void CDialogSticker::OnChangeEditRirSticker() {
  // Only the local copy is trimmed, so a blank just typed after a word stays in rirEdited and in
  // the edit.
  UpdateData(TRUE);
  CString trimmed = rirEdited.strText;
  trimmed.TrimRight();
  btnOK.EnableWindow(trimmed.IsEmpty() ? FALSE : TRUE);
}

void CDialogSticker::OnButtonFont() {
  // The note keeps a positive cell height, the chooser a negative character height.
  LOGFONTA font = rirEdited.lfFont;
  font.lfHeight = -font.lfHeight;
  // CF_EFFECTS makes the chooser offer a text colour and honour rgbColors.
  CFontDialog chooser(&font, CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT, nullptr, nullptr);
  chooser.m_cf.rgbColors = rirEdited.crTextColor;
  if (chooser.DoModal() == IDOK) {
    rirEdited.lfFont = chooser.m_lf;
    // Turns the sign back: a note height of 16 went in as -16 and returns as 16. After Cancel the
    // note's font was never touched.
    rirEdited.lfFont.lfHeight = -rirEdited.lfFont.lfHeight;
    rirEdited.crTextColor = chooser.GetColor();
  }
  UpdateData(TRUE);
}

void CDialogSticker::OnButtonColor() {
  CColorDialog chooser(rirEdited.crColor, 0, this);
  if (chooser.DoModal() == IDOK) rirEdited.crColor = chooser.GetColor();
}

void CDialogSticker::OnOK() {
  // Text over the length limit fails the exchange and keeps the dialog open.
  if (UpdateData(TRUE) == FALSE) return;
  rirEdited.strText.TrimRight();
  // CDialog::OnOK reads the controls once more, so without this the untrimmed text would come back
  // into rirEdited.
  UpdateData(FALSE);
  CDC* dc = GetDC();
  if (dc != nullptr) {
    rirEdited.AdjustRect(dc);
    ReleaseDC(dc);
  }
  CDialog::OnOK();
}

void CDialogSticker::OnKwHelp() {
  CWinApp* app = AfxGetApp();
  if (app != nullptr) app->WinHelp(kHelpContext, HELP_CONTEXT);
}
