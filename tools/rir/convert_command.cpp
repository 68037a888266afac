/*
 * Rewrites an annotation file of a supported version as version 2003. The input is loaded
 * completely, its version and last prototype are changed if it is older, and the bytes are built
 * before the output is written.
 */
#include <memory>

#include "tools/rir/commands.h"
#include "tools/rir/error.h"
#include "tools/rir/standard_streams.h"

namespace uao::rir {
namespace {

struct Options {
  std::string input;
  std::string output;
};

}  // namespace

Command AddConvertCommand(CLI::App& parent) {
  // Shared with the returned function, since parsing fills it after this function has ended.
  auto options = std::make_shared<Options>();
  CLI::App* app = parent.add_subcommand("convert", "Read a file of any version and write it as version 2003");
  app->add_option("IN", options->input, "Annotation file of version 2003, 98 or 1, - for stdin")->required();
  app->add_option("-o,--output", options->output, "File to write (replaced only once complete), - for stdout")
      ->required();
  app->footer(
      "Version 1 and 98 files keep a bitmap stamp prototype that version 2003 does not store; the written\n"
      "file has the default masked bitmap stamp prototype in its place, as a document reading the old file\n"
      "and saving it would.\n");
  return {app, [options] {
            AnnotationFile file = LoadAnnotationFile(options->input);
            // A 2003 file skips this and keeps its own last prototype; replacing it
            // unconditionally would lose what the user stored there.
            if (file.version != FileVersion::k2003) {
              file.version = FileVersion::k2003;
              // Only the last slot differs between the versions.
              file.prototypes.back() = std::move(DefaultPrototypes(FileVersion::k2003).back());
            }
            WriteOutput(options->output, WriteAnnotationFile(file, options->output), true);
            return kExitOk;
          }};
}

}  // namespace uao::rir
