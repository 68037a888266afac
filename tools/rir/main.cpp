// rir: inspect, search, build and convert annotation files.
#include <algorithm>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "platform/afx/exceptions.h"
#include "tools/rir/commands.h"
#include "tools/rir/error.h"

namespace {

using uao::rir::Command;
using uao::rir::kExitError;

// Levenshtein distance kept in a single row: after round i, row[j] is the number of insertions,
// deletions and replacements that turn the first i characters of a into the first j of b. For
// "bild" and "build" the result is 1.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] is saved before it is overwritten, since the next column needs it as its
      // diagonal, the base cost of a match or replacement.
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The first argument names the command; a mistyped one gets a suggestion instead of the
// parser's generic complaint.
bool ReportUnknownCommand(int argc, char** argv, const std::vector<Command>& commands) {
  // A leading dash means an option such as --help, which is left to the parser.
  if (argc < 2 || argv[1][0] == '-') return false;
  std::string_view given = argv[1];
  std::string_view closest;
  // Starting at 3 limits suggestions to names at most two edits away; on equal distances the
  // earlier command stays.
  size_t best = 3;
  for (const Command& command : commands) {
    std::string_view name = command.app->get_name();
    if (name == given) return false;
    if (size_t d = EditDistance(given, name); d < best) {
      best = d;
      closest = name;
    }
  }
  std::cerr << "rir: unknown command '" << given << "'";
  if (!closest.empty()) std::cerr << "; did you mean '" << closest << "'?";
  std::cerr << "\nRun 'rir --help' for the commands.\n";
  return true;
}

int Main(int argc, char** argv) {
  CLI::App app("Inspect, search, build, convert, render and burn annotation files.", "rir");
  app.require_subcommand(1);
  app.footer("Run 'rir COMMAND --help' for a command's options. Errors go to stderr with exit status 2.\n");
  // Registered before ReportUnknownCommand runs, because it compares the argument with the names
  // of these apps.
  std::vector<Command> commands = {uao::rir::AddInfoCommand(app),  uao::rir::AddDumpCommand(app),
                                   uao::rir::AddBuildCommand(app), uao::rir::AddConvertCommand(app),
                                   uao::rir::AddFindCommand(app),  uao::rir::AddRenderCommand(app),
                                   uao::rir::AddBurnCommand(app)};
  if (argc < 2) {
    std::cerr << app.help();
    return kExitError;
  }
  if (ReportUnknownCommand(argc, argv, commands)) return kExitError;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help is asked for, not an error.
    if (e.get_exit_code() == 0) return app.exit(e);
    std::cerr << "rir: " << e.what() << "\nRun 'rir --help' for usage.\n";
    return kExitError;
  }
  // The parser demands exactly one subcommand, so the first parsed one is the one to run. Its
  // result becomes the exit status, while the exceptions caught here lead to kExitError.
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
  try {
    // Standard exceptions thrown outside a command's run, such as while the commands are
    // registered, end up here.
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "rir: " << e.what() << '\n';
    return kExitError;
  }
}
