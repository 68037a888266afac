// CUAOText: free text on the page, without frame or background, typed in place.
#pragma once

#include "annotations/base.h"
#include "platform/afx/string.h"

class CMyEdit;

// The host's wide font description: five unsigned 16-bit sizes, the eight byte fields of a
// LOGFONTA, then the face name as a NUL-terminated byte string.
struct tagWLOGFONT {  // NOLINT(readability-identifier-naming): the host's type name
  WORD lfHeight;
  WORD lfWidth;
  WORD lfEscapement;
  WORD lfOrientation;
  WORD lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};

class CUAOText : public CUAO {
  DECLARE_SERIAL(CUAOText)

 public:
  // Empty text, the default font, crTextColor red, iType 3.
  CUAOText();
  CUAOText(LOGFONTA* font, COLORREF color);
  // The base copy (iType 0) and strText. The font is not copied: the copy has the default
  // font. The copy has no edit control.
  CUAOText(CUAOText& src);
  ~CUAOText() override;

  // The base assignment, strText, then lfFont, crTextColor and iType.
  CUAOText& operator=(CUAOText& src);
  // The base comparison, then strText and crTextColor; lfFont is ignored.
  int operator==(CUAOText& other);

  const CString GetText();
  // Both clear bEmpty when the new text is not empty.
  void SetText(CString& text);
  // Exactly `count` bytes (NULs included); a null pointer or a negative count gives the
  // empty text.
  void SetText(char* bytes, int count);
  void GetFont(LOGFONTA* out);
  // While the text is edited, the control takes the font in screen pixels, as ToEdit
  // converts it, and repaints at once.
  void SetFont(LOGFONTA* font);
  // Widens the sizes without sign; copies at most 31 face-name bytes and a terminator. Then
  // as the other overload.
  void SetFont(tagWLOGFONT* font);
  int HasEdit();
  // Deletes the edit control without taking its text back.
  void RemoveEdit();

  // Base record, strText, lfFont (60 raw bytes), crTextColor again.
  void Serialize(CArchive& ar) override;
  // Copies the rectangle unchanged; an edit control is neither moved nor resized.
  void SetPos(RECT* rc) override;
  // Ends editing: the text is taken back from a control that still has its window, cut of
  // trailing white space, and bEmpty set; rcPos is fitted to it when pWnd gives a device
  // context. The control is deleted.
  void RemoveTracker(CWnd* pWnd) override;
  // Begins editing in place over the window of pDC (prepared for page coordinates): an edit
  // control at rcPos, in the font converted to screen pixels and crTextColor, with the text.
  // An edit already open is ended first. Without a window, or when the control cannot be
  // made, nothing changes.
  void ToEdit(CDC* pDC) override;
  // Substring search in strText; without bMatchCase both sides are upper-cased first.
  int Find(const char* text, int bMatchCase) override;
  // 1 for 1003 only.
  int AskCapability(int code) override;
  // A CTextTracker at rcPos fitted to the text on the view's prepared context.
  CUAORectTracker* MakeTracker(CWnd* pWnd) override;
  // The text in crTextColor from rcPos's top-left, unclipped and without background; nothing
  // while it is edited. rcPos is not changed.
  void Draw(CDC* pDC, Vemo* pImage) override;
  // Fits rcPos to the text at the font's own size (W x H) and returns the text black on white
  // in a grey image of (W + 1) x (H + 1); null when an image cannot be made.
  Vemo* DrawToMask(int iMargin, Vemo* pImage) override;

  CString strText;
  // The in-place edit control while the text is edited, else null; owned.
  CMyEdit* pEdit;

 private:
  // Takes the text back from the control (when it has its window), refits rcPos on pDC
  // when there is one, and deletes the control.
  void EndEdit(CDC* pDC);
  // Hands the control lfFont in screen pixels and repaints it.
  void UpdateEditFont();
};
