// Pages and annotation files for the render and burn tests, and the pictures rir writes read
// back pixel by pixel.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "annotations/base.h"
#include "host_bindings/codecs/dib.h"
#include "host_bindings/codecs/image_io.h"
#include "platform/win/types.h"

namespace uao::rir::testing {

// 300 dpi, as pixels per metre.
inline constexpr DWORD kPageDpm = 11811;

// A packed DIB owned by the object.
class Picture {
 public:
  explicit Picture(HGLOBAL block);
  ~Picture();
  Picture(Picture&& other) noexcept;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  Picture& operator=(Picture&&) = delete;

  HGLOBAL Handle() const { return block_; }
  // Hands the block over to the caller; the picture is empty afterwards.
  HGLOBAL Release();
  int Width() const { return layout_.width; }
  int Height() const { return static_cast<int>(layout_.rows); }
  int BitCount() const { return layout_.bitCount; }
  DWORD DpmX() const;
  std::vector<RGBQUAD> Table() const;
  // The pixel's colour-table index, or its COLORREF in a true-colour picture.
  uint32_t Value(int x, int y) const;
  // The pixel's colour as a COLORREF (0x00BBGGRR).
  COLORREF Colour(int x, int y) const;
  void SetValue(int x, int y, uint32_t value);

 private:
  uint8_t* Bytes() const;

  HGLOBAL block_;
  codecs::DibLayout layout_{};
};

// A page of width x height at 300 dpi whose pixel (x, y) takes value(x, y): an index into
// `table` for 1, 4 and 8 bits, a COLORREF for 24 and 32.
Picture MakePage(int width, int height, int bitCount, const std::vector<RGBQUAD>& table,
                 const std::function<uint32_t(int, int)>& value);

// A picture for a bitmap stamp: rows of COLORREFs, top row first, 24 bits.
HGLOBAL MakeStampPicture(const std::vector<std::vector<COLORREF>>& rows);
// A mask for a masked stamp: rows of grey levels, top row first, 8-bit grey.
HGLOBAL MakeStampMask(const std::vector<std::vector<uint8_t>>& rows);

void WritePicture(const Picture& picture, codecs::ImageFormat format, const std::string& path);
// Raises std::runtime_error when the file cannot be read.
Picture ReadPicture(const std::string& path);

// Writes an annotation file whose list holds the annotations, the first given oldest (at the
// tail) and the last newest (at the head). The file takes them over.
void WriteAnnotationFile(const std::string& path, std::initializer_list<CUAO*> oldestFirst);

}  // namespace uao::rir::testing
