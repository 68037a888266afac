/*
 * Holds a sticky note's state: how it is built, copied, compared, archived and searched. Font,
 * text colour and sizing mode are handled beside the base class's own copy, comparison and record.
 * The order of calls in Serialize is the record's layout in both directions.
 */
#include "annotations/sticker.h"

#include "annotations/record.h"
#include "annotations/text_search.h"
#include "platform/afx/archive.h"

using uao::annotations::Family;
using uao::annotations::SerializeField;
using uao::annotations::SerializeString;

IMPLEMENT_SERIAL(CUAOSticker, CObject, Family("CUAOSticker").schema)

CUAOSticker::CUAOSticker() : bAutoAdjust(1) {
  MakeDefaultLogFont(&lfFont);
  crColor = 0x0000FFFF;
  crTextColor = 0x000000FF;
  iType = Family("CUAOSticker").kind;
}

CUAOSticker::CUAOSticker(CString& text, LOGFONTA& font) : strText(text), bAutoAdjust(1) {
  lfFont = font;
  iType = Family("CUAOSticker").kind;
}

CUAOSticker::CUAOSticker(CUAOSticker& src) : CUAOSticker() {
  CUAO::operator=(src);
  // Replaces whatever the base assignment left in iType; operator= ends with the source's value
  // instead.
  iType = 0;
  strText = src.strText;
  bAutoAdjust = src.bAutoAdjust;
}

CUAOSticker::~CUAOSticker() = default;

CUAOSticker& CUAOSticker::operator=(CUAOSticker& src) {
  CUAO::operator=(src);
  strText = src.strText;
  lfFont = src.lfFont;
  crTextColor = src.crTextColor;
  bAutoAdjust = src.bAutoAdjust;
  iType = src.iType;
  return *this;
}

int CUAOSticker::operator==(CUAOSticker& other) {
  return CUAO::operator==(other) != 0 && uao::annotations::SameText(strText, other.strText) &&
                 crTextColor == other.crTextColor && bAutoAdjust == other.bAutoAdjust
             ? 1
             : 0;
}

void CUAOSticker::Serialize(CArchive& ar) {
  CUAO::Serialize(ar);
  SerializeString(ar, strText);
  // The structure is archived as its bytes in memory, so its layout is part of the record. In a
  // LenientRecords scope, fields from here on that lie past the end of the data keep their present
  // values.
  SerializeField(ar, lfFont);
  SerializeField(ar, crTextColor);
  SerializeField(ar, bAutoAdjust);
}

int CUAOSticker::IsEmpty() { return strText.IsEmpty() ? 1 : 0; }

int CUAOSticker::Find(const char* text, int bMatchCase) {
  return uao::annotations::FindInText(strText, text, bMatchCase);
}

int CUAOSticker::AskCapability(int code) { return uao::annotations::HasCapability(Family("CUAOSticker").kind, code); }
