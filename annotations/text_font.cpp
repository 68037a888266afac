/*
 * Builds GDI fonts from stored descriptions and measures text with them.
 */
#include "annotations/text_font.h"

namespace uao::annotations {

bool CreateStoredFont(CFont& font, const LOGFONTA& stored) {
  LOGFONTA copy = stored;
  copy.lfFaceName[sizeof copy.lfFaceName - 1] = '\0';
  return font.CreateFontIndirect(&copy) != FALSE;
}

void MeasureText(CDC* pDC, const LOGFONTA& stored, const CString& text, RECT* rect) {
  CFont font;
  // Without a font, the text is measured in the one already selected.
  CFont* previous = CreateStoredFont(font, stored) ? pDC->SelectObject(&font) : nullptr;
  pDC->DrawText(text, rect, DT_CALCRECT | DT_NOPREFIX);
  // Deselects the font before its destructor deletes it.
  if (previous != nullptr) pDC->SelectObject(previous);
}

}  // namespace uao::annotations
