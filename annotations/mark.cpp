/*
 * Sets up, copies and stores the mark, the text highlight and the bookmark. All three start yellow
 * and leave the shared fields to the base class; they differ in their kind code and in how many
 * text positions follow the base record.
 */
#include "annotations/mark.h"

#include "annotations/record.h"
#include "platform/afx/archive.h"

namespace {

using uao::annotations::Family;

// A COLORREF holds red in its lowest byte, then green, then blue, so this is full red and green.
constexpr COLORREF kYellow = 0x0000FFFF;

}  // namespace

IMPLEMENT_SERIAL(CUAOMark, CObject, Family("CUAOMark").schema)
IMPLEMENT_SERIAL(CUAOTextHighlight, CObject, Family("CUAOTextHighlight").schema)
IMPLEMENT_SERIAL(CUAOBookMark, CObject, Family("CUAOBookMark").schema)

CUAOMark::CUAOMark() {
  iType = Family("CUAOMark").kind;
  crColor = kYellow;
}

// The defaulted copy runs the base copy constructor, not the default one above, so the colour
// comes from the source and iType is 0.
CUAOMark::CUAOMark(CUAOMark& src) = default;

CUAOMark& CUAOMark::operator=(CUAOMark& src) {
  CUAO::operator=(src);
  iType = src.iType;
  return *this;
}

void CUAOMark::Serialize(CArchive& ar) { CUAO::Serialize(ar); }

int CUAOMark::AskCapability(int code) { return uao::annotations::HasCapability(Family("CUAOMark").kind, code); }

CUAOTextHighlight::CUAOTextHighlight() {
  iType = Family("CUAOTextHighlight").kind;
  crColor = kYellow;
}

CUAOTextHighlight::CUAOTextHighlight(CUAOTextHighlight& src) = default;

CUAOTextHighlight& CUAOTextHighlight::operator=(CUAOTextHighlight& src) {
  CUAO::operator=(src);
  iType = src.iType;
  return *this;
}

void CUAOTextHighlight::Serialize(CArchive& ar) {
  CUAO::Serialize(ar);
  uao::annotations::SerializeField(ar, posStart);
  uao::annotations::SerializeField(ar, posEnd);
}

CUAOBookMark::CUAOBookMark() {
  iType = Family("CUAOBookMark").kind;
  crColor = kYellow;
}

CUAOBookMark::CUAOBookMark(CUAOBookMark& src) = default;

CUAOBookMark& CUAOBookMark::operator=(CUAOBookMark& src) {
  CUAO::operator=(src);
  iType = src.iType;
  return *this;
}

// posEnd isn't in the record, so loading leaves it unchanged.
void CUAOBookMark::Serialize(CArchive& ar) {
  CUAO::Serialize(ar);
  uao::annotations::SerializeField(ar, posStart);
}
