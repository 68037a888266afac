#include <cstring>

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

namespace uao::annotations {

std::string_view FaceName(const LOGFONTA& font) {
  const void* end = std::memchr(font.lfFaceName, '\0', LF_FACESIZE);
  const size_t length =
      end != nullptr ? static_cast<size_t>(static_cast<const CHAR*>(end) - font.lfFaceName) : LF_FACESIZE;
  return {font.lfFaceName, length};
}

}  // namespace uao::annotations
