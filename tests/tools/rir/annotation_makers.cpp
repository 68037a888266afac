/*
 * Creates annotations on the heap and sets their fields directly; fields not set here keep what
 * the constructor left in them.
 */
#include "tests/tools/rir/annotation_makers.h"

#include "tests/tools/rir/picture_files.h"

namespace uao::rir::testing {

CUAOMark* Mark(CRect rc, COLORREF colour) {
  auto* mark = new CUAOMark;
  mark->rcPos = rc;
  mark->crColor = colour;
  return mark;
}

CUAOLine* Line(CRect ends, int width, COLORREF colour, int arrowStyle) {
  auto* line = new CUAOLine;
  // The rectangle holds the line's two end points and not a box, so (10, 30, 50, 30) is a
  // horizontal line.
  line->rcPos = ends;
  line->iPenWidth = width;
  line->crColor = colour;
  line->iArrowStyle = arrowStyle;
  return line;
}

CUAOBmpStamp* Stamp(CRect rc, const std::vector<std::vector<COLORREF>>& rows) {
  auto* stamp = new CUAOBmpStamp;
  stamp->hDib = MakeStampPicture(rows);
  stamp->rcPos = rc;
  return stamp;
}

CUAOSticker* EmptyNote(CRect rc, COLORREF fill) {
  auto* note = new CUAOSticker;
  note->bAutoAdjust = 0;
  note->crColor = fill;
  note->rcPos = rc;
  return note;
}

}  // namespace uao::rir::testing
