/*
 * Holds a free text's content, font and colour, and copies, compares, searches and stores them.
 * strText is the lasting text, while an open pEdit holds what is being typed: Serialize pulls that
 * in before storing, whereas assignment and destruction drop the control unread. Both SetFont
 * overloads change lfFont first, then UpdateEditFont passes it to an open control.
 */
#include "annotations/text.h"

#include <cstring>

#include "annotations/record.h"
#include "annotations/text_search.h"
#include "editor/in_place_edit.h"
#include "platform/afx/archive.h"

using uao::annotations::Family;
using uao::annotations::SerializeField;
using uao::annotations::SerializeString;

IMPLEMENT_SERIAL(CUAOText, CObject, Family("CUAOText").schema)

CUAOText::CUAOText() : pEdit(nullptr) {
  MakeDefaultLogFont(&lfFont);
  crTextColor = 0x000000FF;
  iType = Family("CUAOText").kind;
}

CUAOText::CUAOText(LOGFONTA* font, COLORREF color) : pEdit(nullptr) {
  lfFont = *font;
  crTextColor = color;
  iType = Family("CUAOText").kind;
}

// Delegating to the default constructor leaves pEdit null, so the copy never shares, and later
// deletes, the source's control.
CUAOText::CUAOText(CUAOText& src) : CUAOText() {
  CUAO::operator=(src);
  iType = 0;
  strText = src.strText;
}

CUAOText::~CUAOText() { RemoveEdit(); }

CUAOText& CUAOText::operator=(CUAOText& src) {
  if (&src == this) return *this;
  CUAO::operator=(src);
  strText = src.strText;
  // RemoveEdit drops the control without reading it; EndEdit would put the typed text over the
  // strText just assigned.
  RemoveEdit();
  lfFont = src.lfFont;
  crTextColor = src.crTextColor;
  iType = src.iType;
  return *this;
}

int CUAOText::operator==(CUAOText& other) {
  // SameText stops at the first NUL, so texts that differ only after one compare equal, although
  // SetText can store them.
  return CUAO::operator==(other) != 0 && uao::annotations::SameText(strText, other.strText) &&
                 crTextColor == other.crTextColor
             ? 1
             : 0;
}

const CString CUAOText::GetText() { return strText; }

void CUAOText::SetText(CString& text) {
  strText = text;
  if (!strText.IsEmpty()) bEmpty = 0;
}

void CUAOText::SetText(char* bytes, int count) {
  if (bytes == nullptr || count < 0) count = 0;
  strText = CString(count > 0 ? bytes : "", count);
  if (!strText.IsEmpty()) bEmpty = 0;
}

void CUAOText::GetFont(LOGFONTA* out) { *out = lfFont; }

void CUAOText::SetFont(LOGFONTA* font) {
  lfFont = *font;
  UpdateEditFont();
}

void CUAOText::SetFont(tagWLOGFONT* font) {
  lfFont.lfHeight = font->lfHeight;
  lfFont.lfWidth = font->lfWidth;
  lfFont.lfEscapement = font->lfEscapement;
  lfFont.lfOrientation = font->lfOrientation;
  lfFont.lfWeight = font->lfWeight;
  lfFont.lfItalic = font->lfItalic;
  lfFont.lfUnderline = font->lfUnderline;
  lfFont.lfStrikeOut = font->lfStrikeOut;
  lfFont.lfCharSet = font->lfCharSet;
  lfFont.lfOutPrecision = font->lfOutPrecision;
  lfFont.lfClipPrecision = font->lfClipPrecision;
  lfFont.lfQuality = font->lfQuality;
  lfFont.lfPitchAndFamily = font->lfPitchAndFamily;
  // The host's name may lack a terminator within its array; lfFaceName keeps one.
  const size_t length = strnlen(font->lfFaceName, LF_FACESIZE - 1);
  // Zeroing the whole array supplies the terminator (an unterminated 32-byte name gives length 31)
  // and clears the tail of a longer old name, which Serialize would otherwise write out.
  std::memset(lfFont.lfFaceName, 0, LF_FACESIZE);
  std::memcpy(lfFont.lfFaceName, font->lfFaceName, length);
  UpdateEditFont();
}

void CUAOText::Serialize(CArchive& ar) {
  // The file holds what is on the screen.
  if (ar.IsStoring() && pEdit != nullptr && pEdit->GetSafeHwnd() != nullptr) pEdit->GetWindowText(strText);
  // Loading and storing share these calls, so their order is the record's layout and changing it
  // breaks existing files.
  CUAO::Serialize(ar);
  SerializeString(ar, strText);
  SerializeField(ar, lfFont);
  SerializeField(ar, crTextColor);
}

void CUAOText::SetPos(RECT* rc) { rcPos = *rc; }

int CUAOText::Find(const char* text, int bMatchCase) { return uao::annotations::FindInText(strText, text, bMatchCase); }

int CUAOText::AskCapability(int code) { return uao::annotations::HasCapability(Family("CUAOText").kind, code); }
