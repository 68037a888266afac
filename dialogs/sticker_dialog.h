// CDialogSticker: the modal dialog in which the user writes a sticky note's text and chooses
// its font and text colour, its background colour and whether it sizes itself to its text.
//
// It works on its own copy of a note, rirEdited: the caller constructs it from a note, runs
// DoModal and, after IDOK, takes the results from rirEdited. The note itself is never touched.
// Its labels come from the string file (section "VEViz") when it starts.
#pragma once

#include "annotations/sticker.h"
#include "platform/afx/button.h"
#include "platform/afx/dialog.h"

class CDialogSticker : public CDialog {
 public:
  // A default note whose font is the 12-point "System" font; iFlag 0.
  explicit CDialogSticker(CWnd* pParent = nullptr);
  // A copy of *pSticker (text, font, both colours, bAutoAdjust, rectangle, kind); the int is
  // kept in iFlag and changes nothing.
  CDialogSticker(CUAOSticker* pSticker, int flag, CWnd* pParent = nullptr);
  ~CDialogSticker() override;
  CDialogSticker(const CDialogSticker&) = delete;
  CDialogSticker& operator=(const CDialogSticker&) = delete;

  void SetAutoAdjust(int bAutoAdjust);
  int GetAutoAdjust();

  CUAOSticker rirEdited;
  int iFlag;
  CButton btnFont;
  CButton btnColor;
  CButton btnOK;

 protected:
  // The buttons are bound; the check box exchanges bAutoAdjust and the edit the text, which
  // may hold at most 200 characters.
  void DoDataExchange(CDataExchange* pDX) override;
  // The labels from the string file; OK is enabled when the text is not empty.
  BOOL OnInitDialog() override;
  // The trimmed text goes back into the edit, and the note is sized to it on the dialog's
  // own device context before the dialog ends.
  void OnOK() override;

  // OK is enabled while the text without its trailing white space is not empty.
  afx_msg void OnChangeEditRirSticker();
  // The font chooser picks the font and the text colour.
  afx_msg void OnButtonFont();
  // The colour chooser picks the background.
  afx_msg void OnButtonColor();
  // Help on the dialog's context, 0x20000 + its template number.
  afx_msg void OnKwHelp();

  DECLARE_MESSAGE_MAP()
};
