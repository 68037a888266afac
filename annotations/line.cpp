/*
 * Gives the line its copying, its stored record and its capability answers, each built on the base
 * class.
 */
#include "annotations/line.h"

#include "annotations/record.h"
#include "platform/afx/archive.h"

using uao::annotations::Family;

IMPLEMENT_SERIAL(CUAOLine, CObject, Family("CUAOLine").schema)

CUAOLine::CUAOLine() : iArrowStyle(0) { iType = Family("CUAOLine").kind; }

CUAOLine::CUAOLine(CUAOLine& src) = default;

CUAOLine& CUAOLine::operator=(CUAOLine& src) {
  CUAO::operator=(src);
  iType = src.iType;
  return *this;
}

void CUAOLine::Serialize(CArchive& ar) {
  CUAO::Serialize(ar);
  uao::annotations::SerializeField(ar, iArrowStyle);
}

// Asks with the class's fixed kind rather than iType, so a copy whose iType is 0 answers the same.
int CUAOLine::AskCapability(int code) { return uao::annotations::HasCapability(Family("CUAOLine").kind, code); }
