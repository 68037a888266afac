/*
 * Draws a line with its arrow heads, either on the caller's device context or as a mask image.
 * Both paths use DrawArrow, which turns the line into a unit vector and lets ArrowHead work out
 * each triangle. The mask path first shifts the line so that its bounding box starts at the
 * margin, then draws on a MaskCanvas and returns the canvas's grey image.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "annotations/arrow_head.h"
#include "annotations/coordinates.h"
#include "annotations/line.h"
#include "annotations/mask_canvas.h"
#include "annotations/mask_size.h"
#include "host_bindings/image.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"

namespace uao::annotations {

namespace {

// The cast cuts toward zero, so the half is added away from zero: 2.5 becomes 3 and -2.5 becomes
// -3.
int64_t Nearest(double v) { return static_cast<int64_t>(v >= 0 ? v + 0.5 : v - 0.5); }

}  // namespace

int ArrowLength(int penWidth) { return penWidth > 3 ? std::min(penWidth, kMaxArrowLength) : 4; }

// With tip (100, 50), direction (-1, 0) and length 4 the other corners are (96, 46) and (96, 54):
// a base 4 inside the line and 8 wide.
std::array<POINT, 3> ArrowHead(POINT tip, double ux, double uy, int length) {
  const double l = length;
  return {{
      tip,
      {ClampToInt(tip.x + Nearest(l * ux - l * uy)), ClampToInt(tip.y + Nearest(l * ux + l * uy))},
      {ClampToInt(tip.x + Nearest(l * ux + l * uy)), ClampToInt(tip.y + Nearest(l * uy - l * ux))},
  }};
}

}  // namespace uao::annotations

using uao::annotations::ArrowHead;
using uao::annotations::ArrowLength;

void CUAOLine::DrawArrow(CDC* pDC, CRect* pLine) {
  const POINT start{pLine->left, pLine->top};
  const POINT end{pLine->right, pLine->bottom};
  // Converting before subtracting keeps coordinates far apart from overflowing an int.
  const double dx = static_cast<double>(end.x) - start.x;
  const double dy = static_cast<double>(end.y) - start.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Without this return the divisions below would be by zero.
  if (length == 0) return;
  const double ux = dx / length;
  const double uy = dy / length;
  const int headLength = ArrowLength(iPenWidth);
  if (iArrowStyle == 1 || iArrowStyle == 3) {
    // The vector must point from the tip into the line, so the end point's head takes the reversed
    // direction.
    const auto head = ArrowHead(end, -ux, -uy, headLength);
    pDC->Polygon(head.data(), 3);
  }
  if (iArrowStyle == 2 || iArrowStyle == 3) {
    const auto head = ArrowHead(start, ux, uy, headLength);
    pDC->Polygon(head.data(), 3);
  }
}

void CUAOLine::Draw(CDC* pDC, Vemo* /*pImage*/) {
  CPen pen(iPenStyle, iPenWidth, crColor);
  if (pen.GetSafeHandle() == nullptr) return;
  pDC->SaveDC();
  CPen* previous = pDC->SelectObject(&pen);
  pDC->MoveTo(rcPos.left, rcPos.top);
  pDC->LineTo(rcPos.right, rcPos.bottom);
  // The caller's brush fills the heads.
  CRect line(rcPos);
  DrawArrow(pDC, &line);
  // The pen must be out of the context before its destructor deletes it. RestoreDC then also puts
  // back the caller's current position.
  pDC->SelectObject(previous);
  pDC->RestoreDC(-1);
}

Vemo* CUAOLine::DrawToMask(int iMargin, Vemo* /*pImage*/) {
  if (iMargin < 0) return nullptr;
  // The extra 1 counts both end pixels. From x 10 to 30 with margin 5 the width is 20 + 11 = 31,
  // and the shifted line runs from 5 to 25.
  const auto size = uao::annotations::MaskSizeOf(rcPos, 1 + 2 * int64_t{iMargin});
  if (!size) return nullptr;
  // Within the mask limit every corner below fits a LONG.
  const int64_t dx = int64_t{iMargin} - std::min(rcPos.left, rcPos.right);
  const int64_t dy = int64_t{iMargin} - std::min(rcPos.top, rcPos.bottom);
  CRect line(static_cast<int>(rcPos.left + dx), static_cast<int>(rcPos.top + dy), static_cast<int>(rcPos.right + dx),
             static_cast<int>(rcPos.bottom + dy));

  uao::annotations::MaskCanvas canvas(*size);
  CBrush brush(RGB(0, 0, 0));
  LOGBRUSH black{};
  if (!canvas.IsReady() || brush.GetSafeHandle() == nullptr || brush.GetLogBrush(&black) == 0) return nullptr;
  // The mask's line ends flat; only the screen line has the pen's own caps.
  CPen pen(iPenStyle | static_cast<int>(PS_GEOMETRIC | PS_ENDCAP_FLAT), iPenWidth, &black);
  if (pen.GetSafeHandle() == nullptr) return nullptr;
  CDC& dc = canvas.DC();
  CPen* previousPen = dc.SelectObject(&pen);
  CBrush* previousBrush = dc.SelectObject(&brush);
  dc.MoveTo(line.left, line.top);
  dc.LineTo(line.right, line.bottom);
  if (iArrowStyle != 0) DrawArrow(&dc, &line);
  // The pen and brush are destroyed before the canvas, so they must not stay selected in its
  // context.
  dc.SelectObject(previousPen);
  dc.SelectObject(previousBrush);
  return canvas.TakeGreyImage();
}
