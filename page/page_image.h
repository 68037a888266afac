// uao::PageImage: a page image a host renders and burns, read from and written to PNG, JPEG,
// TIFF or BMP files with its size, resolution, bit depth and colour table kept.
//
// Ownership: a PageImage owns its image object and the pixel block in it. Image() lends the
// object for calls of the interface (Draw, DrawToMask); Release() hands it over.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host_bindings/codecs/image_io.h"
#include "host_bindings/image.h"
#include "page/result.h"

namespace uao {

/// The picture file formats; kUnknown picks a format by content when reading.
using ImageFormat = codecs::ImageFormat;

/// A page image in one of the pixel formats of the image object: 1, 4 or 8 bits with a colour
/// table, 24 or 32 bits.
class PageImage {
 public:
  /// An empty page (IsEmpty()), named "page".
  PageImage();
  /// Takes over an image object; an empty or null one gives an empty page. An empty name is "page".
  explicit PageImage(std::unique_ptr<Vemo> image, std::string name = {});
  ~PageImage();
  /// Pages move; the moved-from page is empty.
  PageImage(PageImage&&) noexcept;
  /// Pages move; the moved-from page is empty.
  PageImage& operator=(PageImage&&) noexcept;
  PageImage(const PageImage&) = delete;
  PageImage& operator=(const PageImage&) = delete;

  /// Reads a picture file, its format told by its content. `name` in errors is the path.
  static Result<PageImage> Read(const std::string& path);
  /// Reads page `pageIndex` (0 first) of a picture file; only TIFF files have more than one.
  static Result<PageImage> Read(const std::string& path, size_t pageIndex);
  /// The number of pages of a picture file: a TIFF file's directories, 1 for the other formats.
  static Result<size_t> PageCount(const std::string& path);
  /// Decodes a picture held in memory; `name` names it in errors and in Name().
  static Result<PageImage> Decode(std::span<const uint8_t> bytes, const std::string& name = "page");
  /// Decodes page `pageIndex` (0 first) of a picture held in memory.
  static Result<PageImage> Decode(std::span<const uint8_t> bytes, size_t pageIndex, const std::string& name);
  /// The number of pages of a picture held in memory.
  static Result<size_t> CountPages(std::span<const uint8_t> bytes, const std::string& name = "page");
  /// The pages as one TIFF file's bytes, in order; `name` names the output in errors.
  static Result<std::vector<uint8_t>> EncodeTiffPages(std::span<const PageImage* const> pages,
                                                      const std::string& name = "page");
  /// A new page of the given size filled with white: 1 bit (table black, white), 8 bits (grey
  /// ramp), 24 or 32 bits; dpi 0 stores no resolution.
  static Result<PageImage> Blank(int width, int height, int bitCount, int dpi = 0);

  /// Writes the picture through a temporary file renamed over `path`: a failure leaves no
  /// partial file and an existing one untouched. JPEG takes `jpegQuality` (1 to 100).
  Status Write(const std::string& path, ImageFormat format, int jpegQuality = 90) const;
  /// The picture file's bytes.
  Result<std::vector<uint8_t>> Encode(ImageFormat format, int jpegQuality = 90) const;

  /// True when the page holds no image.
  bool IsEmpty() const;
  /// Pixels a row; 0 while empty.
  int Width() const;
  /// Rows; 0 while empty.
  int Height() const;
  /// 1, 4, 8, 24 or 32; 0 while empty.
  int BitCount() const;
  /// The resolution the file stored, in dots per inch rounded, or CUAO::iResolution (the host's
  /// page resolution, process-wide) when it stored none.
  int Dpi() const;
  /// The colour of the pixel (x, y), counted from the top left, as 0x00BBGGRR (the table's colour
  /// for pages with a colour table); 0xFFFFFFFF outside the page or on an empty one.
  COLORREF ColorAt(int x, int y) const;
  /// The file the page was read from, or the name it was given.
  const std::string& Name() const { return name_; }

  /// The image object, lent for the interface's calls; it stays this page's.
  Vemo& Image() { return *image_; }
  /// The image object, for reading.
  const Vemo& Image() const { return *image_; }
  /// Hands the image object over; the page is then empty.
  std::unique_ptr<Vemo> Release();

 private:
  std::unique_ptr<Vemo> image_;
  std::string name_;
};

}  // namespace uao
