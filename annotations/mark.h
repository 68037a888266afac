// The three simplest kinds: the area mark, and the text highlight and bookmark of the host's
// text viewer. They add no fields; their records are the base record, plus the raw text
// positions for the highlight (both) and the bookmark (the start).
#pragma once

#include "annotations/base.h"

class CUAOMark : public CUAO {
  DECLARE_SERIAL(CUAOMark)

 public:
  // crColor yellow, iType 1.
  CUAOMark();
  // The base assignment, then iType 0.
  CUAOMark(CUAOMark& src);
  // The base assignment and iType.
  CUAOMark& operator=(CUAOMark& src);

  // The base record.
  void Serialize(CArchive& ar) override;
  // Tints rcPos, as given, with a solid brush of crColor ANDed into the page (pure white
  // paints white instead).
  void Draw(CDC* pDC, Vemo* pImage) override;
  // A grey image of the normalised rcPos plus one pixel each way, every pixel 0xA0; null when
  // it cannot be made or a side would exceed the mask limit.
  Vemo* DrawToMask(int iMargin, Vemo* pImage) override;
  // 1 for 1005 only.
  int AskCapability(int code) override;
};

class CUAOTextHighlight : public CUAO {
  DECLARE_SERIAL(CUAOTextHighlight)

 public:
  // crColor yellow, iType 8.
  CUAOTextHighlight();
  // The base assignment, then iType 0; the positions are not copied.
  CUAOTextHighlight(CUAOTextHighlight& src);
  // The base assignment and iType; the text positions stay the target's.
  CUAOTextHighlight& operator=(CUAOTextHighlight& src);

  // The base record, posStart, posEnd: 60 bytes.
  void Serialize(CArchive& ar) override;
};

class CUAOBookMark : public CUAO {
  DECLARE_SERIAL(CUAOBookMark)

 public:
  // crColor yellow, iType 9.
  CUAOBookMark();
  // The base assignment, then iType 0; the position is not copied.
  CUAOBookMark(CUAOBookMark& src);
  // The base assignment and iType; the text position stays the target's.
  CUAOBookMark& operator=(CUAOBookMark& src);

  // The base record, posStart: 44 bytes.
  void Serialize(CArchive& ar) override;
};
