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
  // A CLineTracker on the line in the view's device coordinates, not normalised.
  CUAORectTracker* MakeTracker(CWnd* pWnd) override;
  // The line in the pen of iPenStyle, iPenWidth and crColor, and its heads filled with the
  // brush the caller has selected.
  void Draw(CDC* pDC, Vemo* pImage) override;
  // The line black on white with flat ends, iMargin white pixels on every side; null for a
  // negative margin, a mask beyond the limit or an image that cannot be made.
  Vemo* DrawToMask(int iMargin, Vemo* pImage) override;
  // The heads iArrowStyle asks for at the corners of *pLine, with the selected pen and brush;
  // the end point's head first. A line of length 0 has no heads.
  void DrawArrow(CDC* pDC, CRect* pLine);

  // 0 none, 1 at the end point, 2 at the start point, 3 both; other values draw no head.
  int iArrowStyle;
};
