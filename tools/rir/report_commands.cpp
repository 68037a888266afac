#include <iostream>
#include <memory>

#include "tools/rir/commands.h"
#include "tools/rir/error.h"
#include "tools/rir/report.h"
#include "tools/rir/utf8_hint.h"

namespace uao::rir {
namespace {

struct Options {
  std::string file;
  bool json = false;
  UINT codePage = 0;
};

using JsonReport = Json (*)(AnnotationFile&, const TextCodec&);
using TextReport = void (*)(std::ostream&, AnnotationFile&, const TextCodec&);

// info and dump read one file and print it, differing only in what they print.
Command AddReportCommand(CLI::App& parent, const std::string& name, const std::string& description,
                         const std::string& jsonHelp, JsonReport json, TextReport text) {
  auto options = std::make_shared<Options>();
  CLI::App* app = parent.add_subcommand(name, description);
  app->add_option("FILE", options->file, "Annotation file, - for stdin")->required();
  app->add_flag("--json", options->json, jsonHelp);
  AddCodePageOption(*app, options->codePage);
  return {app, [options, json, text] {
            TextCodec codec = UseCodePage(options->codePage);
            AnnotationFile file = LoadAnnotationFile(options->file);
            if (options->json) {
              std::cout << json(file, codec).dump(2) << '\n';
            } else {
              text(std::cout, file, codec);
            }
            FinishStdout();
            WarnIfTextsLookLikeUtf8();
            return kExitOk;
          }};
}

}  // namespace

Command AddInfoCommand(CLI::App& parent) {
  return AddReportCommand(parent, "info",
                          "Show the version tag, notification flag, annotation count by class and prototypes of a file",
                          "Print JSON instead of text", InfoJson, PrintInfo);
}

Command AddDumpCommand(CLI::App& parent) {
  return AddReportCommand(
      parent, "dump", "Show every annotation, head (newest) to tail, and every prototype with all fields of its record",
      "Print JSON, which 'rir build' takes back", DumpJson, PrintDump);
}

}  // namespace uao::rir
