#include "annotations/line.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "dialogs/line_dialog.h"
#include "dialogs/sticker_dialog.h"
#include "document/doc.h"
#include "platform/afx/color_dialog.h"
#include "platform/afx/font_dialog.h"
#include "platform/afx/win_app.h"
#include "trackers/rect_tracker.h"

namespace {

// The flags and font type the font command passes to the font chooser.
constexpr DWORD kFontChooserFlags = CF_EFFECTS | CF_SCREENFONTS;
constexpr DWORD kFontChooserExtraFlags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS;

bool IsExactly(CUAO* p, const CRuntimeClass* runtimeClass) {
  return p != nullptr && p->GetRuntimeClass() == runtimeClass;
}

}  // namespace

CUAO* CUAODoc::PropertyTarget() { return pRirTracker != nullptr ? pRirTracker->pRir : pPropertyRir; }

void CUAODoc::RemakeTracker(CUAO* target, CWnd* pWnd) {
  // Cleared before the new one is made, so that a failing MakeTracker leaves no tracker that
  // would be deleted a second time.
  DeleteTracker();
  pRirTracker = target->MakeTracker(pWnd);
}

int CUAODoc::AnnotationsSticker(int flag, CWnd* pWnd) {
  CUAO* target = pRirTracker != nullptr ? pRirTracker->pRir : nullptr;
  // Another kind, even one derived from the sticky note, is not what the dialog edits.
  if (!IsExactly(target, RUNTIME_CLASS(CUAOSticker))) return 0;
  auto* sticker = static_cast<CUAOSticker*>(target);
  CDialogSticker dialog(sticker, flag, nullptr);
  if (dialog.DoModal() != IDOK) return 0;
  rirSticker.lfFont = dialog.rirEdited.lfFont;
  rirSticker.crColor = dialog.rirEdited.crColor;
  rirSticker.crTextColor = dialog.rirEdited.crTextColor;
  *sticker = dialog.rirEdited;
  bModified = 1;
  RemakeTracker(sticker, pWnd);
  return 1;
}

void CUAODoc::OnAnnotationsFont(CWnd* pWnd) {
  CUAO* target = PropertyTarget();
  if (target == nullptr) return;
  // The annotation keeps the height the other way round from the chooser.
  LOGFONTA font = target->lfFont;
  font.lfHeight = -font.lfHeight;
  CFontDialog chooser(&font, kFontChooserFlags, nullptr, nullptr);
  chooser.m_cf.Flags |= kFontChooserExtraFlags;
  chooser.m_cf.rgbColors = target->crTextColor;
  chooser.m_cf.nFontType = SCREEN_FONTTYPE;
  if (chooser.DoModal() != IDOK) return;
  target->lfFont = chooser.m_lf;
  target->lfFont.lfHeight = -target->lfFont.lfHeight;
  target->crTextColor = chooser.GetColor();
  bModified = 1;
  if (pRirTracker == nullptr) return;
  RemakeTracker(target, pWnd);
  SetDefaultProperty(target);
}

void CUAODoc::OnAnnotationsLine() {
  CUAO* target = PropertyTarget();
  if (target == nullptr) return;
  // One test for reading and writing the arrow style, so that a line made by copying (whose
  // kind code is 0) keeps its arrows.
  auto* line = IsExactly(target, RUNTIME_CLASS(CUAOLine)) ? static_cast<CUAOLine*>(target) : nullptr;
  CDialogLine dialog(nullptr);
  dialog.iLineWidth = target->iPenWidth;
  dialog.crLineColor = target->crColor;
  dialog.iLineStyle = line != nullptr ? line->iArrowStyle : -1;
  if (dialog.DoModal() != IDOK) return;
  const int oldWidth = target->iPenWidth;
  target->iPenWidth = dialog.iLineWidth;
  if (line != nullptr) line->iArrowStyle = dialog.iLineStyle;
  // A stroke's rectangle and points are kept half a pen width out from its path: they move by
  // half the change of its own width, so the path stays where it was on the page.
  if (pRirTracker != nullptr && target->iType == uao::annotations::Family("CUAOStroke").kind &&
      target->IsKindOf(RUNTIME_CLASS(CUAOStroke)) != FALSE) {
    const int d = (target->iPenWidth - oldWidth) / 2;
    ::InflateRect(&target->rcPos, d, d);
    static_cast<CUAOStroke*>(target)->AdjustPoint(CPoint(d, d));
  }
  SetDefaultProperty(target);
  bModified = 1;
}

void CUAODoc::OnAnnotationsColor() {
  CUAO* target = PropertyTarget();
  if (target == nullptr) return;
  CColorDialog chooser(target->crColor, 0, AfxGetMainWnd());
  chooser.m_cc.rgbResult = target->crColor;
  if (chooser.DoModal() != IDOK) return;
  target->crColor = chooser.GetColor();
  SetDefaultProperty(target);
  bModified = 1;
}
