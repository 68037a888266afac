// find across files and directories, and what it shows of each match.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/tools/rir/rir_runner.h"
#include "tests/tools/rir/sample_files.h"

namespace uao::rir::testing {
namespace {

// A version 1 file whose list holds, head first, a mark and then one note or text annotation per
// text ("N:" makes a note, "T:" a text annotation).
Bytes FileWith(const std::vector<std::string>& texts) {
  // The bytes from the version string on come from the sample unchanged, so only the list in front
  // of them is built here. The count written first is one more than the texts, for the mark.
  Bytes sample = Version1Sample().bytes;
  Bytes tag = ArString("Rir file version 1");
  auto tail = std::search(sample.begin(), sample.end(), tag.begin(), tag.end());
  // Archive indices: CUAOMark 1, the mark 2; then each new class and each object take the next.
  Bytes list = Cat({U16(static_cast<uint16_t>(texts.size() + 1)), NewClassTag("CUAOMark", 4), Bytes(28, 0)});
  // For N:, T:, N: the note class takes 3 and its object 4, the text class 5 and its object 6; the
  // second note then refers back to class 3 and its object takes 7. A wrong index here would make
  // a later ClassRef name something else.
  uint16_t next = 3;
  uint16_t noteClass = 0;
  uint16_t textClass = 0;
  for (const std::string& t : texts) {
    bool note = t.starts_with("N:");
    uint16_t& known = note ? noteClass : textClass;
    // The tag has to be chosen before known is set, as zero is what tells that the class has not
    // been written yet.
    Bytes tagBytes = known != 0 ? ClassRef(known) : NewClassTag(note ? "CUAOSticker" : "CUAOText", 4);
    if (known == 0) known = next++;
    ++next;
    // substr(2) drops the kind prefix, so a text given without one would lose its first two
    // characters. A note's record is a text's record plus one more number.
    Bytes record = Cat({Bytes(28, 0), ArString(t.substr(2)), Font(0, 0, ""), U32(0)});
    if (note) record = Cat({record, U32(1)});
    list = Cat({list, tagBytes, record});
  }
  return Cat({list, Bytes(tail, sample.end())});
}

// The exit status of RunUnprivileged when that user cannot reach the binary.
constexpr int kCannotReachBinary = 125;

// Runs rir in `directory` as a user whom permissions stop (nobody, when the tests run as root),
// allowed at most `processes` processes and threads when that is not 0.
RunResult RunUnprivileged(const std::vector<std::string>& args, const std::filesystem::path& directory,
                          rlim_t processes) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {-1, "", "pipe failed"};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(126);
    }
    // A build tree inside a folder only its owner may enter cannot be run by that user.
    if (::access(RIR_BINARY, X_OK) != 0) ::_exit(kCannotReachBinary);
    if (processes != 0) {
      // The leak checker needs a thread of its own at exit, which the limit would refuse.
      const char* options = std::getenv("ASAN_OPTIONS");
      ::setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":detect_leaks=0").c_str(), 1);
      const rlimit limit{processes, processes};
      ::setrlimit(RLIMIT_NPROC, &limit);
    }
    ExecRir(args);
  }
  ::close(out[1]);
  ::close(err[1]);
  // Read before the wait: output beyond a pipe's room would otherwise hold rir up for ever.
  const std::string printed = ReadToEnd(out[0]);
  const std::string message = ReadToEnd(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {ExitCodeOf(status), printed, message};
}

class RirFind : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.Path() / "docs/sub");
    WriteFile(dir / "docs/a.rir", FileWith({"N:Hello World", "T:nothing here"}));
    // The .dat extension matters: the tests expect this file to be found in a directory search, so
    // files cannot be picked by the name .rir.
    WriteFile(dir / "docs/sub/b.dat", FileWith({"T:say hello", "N:HELLO again"}));
    WriteFile(dir / "docs/sub/c.rir", FileWith({"N:unrelated"}));
    // Not an annotation file: skipped in a directory.
    WriteFile(dir / "docs/page.png", "\x89PNG\r\n\x1a\n and more");
  }
  TempDir dir;
};

