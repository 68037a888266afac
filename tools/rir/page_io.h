// The page images that render and burn read, page by page, and the pictures they write: the
// format from --format or the output's name, JPEG's quality, several pages only as TIFF, "-"
// for the standard streams.
#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host_bindings/codecs/image_io.h"
#include "page/page_image.h"
#include "platform/win/types.h"

namespace uao::rir {

struct PictureOptions {
  std::string output;
  std::string format;
  int quality = 90;
  CLI::Option* qualityOption = nullptr;
};

// -o/--output, --format and --quality.
void AddPictureOptions(CLI::App& command, PictureOptions& options);

// The format --format names, else the one the output's extension names (PNG for "-"). Fails
// for a name whose extension is none of them without --format, for a --format that the name
// contradicts, and for --quality with a format other than JPEG.
codecs::ImageFormat ChooseFormat(const PictureOptions& options);

// Writes the pages as one picture file (several pages only in TIFF); fails naming the output.
void WritePictures(std::span<const PageImage* const> pages, codecs::ImageFormat format, const PictureOptions& options);

// A page image file, or standard input for "-", read whole and decoded one page at a time.
class PageFile {
 public:
  explicit PageFile(const std::string& path);

  const std::string& Path() const { return path_; }
  size_t PageCount() const { return pages_; }
  // The file's bytes, for writers that take a page's compressed data as it is.
  std::span<const BYTE> Bytes() const { return bytes_; }
  // The page (1 first); fails naming the file.
  PageImage ReadPage(size_t pageNumber) const;

 private:
  std::string path_;
  std::vector<BYTE> bytes_;
  size_t pages_ = 0;
};

// The annotation file beside a page of the file, named as SidecarPath (page/sidecar.h) names
// it; fails for a page read from standard input.
std::string SidecarOf(const PageFile& pages, size_t pageNumber);

}  // namespace uao::rir
