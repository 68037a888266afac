/*
 * Registers the info and dump subcommands. Both go through one helper, which binds the
 * command-line options to a shared struct and returns a callback; that callback picks the code
 * page, loads the file, prints it through one of two function pointers, finishes stdout and then
 * gives the UTF-8 warning. Small adapter lambdas drop the arguments a report has no use for.
 */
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
  // info only: the prototypes too.
  bool prototypes = false;
  // dump only: "int" or "hex" (#RRGGBB).
  std::string colours = "int";
  UINT codePage = 0;
};

using JsonReport = void (*)(std::ostream&, AnnotationFile&, const TextCodec&, bool prototypes, bool hexColours);
using TextReport = void (*)(std::ostream&, AnnotationFile&, const TextCodec&, bool prototypes);

// info and dump read one file and print it, differing only in what they print.
Command AddReportCommand(CLI::App& parent, const std::string& name, const std::string& description,
                         const std::string& jsonHelp, JsonReport json, TextReport text, bool prototypeFlag) {
  // The parser fills these fields after this function has returned, so they live on the heap; the
  // callback's copy of the pointer keeps them alive.
  auto options = std::make_shared<Options>();
  // Without the flag (dump) this stays true, as no option can change it; with the flag (info) it
  // starts false.
  options->prototypes = !prototypeFlag;
  CLI::App* app = parent.add_subcommand(name, description);
  app->add_option("FILE", options->file, "Annotation file, - for stdin")->required();
  app->add_flag("--json", options->json, jsonHelp);
  if (prototypeFlag) {
    app->add_flag("--prototypes", options->prototypes, "Show the seven default-property prototypes too");
  } else {
    // Other values are refused while parsing, so the callback need only compare with "hex".
    app->add_option("--colors", options->colours, "Colours in the JSON as integers or as \"#RRGGBB\" strings")
        ->check(CLI::IsMember({"int", "hex"}))
        ->capture_default_str();
  }
  AddCodePageOption(*app, options->codePage);
  return {app, [options, json, text] {
            TextCodec codec = UseCodePage(options->codePage);
            AnnotationFile file = LoadAnnotationFile(options->file);
            if (options->json) {
              json(std::cout, file, codec, options->prototypes, options->colours == "hex");
            } else {
              text(std::cout, file, codec, options->prototypes);
            }
            FinishStdout();
            // TextCodec::ToUtf8 notes texts while the report converts them, so this has to follow
            // the printing.
            WarnIfTextsLookLikeUtf8();
            return kExitOk;
          }};
}

}  // namespace

Command AddInfoCommand(CLI::App& parent) {
  return AddReportCommand(
      parent, "info", "Show the version tag, notification flag and annotation count by class of a file",
      "Print JSON instead of text",
      [](std::ostream& out, AnnotationFile& file, const TextCodec& codec, bool prototypes, bool) {
        WriteInfoJson(out, file, codec, prototypes);
      },
      PrintInfo, true);
}

Command AddDumpCommand(CLI::App& parent) {
  return AddReportCommand(
      parent, "dump", "Show every annotation, head (newest) to tail, and every prototype with all fields of its record",
      "Print JSON, which 'rir build' takes back",
      [](std::ostream& out, AnnotationFile& file, const TextCodec& codec, bool, bool hexColours) {
        WriteDumpJson(out, file, codec, hexColours);
      },
      [](std::ostream& out, AnnotationFile& file, const TextCodec& codec, bool) { PrintDump(out, file, codec); },
      false);
}

}  // namespace uao::rir