TEST_F(RirFind, CaseSensitiveByDefault) {
  RunResult r = RunRir({"find", "hello", "docs"}, dir.Path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "docs/sub/b.dat: [1] CUAOText (0, 0, 0, 0) strText: say [hello]\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(RirFind, IgnoringCaseFindsEveryNoteAndText) {
  for (const char* jobs : {"1", "3", "16"}) {
    RunResult r = RunRir({"find", "-i", "-j", jobs, "hello", "docs"}, dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "docs/a.rir: [1] CUAOSticker (0, 0, 0, 0) strText: [Hello] World\n"
              "docs/sub/b.dat: [1] CUAOText (0, 0, 0, 0) strText: say [hello]\n"
              "docs/sub/b.dat: [2] CUAOSticker (0, 0, 0, 0) strText: [HELLO] again\n")
        << "with " << jobs << " jobs";
  }
}

TEST_F(RirFind, JsonListsFilesAndAnnotations) {
  RunResult r = RunRir({"find", "--json", "-i", "hello", "docs/sub", "docs/a.rir"}, dir.Path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  auto entry = [](int index, const char* className, const char* before, const char* match, const char* after) {
    return Json{{"index", index},
                {"class", className},
                {"rcPos", {0, 0, 0, 0}},
                {"fields",
                 {{{"field", "strText"},
                   {"before", before},
                   {"match", match},
                   {"after", after},
                   {"moreBefore", false},
                   {"moreAfter", false}}}}};
  };
  EXPECT_EQ(Json::parse(r.out),
            (Json{{"matches",
                   {{{"file", "docs/sub/b.dat"},
                     {"annotations",
                      {entry(1, "CUAOText", "say ", "hello", ""), entry(2, "CUAOSticker", "", "HELLO", " again")}}},
                    {{"file", "docs/a.rir"}, {"annotations", {entry(1, "CUAOSticker", "", "Hello", " World")}}}}}}));
}

TEST_F(RirFind, NothingFoundExitsWithOne) {
  RunResult r = RunRir({"find", "absent", "docs"}, dir.Path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  // With --json an empty result is still a complete document on stdout; the exit status alone
  // tells that nothing matched.
  RunResult json = RunRir({"find", "--json", "absent", "docs"}, dir.Path());
  EXPECT_EQ(json.exitCode, 1);
  EXPECT_EQ(Json::parse(json.out), Json::parse(R"({"matches": []})"));
}

TEST_F(RirFind, AFileNamedIsSearchedWhateverItsFirstBytes) {
  RunResult r = RunRir({"find", "PNG", "docs/page.png"}, dir.Path());
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err.rfind("rir: docs/page.png: not an annotation file (it looks like a PNG picture): byte 2: expected "
                        "the class tag of annotation 0, got ",
                        0),
            0u)
      << r.err;
}

TEST_F(RirFind, ADamagedFileIsAnErrorAndTheOthersAreStillSearched) {
  Bytes whole = FileWith({"N:hello one", "N:hello two"});
  // Cut inside the second note's text: the mark and the first note are complete.
  Bytes cut(whole.begin(), whole.begin() + 2 + 14 + 28 + 17 + 28 + 10 + 60 + 8 + 2 + 28 + 4);
  WriteFile(dir / "docs/sub/d.rir", cut);
  RunResult r = RunRir({"find", "hello", "docs", "missing.rir"}, dir.Path());
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out,
            "docs/sub/b.dat: [1] CUAOText (0, 0, 0, 0) strText: say [hello]\n"
            "docs/sub/d.rir: [1] CUAOSticker (0, 0, 0, 0) strText: [hello] one\n");
  EXPECT_EQ(r.err,
            "rir: docs/sub/d.rir: byte 169: expected a complete CUAOSticker record (annotation 2), got too few bytes "
            "(the file ends at byte 201)\n"
            "rir: missing.rir: cannot open: No such file or directory\n");
}

TEST_F(RirFind, TextOutsideTheCodePageIsAnError) {
  // The hiragana letter has no place in the default code page. The single error line shows that
  // the search text is refused before a file is blamed.
  RunResult r = RunRir({"find", "\u3042", "docs"}, dir.Path());
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "rir: TEXT: has characters that code page 1252 cannot hold\n");
}

TEST_F(RirFind, DoubleByteTextIsUpperCasedByCharacter) {
  // In code page 932, 0x83 0x61 is one character (katakana) whose trail byte is 'a': upper-casing
  // byte by byte would turn it into 0x83 0x41, another character.
  WriteFile(dir / "docs/kana.rir", FileWith({"T:\x83\x61"}));
  RunResult found = RunRir({"find", "-i", "--codepage", "932", "\u30C2", "docs/kana.rir"}, dir.Path());
  EXPECT_EQ(found.exitCode, 0) << found.err;
  EXPECT_EQ(found.out, "docs/kana.rir: [1] CUAOText (0, 0, 0, 0) strText: [\u30C2]\n");
  RunResult other = RunRir({"find", "-i", "--codepage", "932", "\u30A2", "docs/kana.rir"}, dir.Path());
  EXPECT_EQ(other.exitCode, 1) << other.out;
}

