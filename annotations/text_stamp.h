// CUAOTextStamp: a one-font text placed like a rubber stamp. Its template may hold "%d" and
// "%t", replaced by the date and time of the moment the text is formatted.
#pragma once

#include "annotations/base.h"
#include "host_bindings/long_time.h"
#include "platform/afx/string.h"

class CUAOTextStamp : public CUAO {
  DECLARE_SERIAL(CUAOTextStamp)

 public:
  // Empty texts, the default font, crTextColor red, dwStampValue 0x00008080, iType 6.
  CUAOTextStamp();
  // The template is kept unformatted: strText stays empty until the first formatting.
  CUAOTextStamp(LOGFONTA* pFont, CString* pText, DWORD crText, DWORD dwValue);
  // The base copy (iType 0), iStampState, both texts and dwStampValue. The font is not
  // copied: the copy has the default font.
  CUAOTextStamp(CUAOTextStamp& src);
  ~CUAOTextStamp() override;

  // The base assignment, both texts, lfFont, crTextColor, dwStampValue and iType; not
  // iStampState.
  CUAOTextStamp& operator=(CUAOTextStamp& src);
  // The base comparison, both texts, crTextColor and dwStampValue; lfFont is ignored.
  int operator==(CUAOTextStamp& other);

  // Sets the template and formats it; a null text is the empty template.
  void SetText(const char* text);
  void GetRawText(CString& out);
  void GetText(CString& out);
  // strText = the template with every "%d" replaced by the date (M/d/yyyy), then every "%t"
  // by the time (H:M:S, 24 hours, no leading zeros), both from CLongTime::GetTickCount.
  // Inserted text is not scanned again. A date the calendar cannot format gives an empty
  // date text. The argument is not used.
  void FormatText(int reason);

  // Base record, strRawText, strText, lfFont (60 raw bytes), crTextColor again, dwStampValue.
  void Serialize(CArchive& ar) override;
  // 1 for 1003 only.
  int AskCapability(int code) override;
  // A CTextStampTracker at rcPos fitted to strText on the view's prepared context.
  CUAORectTracker* MakeTracker(CWnd* pWnd) override;
  // Fits rcPos to strText on pDC (left and top kept) and draws the text there in
  // crTextColor, unclipped and without background.
  void Draw(CDC* pDC, Vemo* pImage) override;
  // strText black on white, clipped to the normalised rcPos, in a grey image one pixel
  // larger each way; null when an image cannot be made.
  Vemo* DrawToMask(int iMargin, Vemo* pImage) override;

  int iStampState;
  CString strRawText;
  CString strText;
  DWORD dwStampValue;
};
