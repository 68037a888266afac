#include <sys/stat.h>

#include <iostream>
#include <memory>

#include "interchange/interchange.h"
#include "page/page_image.h"
#include "platform/win/code_page.h"
#include "tools/rir/commands.h"
#include "tools/rir/error.h"
#include "tools/rir/file_io.h"
#include "tools/rir/interchange_format.h"

namespace uao::rir {
namespace {

struct Options {
  std::string file;
  std::string page;
  std::string output;
  std::string format;
  UINT codePage = 0;
};

std::time_t ModifiedTime(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mtime : 0;
}

}  // namespace

Command AddExportCommand(CLI::App& parent) {
  auto options = std::make_shared<Options>();
  CLI::App* app = parent.add_subcommand(
      "export", "Write the annotations of a file as PDF annotations over the page image, or as XFDF");
  app->add_option("FILE", options->file, "Annotation file")->required();
  app->add_option("--page", options->page, "Page image (PNG, JPEG, TIFF or BMP) the annotations are placed on")
      ->required();
  app->add_option("-o,--output", options->output, "PDF or XFDF file to write (replaced only once complete)")
      ->required();
  app->add_option("--format", options->format, "pdf or xfdf [default: from the output's extension]")
      ->check(CLI::IsMember({"pdf", "xfdf"}));
  AddCodePageOption(*app, options->codePage);
  app->footer(
      "The page measures its pixels at its resolution (300 dpi when the image stores none). JPEG pages\n"
      "and single-strip CCITT G4 TIFF pages are embedded without re-encoding; others losslessly.\n");
  return {app, [options] {
            const ExchangeFormat format = ChooseExchangeFormat(options->format, options->output);
            UseCodePage(options->codePage);
            AnnotationFile file = LoadAnnotationFile(options->file);
            const std::vector<BYTE> encoded = ReadWholeFile(options->page);
            const PageImage page = Take(PageImage::Decode(encoded, options->page));
            interchange::ExportPage input;
            input.page.image = &page.Image();
            input.page.dpi = page.Dpi();
            input.page.encoded = encoded;
            input.annotations = HeadFirst(file);
            input.modified = ModifiedTime(options->file);
            interchange::ExportOptions exportOptions;
            exportOptions.codePage = GetACP();
            interchange::ExportResult result;
            try {
              result = format == ExchangeFormat::kPdf ? interchange::ExportPdf({&input, 1}, exportOptions)
                                                      : interchange::ExportXfdf({&input, 1}, exportOptions);
            } catch (const interchange::InterchangeError& e) {
              Fail(options->output, e.what());
            }
            for (const std::string& line : result.skipped)
              std::cerr << "rir: " << options->file << ": " << line << '\n';
            WriteFileAtomically(options->output, result.bytes);
            return kExitOk;
          }};
}

}  // namespace uao::rir
