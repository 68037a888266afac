// Font objects made from LOGFONTA descriptions, and the stock fonts.
#pragma once

#include <memory>
#include <optional>

#include "platform/gdi/device_context.h"
#include "platform/gdi/font_instance.h"
#include "platform/gdi/font_match.h"
#include "platform/gdi/gdi_object.h"
#include "platform/win/types.h"

namespace uao::gdi {

class FontObject : public GdiObject {
 public:
  explicit FontObject(const LOGFONTA& lf) : logfont(lf) {}
  int ObjectType() const override { return OBJ_FONT; }
  // The LOGFONTA the font was made from, unchanged; a shorter buffer gets its first bytes.
  int GetObjectData(int size, void* out) const override;

  // The font realised for drawing on a DC: the height and width mapped to device pixels through
  // the DC's y and x extents, monochrome for NONANTIALIASED_QUALITY or an indexed target. Null
  // when no font is installed.
  std::shared_ptr<FontInstance> Realize(const DeviceContext& dc);
  const std::optional<FontMatch>& Match();

  const LOGFONTA logfont;

 private:
  bool matched_ = false;
  std::optional<FontMatch> match_;
  // The last realisation, reused while the same size is asked for again.
  LONG last_height_ = 0;
  LONG last_width_ = 0;
  bool last_mono_ = false;
  std::shared_ptr<FontInstance> last_;
};

// Makes the stock fonts and registers them with the graphics layer; does nothing the second
// time. Their descriptions at 96 dpi:
//   SYSTEM_FONT, DEVICE_DEFAULT_FONT  "System", cell 16, weight 700, ANSI_CHARSET, variable swiss
//   DEFAULT_GUI_FONT                  "MS Shell Dlg", -MulDiv(8, screen dpi, 72) (-11), weight 400,
//                                     DEFAULT_CHARSET, variable swiss
//   ANSI_VAR_FONT                     "MS Sans Serif", cell 13, weight 400, ANSI_CHARSET, variable swiss
//   ANSI_FIXED_FONT                   "Courier", cell 13, weight 400, ANSI_CHARSET, fixed modern
//   OEM_FIXED_FONT                    "Terminal", cell 12, weight 400, OEM_CHARSET, fixed modern
//   SYSTEM_FIXED_FONT                 "Fixedsys", cell 15, weight 400, ANSI_CHARSET, fixed modern
void RegisterStockFonts();

// The font selected into a DC, the system font when none is.
FontObject* SelectedFont(const DeviceContext& dc);

}  // namespace uao::gdi
