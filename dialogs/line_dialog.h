// CDialogLine: the modal dialog in which the user chooses an annotation's pen width on a
// slider from 1 to 20 and, for a line, its arrow style in an owner-drawn list of sample lines.
//
// The caller sets iLineWidth, iLineStyle and crLineColor, runs DoModal and after IDOK reads
// iLineWidth and iLineStyle. A negative iLineStyle removes the style part: the list and its
// group are hidden and the dialog, shorter by the group's height, is centred on its owner.
// Its labels come from the string file (section "VEViz") when it starts.
#pragma once

#include "platform/afx/combo_box.h"
#include "platform/afx/dialog.h"
#include "platform/afx/slider_ctrl.h"

class CDialogLine : public CDialog {
 public:
  explicit CDialogLine(CWnd* pParent = nullptr);
  ~CDialogLine() override;
  CDialogLine(const CDialogLine&) = delete;
  CDialogLine& operator=(const CDialogLine&) = delete;

  // Follows the slider as it moves; a value outside 1 to 20 stays until then.
  int iLineWidth;
  // The list entry, 0 to 3, which is the arrow style it shows; negative for no style part.
  int iLineStyle;
  // The colour of the sample lines.
  COLORREF crLineColor;
  CComboBox cmbLineStyle;
  CSliderCtrl sldLineWidth;

 protected:
  // Binds the list and the slider; no values are exchanged.
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  // Entry i of the list is a line of arrow style i, 10 pixels in from each side of the item,
  // framed in grey while it is selected.
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnSelchangeComboLineStyle();
  // The dialog offers no help; the command is taken and ignored.
  afx_msg void OnKwHelp();

  DECLARE_MESSAGE_MAP()

 private:
  void RemoveStylePart();
};
