/*
 * Burns annotations into the pages of an image and writes the result. The command first settles
 * the output format, the code page and the page numbers, then AnnotationFiles pairs those pages
 * with annotation files, and the loop reads, burns and collects one page at a time. Writing comes
 * last, once the whole set has succeeded, so an error on a later page leaves no output with only
 * the earlier pages burned. Page numbers start at 1, while the vectors built from them are indexed
 * from 0.
 */
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "page/burn.h"
#include "page/sidecar.h"
#include "tools/rir/commands.h"
#include "tools/rir/error.h"
#include "tools/rir/page_io.h"
#include "tools/rir/standard_streams.h"
#include "tools/rir/text_places.h"

namespace uao::rir {
namespace {

struct Options {
  std::string file;
  std::vector<std::string> annotations;
  std::string page;
  // Empty means that all pages are burned.
  std::optional<size_t> pageNumber;
  PictureOptions picture;
  UINT codePage = 0;
};

// The annotation file of each page burned, in page order; nothing for a page whose own file
// does not exist beside it, which is then kept as it is.
std::vector<std::optional<std::string>> AnnotationFiles(const Options& options, const PageFile& pages,
                                                        const std::vector<size_t>& pageNumbers) {
  std::vector<std::string> given = options.annotations;
  // FILE belongs to the first page burned, so it goes before the --annotations entries wherever it
  // stood on the command line.
  if (!options.file.empty()) given.insert(given.begin(), options.file);
  std::vector<std::optional<std::string>> files;
  if (!given.empty()) {
    // The counts must match exactly, because files are paired with pages by position alone. Two
    // files for a three-page TIFF fail; with --page-index 3 a single file is right, and it goes to
    // page 3.
    if (given.size() != pageNumbers.size()) {
      Fail(options.page, std::to_string(pageNumbers.size()) + (pageNumbers.size() == 1 ? " page is" : " pages are") +
                             " burned but " + std::to_string(given.size()) +
                             (given.size() == 1 ? " annotation file is" : " annotation files are") +
                             " given; give one per page (FILE or --annotations, repeated), or choose a page with "
                             "--page-index");
    }
    // Named files are not tested for existence here: only a sidecar may be missing without an
    // error.
    files.assign(given.begin(), given.end());
    return files;
  }
  bool any = false;
  for (size_t number : pageNumbers) {
    std::string sidecar = SidecarOf(pages, number);
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be examined counts as not
    // existing.
    if (std::filesystem::exists(sidecar, error)) {
      files.emplace_back(std::move(sidecar));
      any = true;
    } else {
      // An empty entry holds the page's position, so that files[i] still belongs to
      // pageNumbers[i].
      files.emplace_back();
    }
  }
  // With no sidecar at all there would be nothing to burn, so this fails instead of writing an
  // unchanged copy. It comes before the notes below, which then speak only of pages skipped among
  // others.
  if (!any) {
    Fail(options.page, "no annotation file is given and there is none beside the page (" +
                           SidecarPath(pages.Path(), pageNumbers.front()) + ")");
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (!files[i]) {
      std::cerr << "rir: note: " << SidecarPath(pages.Path(), pageNumbers[i]) << " does not exist; page "
                << pageNumbers[i] << " is kept as it is\n";
    }
  }
  return files;
}

}  // namespace

Command AddBurnCommand(CLI::App& parent) {
  // Shared with the returned function, because the parser fills the fields only after this
  // function has returned.
  auto options = std::make_shared<Options>();
  CLI::App* app = parent.add_subcommand("burn", "Burn the annotations of a file into a page image through their masks");
  app->add_option("FILE", options->file, "Annotation file of the (first) page burned, - for stdin");
  app->add_option("--annotations", options->annotations,
                  "Annotation file of the next page; repeat it for each page of a multi-page TIFF");
  app->add_option("--page", options->page,
                  "Page image (PNG, JPEG, TIFF or BMP) in the pixels the annotations are placed in, - for stdin")
      ->required();
  app->add_option("--page-index", options->pageNumber, "Burn only this page of a multi-page TIFF, 1 first")
      ->check(CLI::Range(size_t{1}, size_t{65535}));
  AddPictureOptions(*app, options->picture);
  AddCodePageOption(*app, options->codePage);
  app->footer(
      "The page keeps its size, resolution, bit depth and colour table; two-level pages written as TIFF are\n"
      "compressed with CCITT G4. Annotations are burned oldest first, so the newest lies on top.\n"
      "Every page of a multi-page TIFF is burned and written, each with its own annotation file: FILE and\n"
      "--annotations in page order, or without them the files beside the page, NAME.rir for page 1 and\n"
      "NAME.p<n>.rir for page n (a page without one is kept as it is).\n");
  return {app, [options] {
            const ImageFormat format = ChooseFormat(options->picture);
            // The returned codec is not needed; the call is made for its effect on the process's
            // code page, and has to come before annotation files are loaded and drawn.
            UseCodePage(options->codePage);
            // Standard input can be read only once, so the annotation files and the page are
            // checked together before the first of them is opened.
            std::vector<std::string> inputs = options->annotations;
            inputs.push_back(options->file);
            inputs.push_back(options->page);
            ExpectOneStandardInput(inputs);
            const PageFile pages(options->page);
            std::vector<size_t> numbers;
            if (options->pageNumber) {
              numbers.push_back(*options->pageNumber);
            } else {
              for (size_t n = 1; n <= pages.PageCount(); ++n) numbers.push_back(n);
            }
            const std::vector<std::optional<std::string>> files = AnnotationFiles(*options, pages, numbers);
            std::vector<PageImage> burned;
            for (size_t i = 0; i < numbers.size(); ++i) {
              PageImage page = pages.ReadPage(numbers[i]);
              // Indexed by position, not by page number: with --page-index 3, numbers is {3} and
              // its file is files[0].
              if (files[i]) {
                AnnotationFile file = LoadAnnotationFile(*files[i]);
                // These pointers are lent by file, which must stay alive until both the burning
                // and ShowTextPlaces are done.
                const std::vector<CUAO*> annotations = HeadFirst(file);
                Take(BurnAnnotations(annotations, page));
                const SIZE size{page.Width(), page.Height()};
                ShowTextPlaces(page, annotations, size, size, RECT{0, 0, size.cx, size.cy});
              }
              burned.push_back(std::move(page));
            }
            // Addresses are taken only now that burned has its final size; growing it could move
            // the pages and leave the pointers dangling.
            std::vector<const PageImage*> written;
            written.reserve(burned.size());
            for (const PageImage& page : burned) written.push_back(&page);
            WritePictures(written, format, options->picture);
            return kExitOk;
          }};
}

}  // namespace uao::rir
