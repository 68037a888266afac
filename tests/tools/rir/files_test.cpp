// What rir reads as input files and how it replaces output files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/tools/rir/rir_runner.h"
#include "tests/tools/rir/sample_files.h"

namespace uao::rir::testing {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

size_t EntryCount(const fs::path& dir) { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }

// Devices and pipes named as annotation files are refused at once: /dev/zero would be read
// until memory ran out, a pipe without a writer would wait for ever. Standard input stays "-".
TEST(RirInputs, OnlyRegularFilesAreRead) {
  TempDir dir;
  const std::string fifo = dir / "pipe.rir";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {std::string("/dev/zero"), fifo}) {
    RunResult r = RunRir({"info", path});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "rir: " + path + ": is not a regular file (give a stream as - on standard input)\n");
  }
}

TEST(RirInputs, FilesBeyondTheSizeLimitAreRefused) {
  TempDir dir;
  const Sample sample = Version98Sample();
  WriteFile(dir / "in.rir", sample.bytes);
  const std::string size = std::to_string(sample.bytes.size());
  RunResult over = RunRir({"--max-input-size", std::to_string(sample.bytes.size() - 1), "info", dir / "in.rir"});
  EXPECT_EQ(over.exitCode, 2);
  EXPECT_EQ(over.err, "rir: " + (dir / "in.rir") + ": is larger than the input limit of " +
                          std::to_string(sample.bytes.size() - 1) + " bytes (rir --max-input-size)\n");
  RunResult piped = RunRir({"--max-input-size", "3", "info", "-"}, {}, {}, {}, dir / "in.rir");
  EXPECT_EQ(piped.exitCode, 2);
  EXPECT_EQ(piped.err, "rir: standard input: is larger than the input limit of 3 bytes (rir --max-input-size)\n");
  EXPECT_EQ(RunRir({"--max-input-size", size, "info", dir / "in.rir"}).exitCode, 0);
}

// An output named through a symbolic link replaces the link's target beside it and keeps the
// link; a replaced file keeps its permissions; a new file gets 0666 less the umask; a device
// is written, never replaced.
TEST(RirOutputs, LinksModesAndDevicesAreRespected) {
  TempDir dir;
  WriteFile(dir / "in.json", "{}");
  WriteFile(dir / "target.rir", "previous");
  ASSERT_EQ(::chmod((dir / "target.rir").c_str(), 0600), 0);
  fs::create_symlink("target.rir", dir / "link.rir");
  fs::create_symlink("missing.rir", dir / "dangling.rir");

  for (const char* out : {"link.rir", "dangling.rir"}) {
    RunResult r = RunRir({"build", dir / "in.json", "-o", dir / out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir / out)) << out;
  }
  const std::string built = ReadText(dir / "target.rir");
  EXPECT_NE(built, "previous");
  EXPECT_EQ(ReadText(dir / "missing.rir"), built);
  EXPECT_EQ(ModeOf(dir / "target.rir"), 0600u);
  EXPECT_EQ(ModeOf(dir / "missing.rir"), NewFileMode());
  // Nothing else was left in the directory: in.json, the two links and their two targets.
  EXPECT_EQ(EntryCount(dir.Path()), 5u);

  RunResult null = RunRir({"build", dir / "in.json", "-o", "/dev/null"});
  EXPECT_EQ(null.exitCode, 0) << null.err;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // Standard output on a pipe, named as /dev/stdout.
  const std::string command = std::string(RIR_BINARY) + " build '" + (dir / "in.json") + "' -o /dev/stdout";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string piped;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) piped.append(buffer, got);
  const int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  EXPECT_EQ(piped, built);

  // Standard output appending to a file: the file keeps what it held, as with any program
  // writing there.
  WriteFile(dir / "log", "kept\n");
  const std::string appending =
      std::string(RIR_BINARY) + " build '" + (dir / "in.json") + "' -o /dev/stdout >> '" + (dir / "log") + "'";
  EXPECT_EQ(std::system(appending.c_str()), 0);
  EXPECT_EQ(ReadText(dir / "log"), "kept\n" + built);
  EXPECT_EQ(EntryCount(dir.Path()), 6u);

  RunResult empty = RunRir({"build", dir / "in.json", "-o", ""});
  EXPECT_EQ(empty.exitCode, 2);
  EXPECT_EQ(empty.err, "rir: the output path is empty\n");
}

