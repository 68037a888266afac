// CUAOLine: a straight line from (left, top) to (right, bottom) of rcPos, with optional arrow
// heads. The rectangle is never normalised, so the line keeps its direction.
#pragma once

#include "annotations/base.h"

class CUAOLine : public CUAO {
  DECLARE_SERIAL(CUAOLine)

 public:
  // Base defaults, iType 4, iArrowStyle 0.
  CUAOLine();
  // The base copy (iType 0) and iArrowStyle.
  CUAOLine(CUAOLine& src);
  // The base assignment and iType; the target keeps its own iArrowStyle.
  CUAOLine& operator=(CUAOLine& src);

  // Base record, then iArrowStyle.
  void Serialize(CArchive& ar) override;
  // 1 for 1002 and 1005.
  int AskCapability(int code) override;

  // 0 none, 1 at the end point, 2 at the start point, 3 both; other values draw no head.
  int iArrowStyle;
};
