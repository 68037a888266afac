/*
 * Turns LOGFONTA descriptions into font objects and realises them for drawing. Creating a font
 * only stores the description; the search for an installed font waits for the first Match or
 * Realize, and the realised instance is kept for the next call at the same size. Stock fonts are
 * ordinary font objects marked as stock and registered by id. Whichever comes first, static
 * initialisation, font creation or a stock lookup, makes them, and later calls find them done.
 */
#include "platform/gdi/font_object.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

namespace uao::gdi {
namespace {

// Uses only the magnitudes of the extents, so a mirrored axis keeps the sign of the length, which
// in lfHeight tells character height from cell height. Halves round away from zero: -11 scaled by
// 3 over 2 is -16.5 and gives -17. A zero source extent returns the value unscaled.
LONG ScaleLength(LONG value, LONG to, LONG from) {
  if (from == 0) return value;
  const double scaled =
      static_cast<double>(value) * std::abs(static_cast<double>(to)) / std::abs(static_cast<double>(from));
  return static_cast<LONG>(std::lround(scaled));
}

FontObject* MakeStock(int id, LONG height, LONG weight, BYTE charset, BYTE pitchAndFamily, const char* face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = charset;
  lf.lfPitchAndFamily = pitchAndFamily;
  // The record starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
  // terminated.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  auto* font = new FontObject(lf);
  font->MarkStock();
  RegisterStockObject(id, font);
  return font;
}

}  // namespace

int FontObject::GetObjectData(int size, void* out) const {
  if (out == nullptr) return static_cast<int>(sizeof(LOGFONTA));
  if (size <= 0) return 0;
  const int bytes = std::min(size, static_cast<int>(sizeof(LOGFONTA)));
  std::memcpy(out, &logfont, static_cast<size_t>(bytes));
  return bytes;
}

// The separate flag also remembers a search that found nothing, so a failed match is not repeated.
const std::optional<FontMatch>& FontObject::Match() {
  if (!matched_) {
    match_ = MatchFont(logfont);
    matched_ = true;
  }
  return match_;
}

std::shared_ptr<FontInstance> FontObject::Realize(const DeviceContext& dc) {
  const DcState& s = dc.State();
  const LONG height = ScaleLength(logfont.lfHeight, s.viewportExt.cy, s.windowExt.cy);
  const LONG width = ScaleLength(logfont.lfWidth, s.viewportExt.cx, s.windowExt.cx);
  const Surface* target = dc.Target();
  const bool mono = logfont.lfQuality == NONANTIALIASED_QUALITY || (target != nullptr && target->Indexed());
  // The null test comes first because the remembered size means nothing until an instance exists.
  // DCs with different extents can share this font; each change of size or mode replaces the
  // remembered instance.
  if (last_ && height == last_height_ && width == last_width_ && mono == last_mono_) return last_;
  const auto& match = Match();
  if (!match) return nullptr;
  last_ = FontInstance::Get(*match, height, width, mono);
  last_height_ = height;
  last_width_ = width;
  last_mono_ = mono;
  return last_;
}

void RegisterStockFonts() {
  // The static's initialiser runs once. Code called from it must not come back here, which is why
  // MakeStock registers fonts without looking any up.
  static const bool done = [] {
    constexpr BYTE kVariableSwiss = VARIABLE_PITCH | FF_SWISS;
    constexpr BYTE kFixedModern = FIXED_PITCH | FF_MODERN;
    // 8 points at 96 dpi is 10.67 pixels, rounded to 11 and negated to ask for character height.
    const LONG gui_height = -static_cast<LONG>(std::lround(8.0 * ScreenDpi() / 72.0));
    MakeStock(SYSTEM_FONT, 16, FW_BOLD, ANSI_CHARSET, kVariableSwiss, "System");
    MakeStock(DEVICE_DEFAULT_FONT, 16, FW_BOLD, ANSI_CHARSET, kVariableSwiss, "System");
    MakeStock(DEFAULT_GUI_FONT, gui_height, FW_NORMAL, DEFAULT_CHARSET, kVariableSwiss, "MS Shell Dlg");
    MakeStock(ANSI_VAR_FONT, 13, FW_NORMAL, ANSI_CHARSET, kVariableSwiss, "MS Sans Serif");
    MakeStock(ANSI_FIXED_FONT, 13, FW_NORMAL, ANSI_CHARSET, kFixedModern, "Courier");
    MakeStock(OEM_FIXED_FONT, 12, FW_NORMAL, OEM_CHARSET, kFixedModern, "Terminal");
    MakeStock(SYSTEM_FIXED_FONT, 15, FW_NORMAL, ANSI_CHARSET, kFixedModern, "Fixedsys");
    return true;
  }();
  (void)done;
}

FontObject* SelectedFont(const DeviceContext& dc) {
  // As does no type check; it relies on SelectObject putting only OBJ_FONT objects in this slot.
  if (auto* font = dc.State().font.As<FontObject>()) return font;
  RegisterStockFonts();
  return static_cast<FontObject*>(StockObject(SYSTEM_FONT));
}

}  // namespace uao::gdi

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (lf == nullptr) return nullptr;
  uao::gdi::RegisterStockFonts();
  return static_cast<HFONT>((new uao::gdi::FontObject(*lf))->Handle());
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strike_out);
  lf.lfCharSet = static_cast<BYTE>(charset);
  lf.lfOutPrecision = static_cast<BYTE>(out_precision);
  lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // A null face leaves the name empty, and the match then rests on the other fields.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

namespace uao::gdi {
namespace {

// The stock fonts exist before any DC is made, so new DCs start with the system font and
// GetStockObject finds every font.
[[maybe_unused]] const bool kStockFontsRegistered = (RegisterStockFonts(), true);

}  // namespace
}  // namespace uao::gdi
