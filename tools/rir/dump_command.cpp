/*
 * Registers the command that prints an annotation file as text or JSON. The code page is set
 * first, then the file is loaded, and one codec serves whichever printer is chosen.
 */
#include <iostream>
#include <memory>

#include "tools/rir/commands.h"
#include "tools/rir/error.h"
#include "tools/rir/report.h"

namespace uao::rir {
namespace {

struct Options {
  std::string file;
  bool json = false;
  UINT codePage = 0;
};

}  // namespace

Command AddDumpCommand(CLI::App& parent) {
  auto options = std::make_shared<Options>();
  CLI::App* app = parent.add_subcommand(
      "dump", "Show every annotation, head (newest) to tail, and every prototype with all fields of its record");
  app->add_option("FILE", options->file, "Annotation file")->required();
  app->add_flag("--json", options->json, "Print JSON, which 'rir build' takes back");
  AddCodePageOption(*app, options->codePage);
  return {app, [options] {
            TextCodec codec = UseCodePage(options->codePage);
            AnnotationFile file = LoadAnnotationFile(options->file);
            if (options->json) {
              std::cout << DumpJson(file, codec).dump(2) << '\n';
            } else {
              PrintDump(std::cout, file, codec);
            }
            // Without this check, output lost to a full disk could still end with kExitOk.
            FinishStdout();
            return kExitOk;
          }};
}

}  // namespace uao::rir
