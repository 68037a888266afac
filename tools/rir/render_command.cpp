#include <memory>
#include <optional>

#include "page/render.h"
#include "tools/rir/commands.h"
#include "tools/rir/error.h"

namespace uao::rir {
namespace {

struct Options {
  std::string file;
  std::string page;
  std::string output;
  int zoom = 100;
  std::optional<int> dpi;
  UINT codePage = 0;
};

}  // namespace

Command AddRenderCommand(CLI::App& parent) {
  auto options = std::make_shared<Options>();
  CLI::App* app = parent.add_subcommand(
      "render", "Draw a page image with the annotations of a file over it, as a viewer shows them");
  app->add_option("FILE", options->file, "Annotation file")->required();
  app->add_option("--page", options->page,
                  "Page image (PNG, JPEG, TIFF or BMP) in the pixels the annotations are placed in")
      ->required();
  app->add_option("-o,--output", options->output, "PNG picture to write (replaced only once complete)")->required();
  app->add_option("--zoom", options->zoom,
                  "Zoom in percent of the page's printed size, 1 to 6400, with or without a trailing %; the picture "
                  "made may be at most 32767 pixels a side")
      ->transform(CLI::Validator(
          [](std::string& value) {
            if (value.ends_with('%')) value.pop_back();
            return std::string();
          },
          "", "percent"))
      ->check(CLI::Range(1, 6400))
      ->capture_default_str();
  app->add_option("--dpi", options->dpi,
                  "Resolution of the screen shown on [default: the page's own, so that zoom 100 keeps its pixels]")
      ->check(CLI::Range(1, 9600));
  AddCodePageOption(*app, options->codePage);
  return {app, [options] {
            UseCodePage(options->codePage);
            AnnotationFile file = LoadAnnotationFile(options->file);
            const PageImage page = Take(PageImage::Read(options->page));
            RenderOptions view;
            view.zoom = options->zoom;
            view.dpi = options->dpi;
            const PageImage picture = Take(RenderAnnotations(HeadFirst(file), page, view));
            Take(picture.Write(options->output, ImageFormat::kPng));
            return kExitOk;
          }};
}

}  // namespace uao::rir
