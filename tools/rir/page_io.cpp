/*
 * Settles which picture format a command writes, encodes its pages and hands the bytes to the
 * output, and reads page files for the commands that need them. AddPictureOptions binds the
 * options before the command line is parsed; after that ChooseFormat turns them into one format,
 * which the caller passes on to WritePictures. PageFile reads its input once, on construction, so
 * the page count and every later decode work on the same bytes, also for standard input. Problems
 * leave through Fail, which does not return.
 */
#include "tools/rir/page_io.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "page/sidecar.h"
#include "tools/rir/error.h"
#include "tools/rir/standard_streams.h"

namespace uao::rir {
namespace {

using codecs::ImageFormat;

// `option` is the spelling --format takes, `shown` the one that messages use.
struct FormatName {
  std::string_view option;
  std::string_view shown;
  ImageFormat format;
};

// The option spellings must match the IsMember list in AddPictureOptions: ChooseFormat
// dereferences its search result without testing for the end.
constexpr FormatName kFormats[] = {{"png", "PNG", ImageFormat::kPng},
                                   {"jpeg", "JPEG", ImageFormat::kJpeg},
                                   {"tiff", "TIFF", ImageFormat::kTiff},
                                   {"bmp", "BMP", ImageFormat::kBmp}};

// The format must have a row in kFormats. kUnknown has none, so callers rule it out first.
const FormatName& NameOf(ImageFormat format) {
  return *std::find_if(std::begin(kFormats), std::end(kFormats),
                       [format](const FormatName& name) { return name.format == format; });
}

// Only the last extension counts, in either case: "scan.old.TIFF" gives ".tiff" and so kTiff,
// while "scan" has no extension and gives kUnknown.
ImageFormat FormatOfExtension(const std::string& path) {
  static const std::map<std::string, ImageFormat> extensions = {
      {".png", ImageFormat::kPng},  {".jpg", ImageFormat::kJpeg},  {".jpeg", ImageFormat::kJpeg},
      {".tif", ImageFormat::kTiff}, {".tiff", ImageFormat::kTiff}, {".bmp", ImageFormat::kBmp}};
  std::string extension = std::filesystem::path(path).extension().string();
  // The parameter is unsigned char because std::tolower is undefined for negative values, which
  // bytes above 127 can be as plain char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto it = extensions.find(extension);
  return it == extensions.end() ? ImageFormat::kUnknown : it->second;
}

// The codecs name the file in their reasons; it is named once.
[[noreturn]] void FailWith(const std::string& path, const std::string& why, std::string_view fallback) {
  // For the path "a.png", the reason "a.png: bad header" becomes "bad header"; a reason left empty
  // gives way to the fallback.
  std::string_view problem = why;
  if (const std::string prefix = path + ": "; problem.starts_with(prefix)) problem.remove_prefix(prefix.size());
  Fail(path, problem.empty() ? fallback : problem);
}

}  // namespace

// The parser writes into `options` by reference, so the object must stay alive and in place until
// parsing is over.
void AddPictureOptions(CLI::App& command, PictureOptions& options) {
  command.add_option("-o,--output", options.output, "Picture to write (replaced only once complete), - for stdout")
      ->required();
  command
      .add_option("--format", options.format,
                  "png, jpeg, tiff or bmp [default: from the output's extension, png for -]")
      ->check(CLI::IsMember({"png", "jpeg", "tiff", "bmp"}));
  options.qualityOption = command.add_option("--quality", options.quality, "JPEG quality, 1 to 100")
                              ->check(CLI::Range(1, 100))
                              ->capture_default_str();
}

ImageFormat ChooseFormat(const PictureOptions& options) {
  const ImageFormat named =
      IsStandardStream(options.output) ? ImageFormat::kUnknown : FormatOfExtension(options.output);
  ImageFormat format = named;
  if (!options.format.empty()) {
    format = std::find_if(std::begin(kFormats), std::end(kFormats), [&](const FormatName& name) {
               return name.option == options.format;
             })->format;
    // "out.jpg" with --format png fails here, but "out.dat" with --format png passes, since an
    // unknown extension contradicts nothing.
    if (named != ImageFormat::kUnknown && named != format) {
      Fail(options.output, "the name says " + std::string(NameOf(named).shown) + " but --format is " + options.format +
                               "; make them agree");
    }
  } else if (format == ImageFormat::kUnknown) {
    if (!IsStandardStream(options.output)) {
      Fail(options.output, "cannot tell the picture format from the name; give --format png, jpeg, tiff or bmp");
    }
    format = ImageFormat::kPng;
  }
  // The count tells a --quality that was given from the default, so even "--quality 90" is refused
  // for a PNG. The pointer is null in options that never went through AddPictureOptions.
  if (options.qualityOption != nullptr && options.qualityOption->count() > 0 && format != ImageFormat::kJpeg) {
    Fail("--quality", "is for JPEG pictures; this one is " + std::string(NameOf(format).shown));
  }
  return format;
}

// Everything is encoded into `bytes` first and the output is touched last, so a page that cannot
// be encoded leaves an existing picture as it was.
void WritePictures(std::span<const PageImage* const> pages, ImageFormat format, const PictureOptions& options) {
  std::vector<uint8_t> bytes;
  std::string why;
  bool written = false;
  if (pages.size() == 1) {
    written = codecs::WriteImage(pages[0]->Image().GetHandle(), format, &bytes, &why, options.quality);
  } else {
    if (format != ImageFormat::kTiff) {
      Fail(options.output, std::string(NameOf(format).shown) + " holds one page but there are " +
                               std::to_string(pages.size()) + "; write TIFF, or choose a page with --page-index");
    }
    Result<std::vector<uint8_t>> encoded = PageImage::EncodeTiffPages(pages, options.output);
    if (!encoded) Fail(encoded.GetError());
    bytes = std::move(encoded).Value();
    written = true;
  }
  if (!written) FailWith(options.output, why, "cannot write the picture");
  WriteOutput(options.output, bytes, true);
}

// Members are initialised in the order the class declares them: the count needs bytes_ and path_,
// so pages_ must stay declared last.
PageFile::PageFile(const std::string& path)
    : path_(path), bytes_(ReadInput(path)), pages_(Take(PageImage::CountPages(bytes_, path_))) {}

// Pages count from 1 here but from 0 in Decode, so page 3 is index 2. Zero is refused before the
// subtraction, which would otherwise wrap round to a huge index.
PageImage PageFile::ReadPage(size_t pageNumber) const {
  if (pageNumber < 1 || pageNumber > pages_) {
    Fail(path_, "has " + std::to_string(pages_) + (pages_ == 1 ? " page" : " pages") + "; there is no page " +
                    std::to_string(pageNumber));
  }
  return Take(PageImage::Decode(bytes_, pageNumber - 1, path_));
}

}  // namespace uao::rir

namespace uao::rir {

std::string SidecarOf(const PageFile& pages, size_t pageNumber) {
  if (IsStandardStream(pages.Path())) {
    Fail("FILE", "is needed for a page read from standard input, which has no annotation file beside it");
  }
  return SidecarPath(pages.Path(), pageNumber);
}

}  // namespace uao::rir
