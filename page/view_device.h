// A true-colour bitmap with a memory device context over it: what a program draws annotations
// on to get their pixels, released on every path.
#pragma once

#include "annotations/line.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "platform/win/types.h"

namespace uao {

/// A 24-bit device-independent bitmap of the size given, selected into `dc`.
class ViewDevice {
 public:
  /// Rows bottom-up, as a packed DIB stores them, or top-down when asked.
  explicit ViewDevice(SIZE size, bool topDown = false);
  ~ViewDevice();
  ViewDevice(const ViewDevice&) = delete;
  ViewDevice& operator=(const ViewDevice&) = delete;

  /// False when the bitmap or the context could not be made.
  bool IsReady() const { return previous_ != nullptr; }
  /// The rows in the order asked for, each padded to four bytes.
  const void* Bits() const { return bits_; }
  const uint8_t* Row(int y) const;

  /// The context over the bitmap.
  CDC dc;

 private:
  SIZE size_;
  HBITMAP bitmap_ = nullptr;
  void* bits_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace uao

namespace uao::page {

// Draws the annotation as a view does: a line finds a solid brush of its colour selected, so
// its arrow heads are filled as they are outlined.
inline void DrawAsInView(CDC& dc, CUAO& annotation, Vemo& image) {
  dc.SaveDC();
  CBrush headBrush;
  if (annotation.IsKindOf(RUNTIME_CLASS(CUAOLine)) && headBrush.CreateSolidBrush(annotation.crColor)) {
    dc.SelectObject(&headBrush);
  }
  annotation.Draw(&dc, &image);
  dc.RestoreDC(-1);
}

}  // namespace uao::page
