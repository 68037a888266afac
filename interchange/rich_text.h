// The text styling entries of free text annotations: /DA (default appearance, PDF content
// operators), /DS (default style, CSS) and /RC (rich text, XHTML), written and read back.
#pragma once

#include <string>
#include <string_view>

#include "interchange/exchange_annotation.h"
#include "interchange/page_space.h"

namespace uao::interchange {

// "/Helv 12 Tf 0 0 1 rg": size in points and the text colour.
std::string DefaultAppearance(const FontStyle& font, COLORREF textColor, const PageSpace& space);
// "font: bold italic 12pt 'Arial'; color: #0000FF".
std::string DefaultStyle(const FontStyle& font, COLORREF textColor, const PageSpace& space);
// The text as an XHTML body, a paragraph a line, in the style above.
std::string RichText(std::string_view utf8, const FontStyle& font, COLORREF textColor, const PageSpace& space);

// What /DA and /DS say of the font and the text colour; entries they do not name keep their
// values. Sizes come back in page pixels.
void ReadDefaultAppearance(std::string_view da, const PageSpace& space, FontStyle* font, COLORREF* textColor);
void ReadDefaultStyle(std::string_view ds, const PageSpace& space, FontStyle* font, COLORREF* textColor);

}  // namespace uao::interchange
