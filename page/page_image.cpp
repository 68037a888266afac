/*
 * Moves page images between picture files, memory and an image object, turning codec failures into
 * Result or Status errors. Reading ends in Adopt, which gives the codec's global memory block to
 * an image object or frees it; writing only lends the block's handle to the codecs. An empty page
 * is a null image_, and the constructor brings an image object without a bitmap to that same
 * state, so the other methods need to test only the pointer.
 */
#include "page/page_image.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string_view>

#include "annotations/base.h"
#include "host_bindings/codecs/dib.h"
#include "page/errors.h"
#include "platform/afx/exceptions.h"
#include "platform/win/global_memory.h"

namespace uao {
namespace {

using page::MakeError;
using page::Unnamed;

constexpr double kMetresPerInch = 0.0254;
constexpr COLORREF kWhite = 0x00FFFFFF;
// What errors call a page that was not read from a file.
constexpr const char* kUnnamed = "page";

// Sorts a failure by the wording of its message, so a message reworded in the codecs falls through
// to kMalformed unnoticed. Opening and reading failures match by prefix because a reason may
// follow; the memory failure must match whole.
ErrorCode ReadingCode(std::string_view problem) {
  if (problem.starts_with("cannot open") || problem.starts_with("cannot read")) return ErrorCode::kCannotRead;
  if (problem == "out of memory") return ErrorCode::kOutOfMemory;
  return ErrorCode::kMalformed;
}

// Takes ownership of the block on every path: the image object holds it after a successful Attach,
// otherwise it is freed here. A null block means the codec failed and `why` tells the reason.
Result<PageImage> Adopt(HGLOBAL block, const std::string& name, const std::string& why) {
  if (block == nullptr) {
    std::string problem = Unnamed(name, why, "cannot read the page image");
    // The code is taken before the message is moved into the error, since the moved-from string
    // could no longer be sorted.
    const ErrorCode code = ReadingCode(problem);
    return MakeError(code, name, std::move(problem));
  }
  auto image = std::make_unique<Vemo>();
  if (!image->Attach(block)) {
    GlobalFree(block);
    return MakeError(ErrorCode::kUnsupported, name, "the page image is larger than an image object can hold");
  }
  return PageImage(std::move(image), name);
}

Result<std::vector<uint8_t>> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // errno is read straight after the failed open, before another call can change it.
  if (!in) return MakeError(ErrorCode::kCannotRead, path, std::string("cannot open: ") + std::strerror(errno));
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return MakeError(ErrorCode::kCannotRead, path, "cannot read");
  return bytes;
}

}  // namespace

PageImage::PageImage() : name_(kUnnamed) {}

PageImage::PageImage(std::unique_ptr<Vemo> image, std::string name)
    : image_(std::move(image)), name_(name.empty() ? kUnnamed : std::move(name)) {
  // Dropping an object without a bitmap here is what lets BitCount and ColorAt use GetBI without a
  // null check of their own.
  if (image_ != nullptr && image_->GetBI() == nullptr) image_.reset();
}

PageImage::~PageImage() = default;
PageImage::PageImage(PageImage&&) noexcept = default;
PageImage& PageImage::operator=(PageImage&&) noexcept = default;

Result<PageImage> PageImage::Read(const std::string& path) {
  std::string why;
  HGLOBAL block = codecs::ReadImageFile(path.c_str(), &why);
  return Adopt(block, path, why);
}

Result<PageImage> PageImage::Read(const std::string& path, size_t pageIndex) {
  // The first page goes through the file reader directly, so both overloads give the same result
  // and errors for it; later pages need the whole file in memory first.
  if (pageIndex == 0) return Read(path);
  Result<std::vector<uint8_t>> bytes = ReadBytes(path);
  if (!bytes) return bytes.GetError();
  return Decode(bytes.Value(), pageIndex, path);
}

