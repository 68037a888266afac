// The command line itself: help, mistyped commands and options.
#include <gtest/gtest.h>

#include "tests/tools/rir/rir_runner.h"

namespace uao::rir::testing {
namespace {

// Exit code 2 is what this suite expects for every usage error, with the text on stderr, so that a
// script reading stdout gets nothing.
TEST(RirCli, WithoutArgumentsPrintsUsageToStderrAndFails) {
  RunResult r = RunRir({});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Usage: rir"), std::string::npos) << r.err;
}

TEST(RirCli, HelpListsEveryCommand) {
  RunResult r = RunRir({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* command : {"info", "dump", "build", "convert", "find", "render", "burn", "version", "help"}) {
    // The two leading spaces match the command as an indented entry of the list, not as a word
    // inside some description.
    EXPECT_NE(r.out.find(std::string("  ") + command), std::string::npos) << command << "\n" << r.out;
  }
}

TEST(RirCli, EveryCommandHasHelp) {
  for (const char* command : {"info", "dump", "build", "convert", "find", "render", "burn"}) {
    RunResult r = RunRir({command, "--help"});
    EXPECT_EQ(r.exitCode, 0) << command;
    EXPECT_NE(r.out.find(std::string("Usage: rir ") + command), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

TEST(RirCli, HelpShowsDefaults) {
  // The help has to show the code page given by UAO_CODEPAGE for this run, so the default is
  // worked out at run time and is not fixed text.
  RunResult find = RunRir({"find", "--help"}, {}, {"UAO_CODEPAGE=932"});
  EXPECT_NE(find.out.find("--codepage"), std::string::npos);
  EXPECT_NE(find.out.find("=932"), std::string::npos) << find.out;
  EXPECT_NE(find.out.find("--jobs"), std::string::npos);
}

TEST(RirCli, MistypedCommandGetsASuggestion) {
  // 'dumb' is one letter away from 'dump' and gets a suggestion; 'frobnicate' is close to no
  // command and must get none. Comparing the whole of stderr also catches extra lines.
  RunResult r = RunRir({"dumb", "x.rir"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "rir: unknown command 'dumb'; did you mean 'dump'?\nRun 'rir --help' for the commands.\n");
  RunResult far = RunRir({"frobnicate"});
  EXPECT_EQ(far.exitCode, 2);
  EXPECT_EQ(far.err, "rir: unknown command 'frobnicate'\nRun 'rir --help' for the commands.\n");
}

TEST(RirCli, VersionFlagAndCommandPrintTheVersion) {
  for (const char* arg : {"--version", "version"}) {
    RunResult r = RunRir({arg});
    EXPECT_EQ(r.exitCode, 0) << arg;
    // The literals join around UAO_VERSION at compile time, so that macro must expand to a string
    // literal.
    EXPECT_EQ(r.out, "rir " UAO_VERSION "\n") << arg;
  }
}

TEST(RirCli, HelpCommandShowsTheCommandsOrOneCommandsOptions) {
  RunResult all = RunRir({"help"});
  EXPECT_EQ(all.exitCode, 0);
  // The two spellings are compared with each other, so the help text can change without touching
  // this test.
  EXPECT_EQ(all.out, RunRir({"--help"}).out);
  RunResult dump = RunRir({"help", "dump"});
  EXPECT_EQ(dump.exitCode, 0);
  EXPECT_EQ(dump.out, RunRir({"dump", "--help"}).out);
  RunResult unknown = RunRir({"help", "dumb"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(unknown.err, "rir: help: unknown command 'dumb'; did you mean 'dump'?\n");
}

TEST(RirCli, MistypedOptionGetsASuggestionAndTheCommandsHelp) {
  // The test does not create x.rir: the exact text expected below means the option error has to be
  // reported instead of one about the file.
  RunResult r = RunRir({"dump", "x.rir", "--jsno"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err,
            "rir: The following argument was not expected: --jsno; did you mean '--json'?\n"
            "Run 'rir dump --help' for usage.\n");
}

// The man page and the completions are made from the help at build time: every command is in
// them, with every option its help lists.
TEST(RirCli, ManPageAndCompletionsHoldEveryCommandAndOption) {
  const std::string man = ReadText(RIR_DOCS "/rir.1");
  const std::string bash = ReadText(RIR_DOCS "/rir.bash");
  const std::string zsh = ReadText(RIR_DOCS "/_rir");
  // The newline in front requires the header to start a line of its own after the first.
  EXPECT_NE(man.find("\n.TH RIR \"1\""), std::string::npos) << man.substr(0, 120);
  for (const char* command : {"info", "dump", "build", "convert", "find", "render", "burn"}) {
    SCOPED_TRACE(command);
    EXPECT_NE(man.find(std::string(".SS ") + command + "\n"), std::string::npos);
    const size_t bashLine = bash.find(std::string("    ") + command + ") opts=\"");
    // This has to be an ASSERT, because substr below throws when its start is npos.
    ASSERT_NE(bashLine, std::string::npos);
    // Cuts out just this command's line, so an option that belongs only to another command can't
    // satisfy the check.
    const std::string options = bash.substr(bashLine, bash.find('\n', bashLine) - bashLine);
    EXPECT_NE(zsh.find(std::string("    ") + command + ") opts=("), std::string::npos);
    const RunResult help = RunRir({command, "--help"});
    // Takes the help lines that begin with two spaces and a long option. The match sits on the
    // newline, so the name starts at + 3 and runs to the next space or line end: for "\n  --json
    // text" the length comes to 6, giving "--json".
    for (size_t at = help.out.find("\n  --"); at != std::string::npos; at = help.out.find("\n  --", at + 1)) {
      const std::string option = help.out.substr(at + 3, help.out.find_first_of(" \n", at + 3) - at - 3);
      // The space in front makes the option match at the start of a word only; it also means the
      // word directly after the opening quote is not matched.
      EXPECT_NE(options.find(" " + option), std::string::npos) << option;
    }
  }
}

// One mistaken command line. The args must not be empty and must start with the command, since the
// test builds the expected help pointer from the first one; errStart is only the beginning of
// stderr, which leaves the rest of the parser's message free to vary.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::string errStart;
};

class RirUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(RirUsage, FailsWithTheParsersMessage) {
  RunResult r = RunRir(GetParam().args);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.substr(0, GetParam().errStart.size()), GetParam().errStart) << r.err;
  const std::string pointer = "Run 'rir " + GetParam().args.front() + " --help' for usage.";
  EXPECT_NE(r.err.find(pointer), std::string::npos) << r.err;
}

// Each name becomes part of a test name, so it must be unique and hold only letters, digits and
// underscores. In NoWorkers the short -j is given, yet the message is expected to use the long
// name, --jobs.
INSTANTIATE_TEST_SUITE_P(
    Cases, RirUsage,
    ::testing::Values(
        UsageCase{"MissingFile", {"dump"}, "rir: FILE is required"},
        UsageCase{"MissingOutput", {"build", "in.json"}, "rir: --output is required"},
        UsageCase{"UnknownVersion",
                  {"build", "in.json", "-o", "out.rir", "--version", "2004"},
                  "rir: --version: 2004 not in"},
        UsageCase{"NoWorkers", {"find", "text", "dir", "-j", "0"}, "rir: --jobs: Value 0 not in range"},
        UsageCase{"UnsupportedCodePage", {"info", "x.rir", "--codepage", "437"}, "rir: --codepage: 437 not in"},
        UsageCase{
            "UnknownOption", {"info", "x.rir", "--colour"}, "rir: The following argument was not expected: --colour"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace uao::rir::testing
