#include <cstring>
#include <mutex>

#include "annotations/base.h"
#include "platform/afx/font.h"
#include "platform/afx/gdi_object.h"
#include "platform/gdi/gdi.h"

namespace {

LOGFONTA ComputeDefaultLogFont() {
  LOGFONTA font{};
  CGdiObject stock;
  if (!stock.CreateStockObject(DEFAULT_GUI_FONT)) stock.CreateStockObject(SYSTEM_FONT);
  stock.GetObject(sizeof(LOGFONTA), &font);
  // Stock objects are the platform's; the wrapper only borrowed the handle.
  stock.Detach();
  font.lfFaceName[LF_FACESIZE - 1] = '\0';

  CFont sized;
  if (sized.CreatePointFont(120, font.lfFaceName)) sized.GetLogFont(&font);
  font.lfCharSet = 1;
  font.lfOutPrecision = 4;
  font.lfClipPrecision = 0x20;
  font.lfQuality = 2;
  font.lfPitchAndFamily = 0x36;
  sized.DeleteObject();
  return font;
}

}  // namespace

// Every sticky note, text and text stamp starts with this font, so it is worked out once per
// screen resolution (its height follows the screen's dots per inch) rather than per object.
// The lock also keeps the graphics objects it makes to one thread at a time.
void MakeDefaultLogFont(LOGFONTA* out) {
  static std::mutex mutex;
  static int madeForDpi = 0;
  static LOGFONTA made{};
  const std::lock_guard lock(mutex);
  const int dpi = uao::gdi::ScreenDpi();
  if (madeForDpi != dpi) {
    made = ComputeDefaultLogFont();
    madeForDpi = dpi;
  }
  *out = made;
}

namespace uao::annotations {

std::string_view FaceName(const LOGFONTA& font) {
  const void* end = std::memchr(font.lfFaceName, '\0', LF_FACESIZE);
  const size_t length =
      end != nullptr ? static_cast<size_t>(static_cast<const CHAR*>(end) - font.lfFaceName) : LF_FACESIZE;
  return {font.lfFaceName, length};
}

}  // namespace uao::annotations
