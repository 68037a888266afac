/*
 * Defines the render command: its options, and the action that draws a page with its annotations
 * and writes the picture. Registration only binds the options; the returned action runs after
 * parsing and takes them from there. It checks the options that can conflict, reads the page, then
 * the annotation file, draws, reports on the texts' places and writes the picture last. The view's
 * size is worked out before drawing to place the region, and again afterwards for the text report,
 * and both must use the same limits.
 */
#include <cmath>
#include <memory>
#include <optional>

#include "page/render.h"
#include "tools/rir/commands.h"
#include "tools/rir/error.h"
#include "tools/rir/page_io.h"
#include "tools/rir/standard_streams.h"
#include "tools/rir/text_places.h"

namespace uao::rir {
namespace {

// An empty `file` means the page's own annotation file, an empty `dpi` the page's resolution, and
// an empty `region` the whole page.
struct Options {
  std::string file;
  std::string page;
  size_t pageNumber = 1;
  PictureOptions picture;
  int zoom = 100;
  std::optional<int> dpi;
  std::vector<int> region;
  UINT codePage = 0;
};

// The view pixels that show the page pixels [left, right) x [top, bottom): every view pixel
// that any of them reaches.
RECT ViewRegion(const std::vector<int>& region, const PageImage& page, SIZE view) {
  const int width = page.Width();
  const int height = page.Height();
  // The size is tested first because the other tests index the four values. Together they ensure a
  // non-empty rectangle inside the page.
  if (region.size() != 4 || region[0] < 0 || region[1] < 0 || region[2] > width || region[3] > height ||
      region[0] >= region[2] || region[1] >= region[3]) {
    Fail("--region", "must be L,T,R,B with 0 <= L < R <= " + std::to_string(width) +
                         " and 0 <= T < B <= " + std::to_string(height) + " (the page's pixels)");
  }
  // Left and top round down, right and bottom round up, so partly covered view pixels are
  // included. With a page 1000 wide in a view 500 wide, columns 101 to 104 scale to 50.5 and 52
  // and give view columns 50 to 52, right excluded. The product is taken in double, as two large
  // sides can overflow an int.
  auto scaled = [](int at, LONG viewSide, int pageSide, bool up) {
    const double exact = static_cast<double>(at) * viewSide / pageSide;
    return static_cast<LONG>(up ? std::ceil(exact) : std::floor(exact));
  };
  RECT r{scaled(region[0], view.cx, width, false), scaled(region[1], view.cy, height, false),
         scaled(region[2], view.cx, width, true), scaled(region[3], view.cy, height, true)};
  if (r.right <= r.left) r.right = std::min<LONG>(view.cx, r.left + 1);
  if (r.bottom <= r.top) r.bottom = std::min<LONG>(view.cy, r.top + 1);
  return r;
}

}  // namespace

Command AddRenderCommand(CLI::App& parent) {
  // Shared ownership keeps the options alive after this function returns: the parser writes into
  // them later, and the action holds its own copy of the pointer.
  auto options = std::make_shared<Options>();
  CLI::App* app = parent.add_subcommand(
      "render", "Draw a page image with the annotations of a file over it, as a viewer shows them");
  app->add_option("FILE", options->file,
                  "Annotation file, - for stdin [default: the page's own, NAME.rir for page 1, NAME.p<n>.rir for "
                  "page n]");
  app->add_option("--page", options->page,
                  "Page image (PNG, JPEG, TIFF or BMP) in the pixels the annotations are placed in, - for stdin")
      ->required();
  app->add_option("--page-index", options->pageNumber, "Page of a multi-page TIFF to draw, 1 first")
      ->check(CLI::Range(size_t{1}, size_t{65535}))
      ->capture_default_str();
  AddPictureOptions(*app, options->picture);
  app->add_option("--zoom", options->zoom,
                  "Zoom in percent of the page's printed size, 1 to 6400, with or without a trailing %; the picture "
                  "made (the view, or its --region) may be at most 32767 pixels a side")
      ->transform(CLI::Validator(
          [](std::string& value) {
            // Changes the value in place, "150%" to "150", so that the range check sees a plain
            // number. The empty string returned tells the parser that the value is accepted.
            if (value.ends_with('%')) value.pop_back();
            return std::string();
          },
          "", "percent"))
      ->check(CLI::Range(1, 6400))
      ->capture_default_str();
  app->add_option("--dpi", options->dpi,
                  "Resolution of the screen shown on [default: the page's own, so that zoom 100 keeps its pixels]")
      ->check(CLI::Range(1, 9600));
  app->add_option("--region", options->region,
                  "Draw only the part L,T,R,B of the page (page pixels, right and bottom excluded), at the zoom")
      ->delimiter(',')
      ->expected(4);
  AddCodePageOption(*app, options->codePage);
  return {app, [options] {
            // Comes first so that contradictory picture options fail before any input is read.
            const ImageFormat format = ChooseFormat(options->picture);
            UseCodePage(options->codePage);
            // Both arguments may be "-", but standard input can be read only once, so this must
            // precede the first read.
            ExpectOneStandardInput(std::vector<std::string>{options->file, options->page});
            const PageFile pages(options->page);
            const PageImage page = pages.ReadPage(options->pageNumber);
            // Without FILE the annotations come from beside the page, which SidecarOf refuses when
            // the page itself came from standard input.
            AnnotationFile file =
                LoadAnnotationFile(options->file.empty() ? SidecarOf(pages, options->pageNumber) : options->file);
            RenderOptions view;
            view.zoom = options->zoom;
            view.dpi = options->dpi;
            if (!options->region.empty()) {
              const int screenDpi = options->dpi.value_or(page.Dpi());
              // Without a view there is no region either; the renderer says why.
              if (auto size =
                      ViewSize(page.Width(), page.Height(), page.Dpi(), options->zoom, screenDpi, kMaxRegionViewSide)) {
                // The region is given in page pixels but the renderer takes it in view pixels,
                // hence the conversion. The whole view is measured against kMaxRegionViewSide
                // here, as only a part of it is drawn.
                view.region = ViewRegion(options->region, page, *size);
              }
            }
            // These are plain pointers, so `file` must outlive their last use in ShowTextPlaces.
            const std::vector<CUAO*> annotations = HeadFirst(file);
            PageImage picture = Take(RenderAnnotations(annotations, page, view));
            // The view's size follows from the picture's: the whole view, or the region of it.
            const int screenDpi = options->dpi.value_or(page.Dpi());
            // The limit has to follow the same choice as above: with a region, kMaxViewSide could
            // reject a view that was just drawn from.
            const auto size = ViewSize(page.Width(), page.Height(), page.Dpi(), options->zoom, screenDpi,
                                       view.region ? kMaxRegionViewSide : kMaxViewSide);
            // Without a region the picture is the whole view, so its own bounds serve as the
            // region.
            const RECT region = view.region.value_or(RECT{0, 0, picture.Width(), picture.Height()});
            if (size) ShowTextPlaces(picture, annotations, SIZE{page.Width(), page.Height()}, *size, region);
            // One page keeps WritePictures on its single-picture path, where formats other than
            // TIFF are allowed.
            const PageImage* written[] = {&picture};
            WritePictures(written, format, options->picture);
            return kExitOk;
          }};
}

}  // namespace uao::rir
