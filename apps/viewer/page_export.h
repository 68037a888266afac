// Export: the annotations burned into a new copy of the page image, written as PNG, TIFF or
// BMP (as rir burn writes them), or the page with its annotations as a PDF; the page file
// itself is never changed.
#pragma once

#include <string>

#include "apps/viewer/page_file.h"

class CUAODoc;

namespace uao::viewer {

// By the output's extension: .png, .tif, .tiff or .bmp burn, .pdf makes a PDF. Raises
// std::runtime_error naming the file and what is wrong; writes nothing then.
void ExportPage(CUAODoc& doc, const OpenedPage& page, const std::string& outPath);

}  // namespace uao::viewer
