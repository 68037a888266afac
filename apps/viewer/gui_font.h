// The font of the viewer's own strips and menus, selected as a font object.
#pragma once

#include "platform/afx/dc.h"
#include "platform/afx/font.h"

namespace uao::viewer {

// Selects the stock user-interface font through its own type: the font that goes out is then
// a CFont too, never a plain CGdiObject that a later CFont* of the same handle would be taken
// for.
inline void SelectGuiFont(CDC& dc) {
  dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
}

}  // namespace uao::viewer
