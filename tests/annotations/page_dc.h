// A white true-colour page of the given size in a memory device context, for drawing tests.
#pragma once

#include "platform/afx/dc.h"
#include "platform/gdi/gdi.h"

namespace uao::annotations::testing {

class PageDC {
 public:
  PageDC(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc.CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc.m_hDC, bitmap_);
    dc.PatBlt(0, 0, width, height, WHITENESS);
  }
  ~PageDC() {
    SelectObject(dc.m_hDC, previous_);
    DeleteObject(bitmap_);
  }
  PageDC(const PageDC&) = delete;
  PageDC& operator=(const PageDC&) = delete;

  CDC dc;

 private:
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace uao::annotations::testing