TEST_F(RirFind, ProgressIsNeverWrittenToAPipe) {
  for (int i = 0; i < 120; ++i) WriteFile(dir / ("docs/many" + std::to_string(i) + ".rir"), FileWith({"N:x"}));
  // TERM names a capable terminal, so the silence on stderr cannot be put down to a missing
  // terminal type.
  RunResult r = RunRir({"find", "x", "docs"}, dir.Path(), {"TERM=xterm"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
}

struct MatchCase {
  const char* name;
  const char* codePage;
  // The annotation, as 'rir build' takes it; rcPos is added.
  Json annotation;
  std::vector<std::string> options;
  // The line printed for f.rir, or empty when nothing matches.
  std::string line;
};

class RirFindMatches : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RirFindMatches, ShowTheFieldTheMatchItsContextAndTheRectangle) {
  const MatchCase& c = GetParam();
  TempDir dir;
  Json annotation = c.annotation;
  annotation["rcPos"] = {1, 2, 30, 40};
  WriteFile(dir / "f.json", Json{{"annotations", {annotation}}}.dump());
  ASSERT_EQ(RunRir({"build", "--codepage", c.codePage, "f.json", "-o", "f.rir"}, dir.Path()).exitCode, 0);
  std::vector<std::string> args = {"find", "--codepage", c.codePage};
  args.insert(args.end(), c.options.begin(), c.options.end());
  args.push_back("f.rir");
  RunResult r = RunRir(args, dir.Path());
  EXPECT_EQ(r.exitCode, c.line.empty() ? 1 : 0) << r.err;
  EXPECT_EQ(r.out, c.line.empty() ? "" : "f.rir: [0] " + c.line + "\n");
}

Json Note(const char* text) { return Json{{"class", "CUAOSticker"}, {"strText", text}}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, RirFindMatches,
    ::testing::Values(
        // Full case folding: ß and ẞ fold to "ss", Ü to ü.
        MatchCase{"Utf8FoldsSharpS",
                  "65001",
                  Note("Liebe Grüße"),
                  {"-i", "GRÜẞE"},
                  "CUAOSticker (1, 2, 30, 40) strText: Liebe [Grüße]"},
        MatchCase{"Utf8FoldsToDoubleS",
                  "65001",
                  Note("STRASSE"),
                  {"-i", "straße"},
                  "CUAOSticker (1, 2, 30, 40) strText: [STRASSE]"},
        // A match never ends inside what one character folds to.
        MatchCase{"Utf8KeepsCharactersWhole", "65001", Note("Grüße"), {"-i", "GRÜS"}, ""},
        MatchCase{"Utf8WithoutIgnoreCase", "65001", Note("Grüße"), {"GRÜSSE"}, ""},
        // 1252 upper-cases ü to Ü and keeps ß: only its own letters fold.
        MatchCase{
            "Cp1252OwnLetters", "1252", Note("Grüße"), {"-i", "GRÜßE"}, "CUAOSticker (1, 2, 30, 40) strText: [Grüße]"},
        MatchCase{"Cp1252HasNoFullFolding", "1252", Note("Grüße"), {"-i", "GRÜSSE"}, ""},
        MatchCase{"LineBreakIsASpace",
                  "1252",
                  Note("Hello  \r\n World"),
                  {"--ignore-line-breaks", "Hello World"},
                  "CUAOSticker (1, 2, 30, 40) strText: [Hello  \\n World]"},
        MatchCase{"LineBreakMissesWithoutTheOption", "1252", Note("Hello\r\nWorld"), {"Hello World"}, ""},
        MatchCase{"ContextIsCutToItsCharacters",
                  "65001",
                  Note("abcdéfghij"),
                  {"--context", "3", "fg"},
                  "CUAOSticker (1, 2, 30, 40) strText: ...cdé[fg]hij"},
        MatchCase{"TextStampOnlyWithAllFields",
                  "1252",
                  Json{{"class", "CUAOTextStamp"}, {"strRawText", "Approved %d"}},
                  {"Approved"},
                  ""},
        MatchCase{"TextStampWithAllFields",
                  "1252",
                  Json{{"class", "CUAOTextStamp"}, {"strRawText", "Approved %d"}},
                  {"--all-fields", "Approved"},
                  "CUAOTextStamp (1, 2, 30, 40) strRawText: [Approved] %d"},
        MatchCase{"BitmapStampName",
                  "1252",
                  Json{{"class", "CUAOBmpStamp"}, {"strName", "signature"}},
                  {"--all-fields", "sign"},
                  "CUAOBmpStamp (1, 2, 30, 40) strName: [sign]ature"}),
    [](const auto& info) { return std::string(info.param.name); });

// A subdirectory that cannot be listed is named, the walk goes on with the others, and the
// exit status tells of the failure at the end.
TEST_F(RirFind, AnUnreadableSubdirectoryIsNamedAndSkipped) {
  std::filesystem::create_directories(dir.Path() / "docs/locked");
  WriteFile(dir / "docs/locked/e.rir", FileWith({"N:hello there"}));
  for (const char* open : {".", "docs", "docs/sub"}) ::chmod((dir.Path() / open).c_str(), 0755);
  ::chmod(dir.Path().c_str(), 0755);
  ::chmod((dir.Path() / "docs/locked").c_str(), 0);
  RunResult r = RunUnprivileged({"find", "-i", "hello", "docs"}, dir.Path(), 0);
  ::chmod((dir.Path() / "docs/locked").c_str(), 0755);
  if (r.exitCode == kCannotReachBinary) GTEST_SKIP() << "the unprivileged user cannot reach the rir binary";
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out,
            "docs/a.rir: [1] CUAOSticker (0, 0, 0, 0) strText: [Hello] World\n"
            "docs/sub/b.dat: [1] CUAOText (0, 0, 0, 0) strText: say [hello]\n"
            "docs/sub/b.dat: [2] CUAOSticker (0, 0, 0, 0) strText: [HELLO] again\n");
  EXPECT_EQ(r.err, "rir: docs/locked: cannot list the directory: Permission denied\n");
}