Result<size_t> PageImage::PageCount(const std::string& path) {
  Result<std::vector<uint8_t>> bytes = ReadBytes(path);
  if (!bytes) return bytes.GetError();
  return CountPages(bytes.Value(), path);
}

Result<PageImage> PageImage::Decode(std::span<const uint8_t> bytes, const std::string& name) {
  std::string why;
  HGLOBAL block = codecs::ReadImage(bytes.data(), bytes.size(), &why);
  return Adopt(block, name, why);
}

Result<PageImage> PageImage::Decode(std::span<const uint8_t> bytes, size_t pageIndex, const std::string& name) {
  std::string why;
  HGLOBAL block = codecs::ReadImagePage(bytes.data(), bytes.size(), pageIndex, &why);
  // Asking for a page past the last is the caller's mistake, not a damaged file, so it gets its
  // own code; substr(6) drops the "TIFF: " prefix. Other failures go on to Adopt with the null
  // block.
  if (block == nullptr && why.starts_with("TIFF: there is no page")) {
    return MakeError(ErrorCode::kInvalidArgument, name, why.substr(6));
  }
  return Adopt(block, name, why);
}

Result<size_t> PageImage::CountPages(std::span<const uint8_t> bytes, const std::string& name) {
  std::string why;
  const size_t count = codecs::CountImagePages(bytes.data(), bytes.size(), &why);
  // Zero is the codec's failure signal, so a successful count is at least 1.
  if (count == 0) {
    std::string problem = Unnamed(name, why, "cannot read the page image");
    const ErrorCode code = ReadingCode(problem);
    return MakeError(code, name, std::move(problem));
  }
  return count;
}

// Collects borrowed handles in the order given, so the pages must stay alive and unchanged during
// the call. One null or empty page fails the whole request before anything is encoded.
Result<std::vector<uint8_t>> PageImage::EncodeTiffPages(std::span<const PageImage* const> pages,
                                                        const std::string& name) {
  std::vector<HGLOBAL> blocks;
  blocks.reserve(pages.size());
  for (const PageImage* page : pages) {
    if (page == nullptr || page->IsEmpty()) return MakeError(ErrorCode::kInvalidArgument, name, "a page is empty");
    blocks.push_back(page->image_->GetHandle());
  }
  std::vector<uint8_t> bytes;
  std::string why;
  if (!codecs::WriteTiffPages(blocks, &bytes, &why)) {
    return MakeError(ErrorCode::kCannotWrite, name, why.empty() ? "cannot encode the pages" : why);
  }
  return bytes;
}