// Beyond the file size limit a write fails with a message and leaves no temporary file, where
// the limit's signal would end rir at once: to a file it replaces and to standard output.
TEST(RirOutputs, TheFileSizeLimitIsAnError) {
  struct Case {
    const char* output;
    const char* subject;
  };
  for (const Case& c : {Case{"out.rir", "out.rir"}, Case{"-", "standard output"}}) {
    TempDir dir;
    WriteFile(dir / "in.json", "{}");
    const std::string out = c.output == std::string("-") ? "-" : dir / c.output, in = dir / "in.json";
    const RunResult r = RunRirLimited(RLIMIT_FSIZE, 16, {"build", in, "-o", out}, dir / "stdout");
    ASSERT_LT(r.exitCode, 128) << c.output << ": ended by signal " << r.exitCode - 128;
    EXPECT_EQ(r.exitCode, 2) << c.output;
    const std::string subject = out == "-" ? c.subject : dir / c.subject;
    EXPECT_EQ(r.err, "rir: " + subject + ": cannot write: File too large\n");
    EXPECT_EQ(EntryCount(dir.Path()), 2u) << c.output << ": only in.json and the redirected output are left";
  }
}

// Where rir, writing out.rir, is stopped to be signalled: at the first system call after its
// temporary appears (before rir can have recorded it), or as it flushes the temporary.
enum class StopAt { kJustMade, kFlushing };

bool HasTemporary(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with(".out.rir.")) return true;
  }
  return false;
}

// Runs `rir build in.json -o out.rir` in dir under ptrace, stepping from system call to system
// call, sends `signal` at `at` and lets rir go on untraced. The wait status of rir's end, or
// nothing when tracing is not permitted here.
std::optional<int> InterruptWriting(const TempDir& dir, StopAt at, int signal) {
  const std::string in = dir / "in.json", out = dir / "out.rir";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(126);
    ExecRir({"build", in, "-o", out});
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return status;
  if (!WIFSTOPPED(status))
    return WIFEXITED(status) && WEXITSTATUS(status) == 126 ? std::nullopt : std::optional(status);
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  long forward = 0;
  for (;;) {
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, forward);
    forward = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return status;
    // Signals rir receives go on to it; the trap after exec does not.
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      forward = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
      continue;
    }
    if (!HasTemporary(dir.Path())) continue;
    if (at == StopAt::kFlushing) {
      __ptrace_syscall_info info{};
      ::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info);
      if (info.op != PTRACE_SYSCALL_INFO_ENTRY || info.entry.nr != SYS_fsync) continue;
    }
    ::kill(pid, signal);
    ::ptrace(PTRACE_DETACH, pid, nullptr, 0);
    ::waitpid(pid, &status, 0);
    return status;
  }
}

// An interrupt, termination or hang-up while the output is written ends rir by that signal
// and leaves neither the output nor the temporary, however soon after its creation it comes.
TEST(RirOutputs, ATerminatingSignalRemovesTheTemporaryFile) {
  for (StopAt at : {StopAt::kJustMade, StopAt::kFlushing}) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
      const std::string what =
          std::string(at == StopAt::kJustMade ? "just made" : "flushing") + ", signal " + std::to_string(signal);
      TempDir dir;
      WriteFile(dir / "in.json", "{}");
      const std::optional<int> status = InterruptWriting(dir, at, signal);
      if (!status) GTEST_SKIP() << "processes cannot be traced here";
      ASSERT_TRUE(WIFSIGNALED(*status)) << what << ": wait status " << *status;
      EXPECT_EQ(WTERMSIG(*status), signal) << what;
      EXPECT_EQ(EntryCount(dir.Path()), 1u) << what << ": only in.json is left";
    }
  }
}

}  // namespace
}  // namespace uao::rir::testing
