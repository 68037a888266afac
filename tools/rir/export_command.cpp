/*
 * Exports page images with their annotations as PDF or XFDF. AnnotationFiles yields one path per
 * page, and the loop then builds three parallel lists: the images, the loaded documents and the
 * ExportPage inputs that point into the other two. The exporter sees all pages at once, so images
 * and documents must stay alive and in place until it returns. Its bytes are written only after it
 * has succeeded.
 */
#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "interchange/interchange.h"
#include "page/page_image.h"
#include "platform/win/code_page.h"
#include "tools/rir/commands.h"
#include "tools/rir/error.h"
#include "tools/rir/file_io.h"
#include "tools/rir/interchange_format.h"
#include "tools/rir/page_io.h"

namespace uao::rir {
namespace {

struct Options {
  std::string file;
  std::vector<std::string> annotations;
  std::string page;
  std::string output;
  std::string format;
  UINT codePage = 0;
};

// Gives 0 when the file cannot be examined, as for a page whose sidecar does not exist.
std::time_t ModifiedTime(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mtime : 0;
}

// The annotation file of each page: those named, in order, then the pages' sidecars.
std::vector<std::string> AnnotationFiles(const Options& options, const PageFile& pages) {
  // Named files take the first pages in order; without FILE, the first --annotations entry belongs
  // to page 1.
  std::vector<std::string> files;
  if (!options.file.empty()) files.push_back(options.file);
  files.insert(files.end(), options.annotations.begin(), options.annotations.end());
  // Too many files is an error, but too few is not, because sidecars fill the rest.
  if (files.size() > pages.PageCount()) {
    Fail(options.page, std::to_string(files.size()) + " annotation files are given for " +
                           std::to_string(pages.PageCount()) + " pages");
  }
  // Continues after the named files: with three pages and two files, n starts at 3 and one sidecar
  // is added. Whether it exists is decided by the caller.
  for (size_t n = files.size() + 1; n <= pages.PageCount(); ++n) files.push_back(SidecarOf(pages, n));
  return files;
}

}  // namespace

Command AddExportCommand(CLI::App& parent) {
  // The parser fills these fields after this function has returned; the returned function shares
  // them and so keeps them alive.
  auto options = std::make_shared<Options>();
  CLI::App* app = parent.add_subcommand(
      "export", "Write the annotations of a file as PDF annotations over the page image, or as XFDF");
  app->add_option("FILE", options->file, "Annotation file of the first page [default: the page's sidecar]");
  app->add_option("--annotations", options->annotations,
                  "Annotation file of the next page, once for each page [default: each page's sidecar, NAME.rir for "
                  "page 1 and NAME.p<n>.rir for page n]");
  app->add_option("--page", options->page,
                  "Page image (PNG, JPEG, TIFF of one or more pages, or BMP) the annotations are placed on")
      ->required();
  app->add_option("-o,--output", options->output, "PDF or XFDF file to write (replaced only once complete)")
      ->required();
  app->add_option("--format", options->format, "pdf or xfdf [default: from the output's extension]")
      ->check(CLI::IsMember({"pdf", "xfdf"}));
  AddCodePageOption(*app, options->codePage);
  app->footer(
      "One PDF page for each page of the image, measuring its pixels at its resolution (300 dpi when\n"
      "the image stores none). A page whose sidecar does not exist is exported without annotations.\n"
      "JPEG pages and single-strip CCITT G4 TIFF pages are embedded without re-encoding; others\n"
      "losslessly.\n");
  return {app, [options] {
            // The format is settled before the page is opened, so the choice does not wait for the
            // reading.
            const ExchangeFormat format = ChooseExchangeFormat(options->format, options->output);
            UseCodePage(options->codePage);
            const PageFile pages(options->page);
            const std::vector<std::string> files = AnnotationFiles(*options, pages);
            std::vector<PageImage> images;
            std::vector<AnnotationFile> documents;
            std::vector<interchange::ExportPage> inputs;
            // Needed for more than speed: inputs keeps the address of an image inside this vector,
            // and a reallocation while later pages are added would leave it dangling.
            images.reserve(files.size());
            documents.reserve(files.size());
            for (size_t n = 1; n <= files.size(); ++n) {
              images.push_back(pages.ReadPage(n));
              const std::string& file = files[n - 1];
              // Tells a named file from a sidecar. With FILE and one --annotations, pages 1 and 2
              // are given and page 3 is not. Only a sidecar may be missing; a named file goes on
              // to LoadAnnotationFile whether it exists or not.
              const bool given = n <= (options->file.empty() ? 0 : 1) + options->annotations.size();
              if (!given && !std::filesystem::exists(file)) {
                std::cerr << "rir: " << file << ": not found; page " << n << " is exported without annotations\n";
                // An empty document keeps the lists in step, and HeadFirst then yields no
                // annotations for the page.
                documents.emplace_back();
              } else {
                documents.push_back(LoadAnnotationFile(file));
              }
              interchange::ExportPage input;
              input.page.image = &images.back().Image();
              input.page.dpi = images.back().Dpi();
              // Each input carries the bytes of the whole image file, so tiffPage has to say which
              // page is meant; it counts from 0, so page 1 becomes 0.
              input.page.encoded = pages.Bytes();
              input.page.tiffPage = static_cast<int>(n - 1);
              input.annotations = HeadFirst(documents.back());
              input.modified = ModifiedTime(file);
              inputs.push_back(std::move(input));
            }
            interchange::ExportOptions exportOptions;
            // Read back from the process, where UseCodePage has put the resolved value;
            // options->codePage may still be 0.
            exportOptions.codePage = GetACP();
            interchange::ExportResult result;
            try {
              result = format == ExchangeFormat::kPdf ? interchange::ExportPdf(inputs, exportOptions)
                                                      : interchange::ExportXfdf(inputs, exportOptions);
            } catch (const interchange::InterchangeError& e) {
              // Raised again as rir's own Error, with the output file as the subject.
              Fail(options->output, e.what());
            }
            // What the exporter skipped is reported on stderr but does not fail the command: the
            // file is still written and the exit code stays kExitOk.
            for (const std::string& line : result.skipped)
              std::cerr << "rir: " << options->page << ": " << line << '\n';
            WriteFileAtomically(options->output, result.bytes);
            return kExitOk;
          }};
}

}  // namespace uao::rir
