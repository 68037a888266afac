#include "apps/viewer/options.h"

#include <CLI/CLI.hpp>

#include <regex>

#include "apps/viewer/view_mapping.h"

namespace uao::viewer {

std::optional<Options> ParseOptions(int argc, char** argv, int& exit) {
  Options options;
  CLI::App cli("uao-viewer: annotate page images", "uao-viewer");
  cli.add_option("PAGE", options.pages, "page images to open (PNG, JPEG, TIFF, BMP), one window each")->required();
  cli.add_option("--annotations", options.annotations,
                 "the annotation file of the page (default: the page's name with .rir)");
  cli.add_option("--script", options.script, "replay input events from a file, then end");
  std::string geometry;
  cli.add_option("--geometry", geometry, "the window's size, WxH")->default_str("1024x768");
  int zoom = 0;
  cli.add_option("--zoom", zoom, "the zoom in percent (default: fit the page width)")
      ->check(CLI::Range(kMinZoomPercent, kMaxZoomPercent));
  UINT codePage = 0;
  cli.add_option("--codepage", codePage, "the code page of annotation texts (1252, 932, ...)");
  try {
    cli.parse(argc, argv);
    if (!geometry.empty()) {
      std::smatch m;
      if (!std::regex_match(geometry, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
        throw CLI::ValidationError("--geometry", "expected WxH, got '" + geometry + "'");
      }
      options.geometry = SIZE{std::stoi(m[1]), std::stoi(m[2])};
    }
    if (!options.annotations.empty() && options.pages.size() != 1) {
      throw CLI::ValidationError("--annotations", "names the file of one page only");
    }
  } catch (const CLI::ParseError& e) {
    exit = cli.exit(e);
    return std::nullopt;
  }
  if (zoom != 0) options.zoomPercent = zoom;
  if (codePage != 0) options.codePage = codePage;
  return options;
}

}  // namespace uao::viewer
