// The system colours of the classic scheme and their stock brushes.
#include <array>
#include <iterator>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "platform/user/paint.h"

namespace {

constexpr COLORREF kColors[] = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
};
constexpr int kCount = static_cast<int>(std::size(kColors));
static_assert(kCount == COLOR_INFOBK + 1);

}  // namespace

DWORD GetSysColor(int nIndex) { return nIndex >= 0 && nIndex < kCount ? kColors[nIndex] : 0; }

HBRUSH GetSysColorBrush(int nIndex) {
  if (nIndex < 0 || nIndex >= kCount) return nullptr;
  // Made once and never deleted: DeleteObject refuses stock objects.
  static const std::array<HBRUSH, kCount> brushes = [] {
    std::array<HBRUSH, kCount> made{};
    for (int i = 0; i < kCount; ++i) {
      made[static_cast<size_t>(i)] = CreateSolidBrush(kColors[i]);
      uao::gdi::GdiObject::FromHandle(made[static_cast<size_t>(i)])->MarkStock();
    }
    return made;
  }();
  return brushes[static_cast<size_t>(nIndex)];
}
