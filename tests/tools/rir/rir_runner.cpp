/*
 * Starts rir as a child process and returns its exit code and what it printed, and makes the
 * directories, files and byte records that tests feed to it. An ordinary run is spawned with files
 * as its standard streams, which are read back once it has ended. A limited run forks instead, so
 * that the limit can be set in the child before it turns into rir, and its errors come back
 * through a pipe. Both translate the wait status with the same helper.
 */
#include "tests/tools/rir/rir_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace uao::rir::testing {

RunResult RunRir(const std::vector<std::string>& args, const std::filesystem::path& directory,
                 const std::vector<std::string>& environment, const std::string& stdoutPath,
                 const std::string& stdinPath) {
  // Lives until the function returns, so the captured files are still there when the result is
  // built from them, and are removed afterwards.
  TempDir capture;
  std::string outPath = stdoutPath.empty() ? capture / "stdout" : stdoutPath;
  std::string errPath = capture / "stderr";
  std::vector<std::string> command = {RIR_BINARY};
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  // The pointers lead into the strings of command, which must not be changed or resized until the
  // child has started; the same holds for env and envp.
  for (std::string& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string inPath = stdinPath.empty() ? "/dev/null" : stdinPath;
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The change of directory happens in the child before the binary is executed, so a relative path
  // would be looked up in the new directory. It is resolved here against the test's own.
  std::string absoluteBinary = std::filesystem::absolute(RIR_BINARY).string();
  argv[0] = absoluteBinary.data();
  // File actions run in the order they were added. The streams are opened before this one, so
  // relative stdinPath and stdoutPath refer to the test's directory and not to `directory`.
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, absoluteBinary.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number instead of setting errno.
  if (spawned != 0) throw std::runtime_error(std::string("cannot run rir: ") + std::strerror(spawned));
  int status = 0;
  // The capture files are complete only when the child has ended, so the wait comes before reading
  // them.
  waitpid(pid, &status, 0);
  const int code = ExitCodeOf(status);
  return {code, stdoutPath.empty() ? ReadText(outPath) : std::string(), ReadText(errPath)};
}

// execv returns only when it fails. The child then leaves by _exit, which skips the exit handlers
// and stdio buffers copied from the test process; exit could print buffered test output a second
// time.
void ExecRir(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {RIR_BINARY};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  ::execv(RIR_BINARY, const_cast<char* const*>(argv.data()));
  ::_exit(127);
}

std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[4096];
  // On a pipe, read returns 0 only when every write end is closed, so a caller that holds one must
  // close it first.
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  ::close(fd);
  return text;
}

// An exit with 3 gives 3; a process killed by signal 9 gives 128 + 9 = 137.
int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

RunResult RunRirLimited(decltype(RLIMIT_AS) resource, uint64_t limit, const std::vector<std::string>& args,
                        const std::string& stdoutPath) {
  int err[2];
  if (::pipe(err) != 0) return {-1, "", "pipe failed"};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // 126 tells an output that cannot be opened from the 127 of a failed exec.
    if (out < 0) ::_exit(126);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    // Soft and hard limit are the same, so rir cannot raise it again. It is set in the child,
    // where it survives exec and leaves the test process unlimited.
    const rlimit bound{limit, limit};
    ::setrlimit(resource, &bound);
    ExecRir(args);
  }
  ::close(err[1]);
  // Read before waiting: a child that fills the pipe blocks until someone reads, and waiting first
  // would then hang both. The parent's write end is closed above, or the end would not be seen.
  const std::string message = ReadToEnd(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {ExitCodeOf(status), "", message};
}

TempDir::TempDir() {
  std::random_device random;
  // The random number and the process id together keep tests that run in parallel out of each
  // other's directories.
  path_ = std::filesystem::temp_directory_path() / ("rir_test_" + std::to_string(random()) + std::to_string(getpid()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The overload with an error code reports failure without throwing; an exception leaving a
  // destructor would end the test program.
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state, so this one check covers both opening and
  // writing.
  if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteFile(const std::string& path, std::string_view text) { WriteFile(path, Bytes(text.begin(), text.end())); }

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string ReadText(const std::string& path) {
  Bytes bytes = ReadFile(path);
  return {bytes.begin(), bytes.end()};
}

Bytes ClassRef(uint16_t index) { return U16(static_cast<uint16_t>(0x8000 | index)); }

Bytes BaseRecord(uint32_t crColor, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t iPenWidth,
                 uint32_t crTextColor) {
  // Seven values of four bytes make the 28. The casts keep the bits of negative numbers: -1 is
  // written as FF FF FF FF.
  return Cat({U32(crColor), U32(static_cast<uint32_t>(left)), U32(static_cast<uint32_t>(top)),
              U32(static_cast<uint32_t>(right)), U32(static_cast<uint32_t>(bottom)),
              U32(static_cast<uint32_t>(iPenWidth)), U32(crTextColor)});
}

Bytes Font(int32_t lfHeight, int32_t lfWeight, std::string_view face) {
  // Five 4-byte members, eight single bytes and 32 bytes of name make 60. The face must fit in
  // those 32, and at most 31 leave it a closing zero.
  Bytes bytes = Cat({U32(static_cast<uint32_t>(lfHeight)), U32(0), U32(0), U32(0), U32(static_cast<uint32_t>(lfWeight)),
                     Bytes(8, 0)});
  Bytes name(32, 0);
  std::memcpy(name.data(), face.data(), face.size());
  return Cat({bytes, name});
}

}  // namespace uao::rir::testing
