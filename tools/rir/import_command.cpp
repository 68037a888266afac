/*
 * Registers the import subcommand, which turns the annotations of a PDF page or an XFDF file into
 * an annotation file. Its action settles the format and code page, reads the whole input, converts
 * it, lists what was skipped on stderr and writes the output. The options live in one shared
 * struct that CLI11 fills while parsing and the action reads later.
 */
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
  std::string input;
  std::string output;
  std::string format;
  std::string page;
  int pageIndex = 1;
  bool lossy = false;
  UINT codePage = 0;
};

}  // namespace

Command AddImportCommand(CLI::App& parent) {
  auto options = std::make_shared<Options>();
  CLI::App* app =
      parent.add_subcommand("import", "Read the annotations of a PDF page or an XFDF file into an annotation file");
  app->add_option("IN", options->input, "PDF or XFDF file")->required();
  app->add_option("-o,--output", options->output, "Annotation file to write (replaced only once complete)")->required();
  app->add_option("--format", options->format, "pdf or xfdf [default: from the input's extension]")
      ->check(CLI::IsMember({"pdf", "xfdf"}));
  // PositiveNumber rejects 0 and negative values, so the cast to size_t in the action cannot wrap
  // round to a huge page number.
  app->add_option("--page-index", options->pageIndex, "Page to import, from 1")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app->add_option("--page", options->page,
                  "Page image the annotations lie on; XFDF needs it for the page's size and resolution");
  app->add_flag("--lossy", options->lossy, "Write characters the code page cannot hold as '?' instead of failing");
  AddCodePageOption(*app, options->codePage);
  app->footer(
      "Annotations of other kinds are listed on stderr and skipped. Exit status: 0 when anything was\n"
      "imported, 1 when nothing was, 2 on an error.\n");
  return {app, [options] {
            // Chosen before the input is read, so a name that does not tell the format fails at
            // once.
            const ExchangeFormat format = ChooseExchangeFormat(options->format, options->input);
            // The option is applied before GetACP() is asked for the code page to import with.
            UseCodePage(options->codePage);
            interchange::ImportOptions importOptions;
            importOptions.codePage = GetACP();
            importOptions.lossy = options->lossy;
            importOptions.pageIndex = options->pageIndex;
            const std::vector<BYTE> bytes = ReadWholeFile(options->input);
            interchange::ImportResult result;
            try {
              if (format == ExchangeFormat::kPdf) {
                result = interchange::ImportPdf(bytes, importOptions);
              } else {
                // Only XFDF needs the page image; for a PDF the --page option is not looked at.
                if (options->page.empty()) {
                  Fail(options->input, "XFDF holds no page size; give the page image with --page");
                }
                const PageFile pages(options->page);
                const PageImage page = pages.ReadPage(static_cast<size_t>(options->pageIndex));
                result = interchange::ImportXfdf(
                    bytes, {page.Width(), page.Height(), page.Dpi(), static_cast<int>(pages.PageCount())},
                    importOptions);
              }
            } catch (const interchange::InterchangeError& e) {
              // Reported under the input's name, like the other errors about that file.
              Fail(options->input, e.what());
            }
            for (const std::string& skipped : result.skipped)
              std::cerr << "rir: " << options->input << ": " << skipped << '\n';
            AnnotationFile file;
            file.annotations = std::move(result.annotations);
            file.prototypes = DefaultPrototypes(file.version);
            // The file is written even when nothing was imported: if all of three annotations are
            // skipped, the output holds none and the exit status is kExitNotFound.
            WriteFileAtomically(options->output, WriteAnnotationFile(file, options->output));
            return file.annotations.empty() ? kExitNotFound : kExitOk;
          }};
}

}  // namespace uao::rir
