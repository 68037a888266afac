// rir: inspect, search, build, convert, render and burn annotation files.
#include <algorithm>
#include <csignal>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "platform/afx/exceptions.h"
#include "platform/win/pixel_limit.h"
#include "tools/rir/commands.h"
#include "tools/rir/error.h"
#include "tools/rir/file_io.h"
#include "tools/rir/suggest.h"

namespace {

using uao::rir::Command;
using uao::rir::kExitError;

// The command the first argument names, or null.
CLI::App* NamedCommand(int argc, char** argv, const std::vector<Command>& commands) {
  if (argc < 2) return nullptr;
  for (const Command& command : commands) {
    if (command.app->get_name() == argv[1]) return command.app;
  }
  return nullptr;
}

// "; did you mean '--json'?" for the first long option of the command line that the command
// does not have, when one of its options is near enough.
std::string OptionSuggestion(int argc, char** argv, const CLI::App& command) {
  std::vector<std::string> names = {"--help"};
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  }
  for (int i = 2; i < argc; ++i) {
    std::string_view given = argv[i];
    if (given == "--") break;
    if (!given.starts_with("--")) continue;
    given = given.substr(0, given.find('='));
    if (std::find(names.begin(), names.end(), given) != names.end()) continue;
    std::string_view closest = uao::rir::ClosestName(given, names, 2);
    if (!closest.empty()) return "; did you mean '" + std::string(closest) + "'?";
  }
  return {};
}

int Main(int argc, char** argv) {
  CLI::App app("Inspect, search, build, convert, render and burn annotation files.", "rir");
  app.require_subcommand(1);
  app.set_version_flag("--version", uao::rir::VersionText(), "Show rir's version");
  uint64_t maxInputSize = uao::rir::kDefaultMaxInputSize;
  app.add_option("--max-input-size", maxInputSize, "Largest input file read, in bytes (before the command)")
      ->capture_default_str();
  uint64_t maxPixels = uao::win::kMaxPicturePixels;
  app.add_option("--max-pixels", maxPixels,
                 "Most pixels of any one picture, mask or drawing surface, at most 2^28 (before the command)")
      ->capture_default_str();
  app.footer(
      "Run 'rir help COMMAND' or 'rir COMMAND --help' for a command's options. Errors go to stderr with exit "
      "status 2.\n");
  std::vector<Command> commands = {
      uao::rir::AddInfoCommand(app),    uao::rir::AddDumpCommand(app),   uao::rir::AddBuildCommand(app),
      uao::rir::AddConvertCommand(app), uao::rir::AddFindCommand(app),   uao::rir::AddRenderCommand(app),
      uao::rir::AddBurnCommand(app),    uao::rir::AddExportCommand(app), uao::rir::AddImportCommand(app),
      uao::rir::AddVersionCommand(app), uao::rir::AddHelpCommand(app)};
  if (argc < 2) {
    std::cerr << app.help();
    return kExitError;
  }
  CLI::App* named = NamedCommand(argc, argv, commands);
  // The first argument names the command; a mistyped one gets a suggestion instead of the
  // parser's generic complaint.
  if (named == nullptr && argv[1][0] != '-') {
    std::cerr << "rir: " << uao::rir::UnknownCommandMessage(app, argv[1]) << "\nRun 'rir --help' for the commands.\n";
    return kExitError;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and the version are asked for, not errors.
    if (e.get_exit_code() == 0) return app.exit(e);
    std::cerr << "rir: " << e.what();
    if (named != nullptr && dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
      std::cerr << OptionSuggestion(argc, argv, *named);
    }
    std::cerr << "\nRun 'rir " << (named != nullptr ? named->get_name() + " " : "") << "--help' for usage.\n";
    return kExitError;
  }
  uao::rir::SetMaxInputSize(maxInputSize);
  uao::win::SetPixelLimit(maxPixels);
  for (const Command& command : commands) {
    if (!command.app->parsed()) continue;
    try {
      return command.run();
    } catch (const uao::rir::Error& e) {
      std::cerr << "rir: " << e.what() << '\n';
    } catch (const CMemoryException&) {
      std::cerr << "rir: out of memory\n";
    } catch (const std::bad_alloc&) {
      std::cerr << "rir: out of memory\n";
    } catch (const std::exception& e) {
      std::cerr << "rir: " << e.what() << '\n';
    }
    return kExitError;
  }
  return kExitError;
}

}  // namespace

int main(int argc, char** argv) {
  // Beyond the file size limit a write fails with EFBIG, reported and cleaned up as any failed
  // write, instead of the signal ending rir without a word: to a file it replaces and to
  // standard output alike.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "rir: " << e.what() << '\n';
    return kExitError;
  }
}
