// A small drawing target for tests: a 32-bit surface with a DC, pictures as text.
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace uao::gdi::test {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// '#' black, '.' white, 'r' red, 'b' blue, 'g' green, '?' anything else; rows end with '\n'.
inline char Letter(COLORREF c) {
  switch (c) {
    case kBlack:
      return '#';
    case kWhite:
      return '.';
    case kRed:
      return 'r';
    case kBlue:
      return 'b';
    case kGreen:
      return 'g';
    default:
      return '?';
  }
}

class Canvas {
 public:
  Canvas(int width, int height) : surface_(Surface::Create(width, height, 32)), hdc_(CreateSurfaceDC(surface_.get())) {
    RECT all{0, 0, width, height};
    FillRect(hdc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Canvas() { DeleteDC(hdc_); }
  HDC Hdc() const { return hdc_; }
  Surface& Pixels() { return *surface_; }

  std::string Picture() const {
    std::string out;
    for (int y = 0; y < surface_->Height(); ++y) {
      for (int x = 0; x < surface_->Width(); ++x) out += Letter(surface_->PixelToColor(surface_->GetPixel(x, y)));
      out += '\n';
    }
    return out;
  }

 private:
  std::unique_ptr<Surface> surface_;
  HDC hdc_;
};

}  // namespace uao::gdi::test
