#include "interchange/drawn_appearance.h"

#include <algorithm>
#include <cstring>

#include "annotations/base.h"
#include "annotations/text.h"
#include "host_bindings/image.h"
#include "page/view_device.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"

namespace uao::interchange {
namespace {

// A device over the area whose window origin is the area's top-left corner, so the annotation
// draws in its own page coordinates; filled with the background first.
class AreaDevice : public ViewDevice {
 public:
  AreaDevice(const RECT& area, COLORREF background)
      : ViewDevice(SIZE{area.right - area.left, area.bottom - area.top}, true) {
    CBrush fill;
    if (!IsReady() || !fill.CreateSolidBrush(background)) return;
    CRect all(0, 0, area.right - area.left, area.bottom - area.top);
    dc.FillRect(&all, &fill);
    dc.SetWindowOrg(area.left, area.top);
    filled_ = true;
  }
  bool IsFilled() const { return filled_; }

 private:
  bool filled_ = false;
};

void DrawOn(CDC& dc, CUAO& annotation) {
  dc.SaveDC();
  annotation.Draw(&dc, nullptr);
  dc.RestoreDC(-1);
}

}  // namespace

void FitToText(CUAO& annotation) {
  // Sticky notes and text stamps fit themselves when drawn; free text only when burned.
  if (annotation.IsKindOf(RUNTIME_CLASS(CUAOText))) {
    Vemo page;
    if (page.CreateImage(24, 1, 1, 0, nullptr, 0, 0, 15, 0, 0) != 0) delete annotation.DrawToMask(0, &page);
    return;
  }
  AreaDevice scratch(RECT{0, 0, 1, 1}, 0x00FFFFFF);
  if (scratch.IsFilled()) DrawOn(scratch.dc, annotation);
}

Raster DrawAnnotation(CUAO& annotation, const RECT& area) {
  Raster out;
  if (area.right <= area.left || area.bottom <= area.top) return out;
  AreaDevice white(area, 0x00FFFFFF);
  AreaDevice black(area, 0x00000000);
  if (!white.IsFilled() || !black.IsFilled()) return out;
  DrawOn(white.dc, annotation);
  DrawOn(black.dc, annotation);

  out.width = area.right - area.left;
  out.height = area.bottom - area.top;
  out.components = 3;
  const size_t pixels = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
  out.samples.resize(pixels * 3);
  out.alpha.resize(pixels);
  bool opaque = true;
  for (int y = 0; y < out.height; ++y) {
    const uint8_t* w = white.Row(y);
    const uint8_t* b = black.Row(y);
    for (int x = 0; x < out.width; ++x, w += 3, b += 3) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x);
      // Most pixels are either untouched (white over white, black over black) or fully inked.
      if (w[0] == 255 && w[1] == 255 && w[2] == 255 && b[0] == 0 && b[1] == 0 && b[2] == 0) {
        out.alpha[i] = 0;
        opaque = false;
        continue;
      }
      if (w[0] == b[0] && w[1] == b[1] && w[2] == b[2]) {
        out.alpha[i] = 255;
        for (int c = 0; c < 3; ++c) out.samples[i * 3 + static_cast<size_t>(c)] = b[2 - c];
        continue;
      }
      int through = 0;
      for (int c = 0; c < 3; ++c) through = std::max(through, w[c] - b[c]);
      const int alpha = 255 - std::clamp(through, 0, 255);
      out.alpha[i] = static_cast<uint8_t>(alpha);
      opaque = opaque && alpha == 255;
      // The colour laid over black is the ink times its coverage.
      for (int c = 0; c < 3; ++c) {
        const int ink = alpha == 0 ? 0 : std::min(255, (b[2 - c] * 255 + alpha / 2) / alpha);
        out.samples[i * 3 + static_cast<size_t>(c)] = static_cast<uint8_t>(ink);
      }
    }
  }
  if (opaque) out.alpha.clear();
  return out;
}

}  // namespace uao::interchange
