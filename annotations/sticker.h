// CUAOSticker: the sticky note, a filled rectangle with a border and text that by default
// sizes itself to its text.
#pragma once

#include "annotations/base.h"
#include "platform/afx/string.h"

// Set by AdjustRect for a fixed-size note without area; the next fixed-size note drawn is
// fitted to its text and clears it. One flag for the whole library, as the interface has it:
// every document and every thread share it, so fixed-size notes are sized and drawn on one
// thread at a time.
extern int bStickerFitPending;

class CUAOSticker : public CUAO {
  DECLARE_SERIAL(CUAOSticker)

 public:
  // Empty text, the default font, bAutoAdjust 1, crColor yellow, crTextColor red, iType 2.
  CUAOSticker();
  // The text and the font; bAutoAdjust 1, the base colours (crTextColor 0), iType 2.
  CUAOSticker(CString& text, LOGFONTA& font);
  // The base copy (iType 0), strText and bAutoAdjust. The font is not copied: the copy has
  // the default font.
  CUAOSticker(CUAOSticker& src);
  ~CUAOSticker() override;

  // The base assignment, then strText, lfFont, crTextColor, bAutoAdjust and iType.
  CUAOSticker& operator=(CUAOSticker& src);
  // The base comparison, then strText, crTextColor and bAutoAdjust; lfFont is ignored.
  int operator==(CUAOSticker& other);

  // Base record, strText, lfFont (60 raw bytes), crTextColor again, bAutoAdjust.
  void Serialize(CArchive& ar) override;
  // 1 when strText is empty; bEmpty is not used.
  int IsEmpty() override;
  // Substring search in strText; without bMatchCase both sides are upper-cased first.
  int Find(const char* text, int bMatchCase) override;
  // 1 for 1001, 1003, 1004 and 1005.
  int AskCapability(int code) override;
  // A CStickerTracker at the note sized to its text on the view's prepared context.
  CUAORectTracker* MakeTracker(CWnd* pWnd) override;

  // Sizes the note to its text (plus 3 on every side, left and top kept) when bAutoAdjust is
  // set, or when a fixed-size note has no area; the latter also sets bStickerFitPending.
  void AdjustRect(CDC* pDC);
  // The normalised rectangle with the context's pen and a crColor fill, and the text in
  // crTextColor 3 inside it, clipped. A note that sizes itself, or the first fixed-size note
  // drawn while a fit is pending, is fitted to its text first and keeps that rectangle.
  void Draw(CDC* pDC, Vemo* pImage) override;
  // The note in the page image's pixel format: a one-pixel black border, the crColor fill and
  // the text; null without a page image, for an empty rectangle or when an image fails.
  Vemo* DrawToMask(int iMargin, Vemo* pImage) override;

  CString strText;
  int bAutoAdjust;
};
