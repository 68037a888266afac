// A page image opened for viewing: the image object the annotations draw with, and its pixels
// as the view shows them.
#pragma once

#include <memory>
#include <string>

#include "apps/viewer/page_raster.h"
#include "host_bindings/image.h"

namespace uao::viewer {

struct OpenedPage {
  std::string path;
  std::unique_ptr<Vemo> image;
  PageRaster raster;
  // Dots per inch as the file stored them, else the host's page resolution.
  int dpi = 0;
  // Which page of the file this is (1 first), and how many it has (only TIFF has several).
  size_t number = 1;
  size_t count = 1;
};

// Reads page `number` (1 first) of a PNG, JPEG, TIFF or BMP file; std::runtime_error naming
// the file and what is wrong.
OpenedPage OpenPage(const std::string& path, size_t number = 1);

// The description of pixels as a raster holds them: 32 bits, top row first.
BITMAPINFO RasterInfo(LONG width, LONG height);

// The page's pixels as 32-bit 0x00RRGGBB, top row first, whatever its format.
PageRaster RasterOf(Vemo& image);

}  // namespace uao::viewer
