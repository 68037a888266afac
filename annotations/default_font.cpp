#include "annotations/base.h"
#include "platform/afx/font.h"
#include "platform/afx/gdi_object.h"

void MakeDefaultLogFont(LOGFONTA* out) {
  CGdiObject stock;
  if (!stock.CreateStockObject(DEFAULT_GUI_FONT)) stock.CreateStockObject(SYSTEM_FONT);
  *out = LOGFONTA{};
  stock.GetObject(sizeof(LOGFONTA), out);
  // Stock objects are the platform's; the wrapper only borrowed the handle.
  stock.Detach();
  out->lfFaceName[LF_FACESIZE - 1] = '\0';

  CFont font;
  if (font.CreatePointFont(120, out->lfFaceName)) font.GetLogFont(out);
  out->lfCharSet = 1;
  out->lfOutPrecision = 4;
  out->lfClipPrecision = 0x20;
  out->lfQuality = 2;
  out->lfPitchAndFamily = 0x36;
  font.DeleteObject();
}
