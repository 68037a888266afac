#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>

#include "page/burn.h"
#include "tools/rir/commands.h"
#include "tools/rir/error.h"

namespace uao::rir {
namespace {

struct Options {
  std::string file;
  std::string page;
  std::string output;
  std::string format;
  UINT codePage = 0;
};

const std::map<std::string, ImageFormat>& FormatNames() {
  static const std::map<std::string, ImageFormat> names = {
      {"png", ImageFormat::kPng}, {"tiff", ImageFormat::kTiff}, {"bmp", ImageFormat::kBmp}};
  return names;
}

ImageFormat FormatOf(const Options& options) {
  if (!options.format.empty()) return FormatNames().at(options.format);
  std::string extension = std::filesystem::path(options.output).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".png") return ImageFormat::kPng;
  if (extension == ".tif" || extension == ".tiff") return ImageFormat::kTiff;
  if (extension == ".bmp") return ImageFormat::kBmp;
  Fail(options.output, "cannot tell the picture format from the name; give --format png, tiff or bmp");
}

}  // namespace

Command AddBurnCommand(CLI::App& parent) {
  auto options = std::make_shared<Options>();
  CLI::App* app = parent.add_subcommand("burn", "Burn the annotations of a file into a page image through their masks");
  app->add_option("FILE", options->file, "Annotation file")->required();
  app->add_option("--page", options->page,
                  "Page image (PNG, JPEG, TIFF or BMP) in the pixels the annotations are placed in")
      ->required();
  app->add_option("-o,--output", options->output, "Picture to write (replaced only once complete)")->required();
  app->add_option("--format", options->format, "png, tiff or bmp [default: from the output's extension]")
      ->check(CLI::IsMember({"png", "tiff", "bmp"}));
  AddCodePageOption(*app, options->codePage);
  app->footer(
      "The page keeps its size, resolution, bit depth and colour table; two-level pages written as TIFF are\n"
      "compressed with CCITT G4. Annotations are burned oldest first, so the newest lies on top.\n");
  return {app, [options] {
            const ImageFormat format = FormatOf(*options);
            UseCodePage(options->codePage);
            AnnotationFile file = LoadAnnotationFile(options->file);
            PageImage page = Take(PageImage::Read(options->page));
            Take(BurnAnnotations(HeadFirst(file), page));
            Take(page.Write(options->output, format));
            return kExitOk;
          }};
}

}  // namespace uao::rir
