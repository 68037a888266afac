#include "apps/viewer/page_file.h"

#include <filesystem>
#include <stdexcept>

#include "page/page_image.h"
#include "platform/gdi/gdi.h"
#include "platform/win/global_memory.h"

namespace uao::viewer {

OpenedPage OpenPage(const std::string& path, size_t number) {
  Result<size_t> count = PageImage::PageCount(path);
  if (!count) throw std::runtime_error(count.GetError().Message());
  if (number < 1 || number > *count) {
    throw std::runtime_error(path + ": has no page " + std::to_string(number) + " (it has " + std::to_string(*count) +
                             ")");
  }
  Result<PageImage> read = PageImage::Read(path, number - 1);
  if (!read) throw std::runtime_error(read.GetError().Message());
  OpenedPage page;
  page.path = path;
  page.dpi = read->Dpi();
  page.number = number;
  page.count = *count;
  page.image = read->Release();
  page.raster = RasterOf(*page.image);
  return page;
}

BITMAPINFO RasterInfo(LONG width, LONG height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

PageRaster RasterOf(Vemo& image) {
  const int width = image.GetImageWidth();
  const int height = image.GetImageHeight();
  // The device context converts every format, colour tables included, into the 32-bit
  // section, whose rows are then the raster's.
  BITMAPINFO info = RasterInfo(width, height);
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (section == nullptr) {
    DeleteDC(dc);
    throw std::runtime_error("the page is too large to show");
  }
  HGDIOBJ old = SelectObject(dc, section);
  const BITMAPINFO* source = image.GetBI();
  const auto* header = reinterpret_cast<const BYTE*>(source);
  const BYTE* pixels = header + source->bmiHeader.biSize +
                       sizeof(RGBQUAD) * static_cast<size_t>(source->bmiHeader.biBitCount <= 8
                                                                 ? (source->bmiHeader.biClrUsed != 0
                                                                        ? source->bmiHeader.biClrUsed
                                                                        : 1U << source->bmiHeader.biBitCount)
                                                                 : 0);
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0, static_cast<UINT>(height),
                    pixels, source, DIB_RGB_COLORS);
  const auto* rows = static_cast<const uint32_t*>(bits);
  std::vector<uint32_t> copy(rows, rows + static_cast<size_t>(width) * static_cast<size_t>(height));
  SelectObject(dc, old);
  DeleteObject(section);
  DeleteDC(dc);
  for (uint32_t& p : copy) p &= 0x00FFFFFF;
  return PageRaster(width, height, std::move(copy));
}

}  // namespace uao::viewer