Result<PageImage> PageImage::Blank(int width, int height, int bitCount, int dpi) {
  // Four bits is refused here, although a page read from a file may have it.
  if (bitCount != 1 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
    return MakeError(ErrorCode::kInvalidArgument, "page", "a blank page has 1, 8, 24 or 32 bits per pixel");
  }
  if (dpi < 0) return MakeError(ErrorCode::kInvalidArgument, "page", "the resolution cannot be negative");
  // Stored per metre as a whole number: 300 dpi gives 11811.02, kept as 11811, which Dpi turns
  // back into 299.9994 and rounds to 300.
  const auto dpm = static_cast<DWORD>(std::lround(dpi / kMetresPerInch));
  try {
    auto image = std::make_unique<Vemo>();
    // Clear runs only once the image exists, and a page that could not be whitened is discarded
    // rather than returned with undefined pixels.
    if (!image->CreateImage(bitCount, width, height, 0, nullptr, dpm, dpm, 15, 0, 0) || !image->Clear(kWhite)) {
      return MakeError(ErrorCode::kInvalidArgument, "page",
                       "cannot make a page of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    }
    // Without a name argument the constructor names the page "page".
    return PageImage(std::move(image));
  } catch (const CMemoryException&) {
    return MakeError(ErrorCode::kOutOfMemory, "page", "out of memory");
  } catch (const std::bad_alloc&) {
    return MakeError(ErrorCode::kOutOfMemory, "page", "out of memory");
  }
}

// Errors carry the output path, whereas Encode, having no path, reports the page's own name.
Status PageImage::Write(const std::string& path, ImageFormat format, int jpegQuality) const {
  if (IsEmpty()) return MakeError(ErrorCode::kInvalidArgument, path, "the page is empty");
  std::string why;
  if (!codecs::WriteImageFile(image_->GetHandle(), format, path.c_str(), &why, jpegQuality)) {
    return MakeError(ErrorCode::kCannotWrite, path, Unnamed(path, why, "cannot write the picture"));
  }
  return {};
}

Result<std::vector<uint8_t>> PageImage::Encode(ImageFormat format, int jpegQuality) const {
  if (IsEmpty()) return MakeError(ErrorCode::kInvalidArgument, name_, "the page is empty");
  std::vector<uint8_t> bytes;
  std::string why;
  if (!codecs::WriteImage(image_->GetHandle(), format, &bytes, &why, jpegQuality)) {
    return MakeError(ErrorCode::kCannotWrite, name_, why.empty() ? "cannot encode the picture" : why);
  }
  return bytes;
}

bool PageImage::IsEmpty() const { return image_ == nullptr; }
int PageImage::Width() const { return IsEmpty() ? 0 : image_->GetImageWidth(); }
int PageImage::Height() const { return IsEmpty() ? 0 : image_->GetImageHeight(); }
int PageImage::BitCount() const { return IsEmpty() ? 0 : image_->GetBI()->bmiHeader.biBitCount; }

int PageImage::Dpi() const {
  // The file's field is signed; a negative resolution is none.
  const int32_t dpm = IsEmpty() ? 0 : static_cast<int32_t>(image_->GetDpmX());
  // Rounding can reach zero: 3780 per metre gives 96, but 19 gives 0.48, which becomes 0 and falls
  // back to the host's resolution like a missing value.
  const long dpi = dpm > 0 ? std::lround(dpm * kMetresPerInch) : 0;
  return dpi >= 1 ? static_cast<int>(dpi) : CUAO::iResolution;
}

COLORREF PageImage::ColorAt(int x, int y) const {
  // No real colour equals this, as RGB leaves the top byte zero.
  constexpr COLORREF kInvalid = 0xFFFFFFFF;
  // Negative coordinates must be turned away before the casts to unsigned below, where they would
  // become huge offsets.
  if (IsEmpty() || x < 0 || y < 0 || x >= Width() || y >= Height()) return kInvalid;
  // The layout is validated anew for each pixel asked for, so loops over many pixels pay for it
  // each time.
  const auto layout = codecs::ValidateDib(image_->GetHandle());
  if (!layout || layout->compression != BI_RGB) return kInvalid;
  // The image keeps its block locked, and GetBI points at its start.
  const auto* block = reinterpret_cast<const uint8_t*>(image_->GetBI());
  const uint8_t* row = codecs::DibRow(block, *layout, static_cast<uint32_t>(y));
  const auto column = static_cast<uint32_t>(x);
  if (layout->bitCount >= 24) {
    // Pixels are stored blue, green, red; the fourth byte of a 32-bit pixel is ignored.
    const uint8_t* p = row + size_t{column} * (layout->bitCount / 8u);
    return RGB(p[2], p[1], p[0]);
  }
  const uint32_t index = codecs::DibIndex(row, column, layout->bitCount);
  // A table may be shorter than the bit depth allows: in a 4-bit page with 10 colours, index 12
  // has no entry and must not be looked up.
  if (index >= layout->colorCount) return kInvalid;
  const RGBQUAD entry = codecs::DibColors(block, *layout)[index];
  return RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
}

// Moving from the unique_ptr leaves it null, which is what makes the page empty; its name stays.
std::unique_ptr<Vemo> PageImage::Release() { return std::move(image_); }

}  // namespace uao
