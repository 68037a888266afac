/*
 * Renders a text into a grey mask, giving up with null at the first resource that fails.
 */
#include "annotations/text_mask.h"

#include "annotations/mask_canvas.h"
#include "annotations/mask_size.h"
#include "annotations/text_font.h"
#include "platform/afx/dc.h"
#include "platform/afx/font.h"

namespace uao::annotations {

Vemo* TextMask(const RECT& rect, const LOGFONTA& stored, const CString& text, UINT format) {
  const auto size = MaskSizeOf(rect, 1);
  if (!size) return nullptr;
  MaskCanvas canvas(*size);
  CFont font;
  if (!canvas.IsReady() || !CreateStoredFont(font, stored)) return nullptr;
  CDC& dc = canvas.DC();
  CFont* previous = dc.SelectObject(&font);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  // Takes back the extra pixel and moves the area to the origin: a 100 x 20 rect gives a 101 x 21
  // canvas and the area (0, 0, 100, 20).
  RECT area{0, 0, size->width - 1, size->height - 1};
  dc.DrawText(text, &area, format);
  dc.SelectObject(previous);
  return canvas.TakeGreyImage();
}

}  // namespace uao::annotations
