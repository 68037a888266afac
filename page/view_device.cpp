/*
 * Makes a 24-bit bitmap with a memory context drawing into it, and releases both.
 */
#include "page/view_device.h"

#include "platform/afx/gdi_object.h"

namespace uao {

ViewDevice::ViewDevice(SIZE size, bool topDown) : size_(size) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size.cx;
  // A negative height asks GDI for top-down rows.
  info.bmiHeader.biHeight = topDown ? -size.cy : size.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
  if (bitmap_ == nullptr || !dc.CreateCompatibleDC(nullptr)) return;
  // Set last, so a non-null previous_ proves that every step succeeded.
  previous_ = ::SelectObject(dc.m_hDC, bitmap_);
}

ViewDevice::~ViewDevice() {
  // GDI does not delete a bitmap that is still selected, so the old one goes back first.
  if (previous_ != nullptr) ::SelectObject(dc.m_hDC, previous_);
  dc.DeleteDC();
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

const uint8_t* ViewDevice::Row(int y) const {
  // Rounds up to four bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3 gives 16.
  const size_t stride = (static_cast<size_t>(size_.cx) * 3 + 3) & ~size_t{3};
  return static_cast<const uint8_t*>(bits_) + stride * static_cast<size_t>(y);
}

}  // namespace uao
