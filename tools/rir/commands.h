// The subcommands. Each adds itself to the app with its options and hands back what runs it
// once the command line has been parsed; running returns the exit code or raises Error.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"
#include "tools/rir/file_format.h"
#include "tools/rir/text_codec.h"

namespace uao::rir {

struct Command {
  CLI::App* app;
  std::function<int()> run;
};

Command AddInfoCommand(CLI::App& parent);
Command AddDumpCommand(CLI::App& parent);
Command AddBuildCommand(CLI::App& parent);
Command AddConvertCommand(CLI::App& parent);
Command AddFindCommand(CLI::App& parent);
Command AddRenderCommand(CLI::App& parent);
Command AddBurnCommand(CLI::App& parent);
Command AddExportCommand(CLI::App& parent);
Command AddImportCommand(CLI::App& parent);
// help [COMMAND] and version; help is added last so that it knows every command.
Command AddHelpCommand(CLI::App& parent);
Command AddVersionCommand(CLI::App& parent);

// "rir 0.1.0", as --version and the version command print it.
std::string VersionText();
// The names of the parent's commands, in the order they were added.
std::vector<std::string> CommandNames(const CLI::App& parent);
// "unknown command 'dumb'; did you mean 'dump'?"
std::string UnknownCommandMessage(const CLI::App& parent, std::string_view given);

// --codepage, for the commands that show or take texts; codePage stays 0 when it is not given.
void AddCodePageOption(CLI::App& command, UINT& codePage);
// Makes the code page the process's, so that the library's text functions (upper-casing in
// searches, double-byte characters) follow it too. 0 takes UAO_CODEPAGE, else 1252; a value
// of UAO_CODEPAGE that is not a supported code page fails.
TextCodec UseCodePage(UINT codePage);

AnnotationFile LoadAnnotationFile(const std::string& path);
// The file's annotations, lent to the page functions (head first).
std::vector<CUAO*> HeadFirst(const AnnotationFile& file);
// Ends the output of a command; fails when stdout could not take all of it.
void FinishStdout();

}  // namespace uao::rir
