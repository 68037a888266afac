/*
 * Registers the help and version subcommands and words the error for a command name the app lacks.
 * Each Add function returns its subcommand with an action to run after parsing, which prints to
 * stdout, calls FinishStdout and returns kExitOk. Help checks names against the parent's own list
 * of subcommands, so it needs no table of its own.
 */
#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "tools/rir/commands.h"
#include "tools/rir/error.h"
#include "tools/rir/suggest.h"

namespace uao::rir {

std::vector<std::string> CommandNames(const CLI::App& parent) {
  std::vector<std::string> names;
  // Without a filter CLI11 returns only the subcommands that were parsed; one that accepts
  // everything lists all that are registered.
  for (const CLI::App* command : parent.get_subcommands([](const CLI::App*) { return true; })) {
    names.push_back(command->get_name());
  }
  return names;
}

std::string UnknownCommandMessage(const CLI::App& parent, std::string_view given) {
  std::vector<std::string> names = CommandNames(parent);
  std::string message = "unknown command '" + std::string(given) + "'";
  if (std::string_view closest = ClosestName(given, names, 2); !closest.empty()) {
    message += "; did you mean '" + std::string(closest) + "'?";
  }
  return message;
}

Command AddHelpCommand(CLI::App& parent) {
  // CLI11 keeps a reference to this string and fills it while parsing, after this function has
  // returned, so the action shares its ownership.
  auto name = std::make_shared<std::string>();
  CLI::App* app = parent.add_subcommand("help", "Show the commands, or one command's options");
  app->add_option("COMMAND", *name, "Command whose options to show");
  CLI::App* root = &parent;
  return {app, [root, name] {
            if (name->empty()) {
              // The app's own help() would show the help command's, as that is the one selected.
              std::cout << root->get_formatter()->make_help(root, root->get_name(), CLI::AppFormatMode::Normal);
            } else {
              std::vector<std::string> names = CommandNames(*root);
              // CLI11's get_subcommand throws for a name it does not know, so the name is checked
              // first.
              if (std::find(names.begin(), names.end(), *name) == names.end()) {
                Fail("help", UnknownCommandMessage(*root, *name));
              }
              std::cout << root->get_subcommand(*name)->help(root->get_name());
            }
            FinishStdout();
            return kExitOk;
          }};
}

Command AddVersionCommand(CLI::App& parent) {
  CLI::App* app = parent.add_subcommand("version", "Show rir's version");
  return {app, [] {
            std::cout << VersionText() << '\n';
            FinishStdout();
            return kExitOk;
          }};
}

std::string VersionText() { return "rir " UAO_VERSION; }

}  // namespace uao::rir
