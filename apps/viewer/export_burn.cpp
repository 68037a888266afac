/*
 * Burns a document's annotations into a page image read from disk and writes the result to
 * outPath. The format is settled from the extension before the page is read, and the first step
 * that fails throws, so writing starts only after reading and burning succeeded.
 */
#include "apps/viewer/export_burn.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "page/burn.h"
#include "page/page_image.h"

namespace uao::viewer {

void ExportBurned(const CUAODoc& doc, const std::string& pagePath, const std::string& outPath) {
  std::string extension = std::filesystem::path(outPath).extension().string();
  // Lower case makes .TIFF match .tiff. The parameter is unsigned because std::tolower is
  // undefined for negative values other than EOF.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  ImageFormat format = ImageFormat::kUnknown;
  if (extension == ".png") format = ImageFormat::kPng;
  if (extension == ".tif" || extension == ".tiff") format = ImageFormat::kTiff;
  if (extension == ".bmp") format = ImageFormat::kBmp;
  if (format == ImageFormat::kUnknown) {
    throw std::runtime_error(outPath + ": the name should end in .png, .tif, .tiff or .bmp");
  }
  Result<PageImage> page = PageImage::Read(pagePath);
  if (!page) throw std::runtime_error(page.GetError().Message());
  const Result<BurnCount> burned = BurnPage(doc, *page);
  if (!burned) throw std::runtime_error(burned.GetError().Message());
  const Status written = page->Write(outPath, format);
  if (!written) throw std::runtime_error(written.GetError().Message());
}

}  // namespace uao::viewer