// A file that memory cannot hold is named with what went wrong, and the others are still
// searched. The file is sparse: 900 MB that take no room on the disk, beyond rir's address space.
TEST_F(RirFind, AFileMemoryCannotHoldIsNamedAndTheOthersAreSearched) {
  if (kShadowMemory) GTEST_SKIP() << "sanitizer shadow memory does not fit an address space limit";
  WriteFile(dir / "docs/sub/huge.rir", FileWith({"N:hello from afar"}));
  std::filesystem::resize_file(dir.Path() / "docs/sub/huge.rir", 900u << 20);
  RunResult r = RunRirWithin(256, {"find", "-i", "hello", dir / "docs"}, dir / "out.txt");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(ReadText(dir / "out.txt"),
            (dir / "docs/a.rir: [1] CUAOSticker (0, 0, 0, 0) strText: [Hello] World\n") +
                (dir / "docs/sub/b.dat: [1] CUAOText (0, 0, 0, 0) strText: say [hello]\n") +
                (dir / "docs/sub/b.dat: [2] CUAOSticker (0, 0, 0, 0) strText: [HELLO] again\n"));
  EXPECT_EQ(r.err, "rir: " + (dir / "docs/sub/huge.rir") + ": out of memory while searching it\n");
}

// Where no thread can be started the search runs on the one it has.
TEST_F(RirFind, WithoutThreadsTheSearchRunsOnItsOwn) {
  ::chmod(dir.Path().c_str(), 0755);
  for (const char* open : {"docs", "docs/sub"}) ::chmod((dir.Path() / open).c_str(), 0755);
  RunResult r = RunUnprivileged({"find", "-i", "-j", "8", "hello", "docs"}, dir.Path(), 1);
  if (r.exitCode == kCannotReachBinary) GTEST_SKIP() << "the unprivileged user cannot reach the rir binary";
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "docs/a.rir: [1] CUAOSticker (0, 0, 0, 0) strText: [Hello] World\n"
            "docs/sub/b.dat: [1] CUAOText (0, 0, 0, 0) strText: say [hello]\n"
            "docs/sub/b.dat: [2] CUAOSticker (0, 0, 0, 0) strText: [HELLO] again\n");
}

}  // namespace
}  // namespace uao::rir::testing
