// Export: the annotations burned into a new copy of the page image, written as PNG, TIFF or
// BMP (as rir burn writes them); the page file itself is never changed.
#pragma once

#include <string>

class CUAODoc;

namespace uao::viewer {

// Raises std::runtime_error naming the file and what is wrong; writes nothing then.
void ExportBurned(const CUAODoc& doc, const std::string& pagePath, const std::string& outPath);

}  // namespace uao::viewer
