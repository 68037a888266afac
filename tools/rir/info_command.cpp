/*
 * Implements the info subcommand, which loads one annotation file and prints a summary of it as
 * text or indented JSON. The callback sets up the code page first, since both forms of output need
 * the codec, then loads the file completely before it prints anything.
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

Command AddInfoCommand(CLI::App& parent) {
  // Shared with the callback, which runs after this function has returned.
  auto options = std::make_shared<Options>();
  CLI::App* app = parent.add_subcommand(
      "info", "Show the version tag, notification flag, annotation count by class and prototypes of a file");
  app->add_option("FILE", options->file, "Annotation file")->required();
  app->add_flag("--json", options->json, "Print JSON instead of text");
  AddCodePageOption(*app, options->codePage);
  return {app, [options] {
            TextCodec codec = UseCodePage(options->codePage);
            AnnotationFile file = LoadAnnotationFile(options->file);
            if (options->json) {
              std::cout << InfoJson(file, codec).dump(2) << '\n';
            } else {
              PrintInfo(std::cout, file, codec);
            }
            FinishStdout();
            return kExitOk;
          }};
}

}  // namespace uao::rir
