#include "tools/rir/file_io.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string_view>

#include "tools/rir/error.h"

namespace uao::rir {
namespace {

std::string Reason(int error) { return std::strerror(error); }

std::atomic<uint64_t> g_maxInputSize{kDefaultMaxInputSize};

// The one temporary file being written, removed by the handler of a terminating signal.
char g_temporary[PATH_MAX + 1];
volatile sig_atomic_t g_temporaryLive = 0;

extern "C" void RemoveTemporaryAndDie(int signal) {
  if (g_temporaryLive != 0) ::unlink(g_temporary);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// While a temporary file exists, an interrupt, termination or hang-up removes it before the
// process ends. The three signals are held back from before the temporary is made until it is
// recorded, so that none ends the process in between.
class TemporaryGuard {
 public:
  TemporaryGuard() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : kSignals) sigaddset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &previousMask_);
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndDie;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &previous_[i]);
  }
  ~TemporaryGuard() {
    g_temporaryLive = 0;
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
    LetSignalsIn();
  }
  TemporaryGuard(const TemporaryGuard&) = delete;
  TemporaryGuard& operator=(const TemporaryGuard&) = delete;

  // Records the temporary just made; a signal held back meanwhile arrives now and removes it.
  void Track(const std::string& path) {
    if (path.size() <= PATH_MAX) {
      std::memcpy(g_temporary, path.c_str(), path.size() + 1);
      g_temporaryLive = 1;
    }
    LetSignalsIn();
  }

 private:
  void LetSignalsIn() {
    if (held_) ::pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    held_ = false;
  }

  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction previous_[std::size(kSignals)]{};
  sigset_t previousMask_{};
  bool held_ = true;
};

[[noreturn]] void FailTooLarge(const std::string& path) {
  Fail(path,
       "is larger than the input limit of " + std::to_string(g_maxInputSize.load()) + " bytes (rir --max-input-size)");
}

// Where a write to `path` lands: through symbolic links to the file they name (which may not
// exist yet), so that the link stays and its target is replaced.
std::filesystem::path FinalTarget(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error))) return at;
    const std::filesystem::path link = std::filesystem::read_symlink(at, error);
    if (error) return at;
    at = link.is_absolute() ? link : at.parent_path() / link;
  }
  Fail(path.string(), "has too many levels of symbolic links");
}

void WriteAll(int fd, std::span<const BYTE> bytes, const std::function<void(const std::string&)>& fail) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      fail("cannot write");
    }
    done += static_cast<size_t>(wrote);
  }
}

// The descriptor of this process that /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N
// names, when it is open.
std::optional<int> DescriptorNamed(const std::string& path) {
  std::string_view number;
  if (path == "/dev/stdout") number = "1";
  if (path == "/dev/stderr") number = "2";
  for (std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.starts_with(prefix)) number = std::string_view(path).substr(prefix.size());
  }
  int fd = -1;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), fd);
  if (number.empty() || error != std::errc() || end != number.data() + number.size() || fd < 0) return std::nullopt;
  if (::fcntl(fd, F_GETFD) == -1) return std::nullopt;
  return fd;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now so that a failure of the close itself can be reported.
  int Close() {
    int result = ::close(fd_);
    // Cleared even when the close failed, so that the destructor does not close the same number
    // again.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// The umask can only be read by setting it, so it is set to 0 and then put back. With a umask of
// 022 the result is 0666 & ~022 = 0644.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Appends up to `limit` more bytes of the file (all of it when limit is 0), reading straight
// into the vector's spare room.
void ReadInto(int fd, const std::string& path, std::vector<BYTE>& bytes, size_t limit) {
  size_t wanted = limit;
  while (limit == 0 || wanted > 0) {
    if (bytes.size() == bytes.capacity()) bytes.reserve(std::max<size_t>(bytes.capacity() * 2, 65536));
    size_t room = bytes.capacity() - bytes.size();
    size_t ask = limit == 0 ? room : std::min(wanted, room);
    size_t at = bytes.size();
    bytes.resize(at + ask);
    ssize_t got = ::read(fd, bytes.data() + at, ask);
    // Cuts the vector back to what arrived; on an error or at the end of the file that is its old
    // size.
    bytes.resize(at + static_cast<size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(path, "cannot read: " + Reason(errno));
    }
    if (got == 0) break;
    if (limit != 0) wanted -= static_cast<size_t>(got);
  }
}

}  // namespace

std::optional<std::vector<BYTE>> ReadFileIf(const std::string& path, size_t prefixBytes,
                                            const std::function<bool(std::span<const BYTE>)>& accept) {
  // Opening a pipe without a writer would wait for one; a regular file ignores the flag.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) Fail(path, "cannot open: " + Reason(errno));
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) Fail(path, "cannot read: " + Reason(errno));
  if (S_ISDIR(info.st_mode)) Fail(path, "is a directory");
  // A device or a pipe named as a file may never end or never answer; standard input is the
  // way to give a stream ("-").
  if (!S_ISREG(info.st_mode)) Fail(path, "is not a regular file (give a stream as - on standard input)");
  if (static_cast<uint64_t>(info.st_size) > g_maxInputSize) FailTooLarge(path);
  std::vector<BYTE> bytes;
  // A small file is read at once and then judged; of a large one only the first bytes are read
  // before it is judged.
  constexpr off_t kSmallFile = 1 << 20;
  bool small = S_ISREG(info.st_mode) && info.st_size <= kSmallFile;
  if (S_ISREG(info.st_mode)) bytes.reserve(static_cast<size_t>(info.st_size) + 1);
  if (accept && !small) {
    ReadInto(fd.Get(), path, bytes, prefixBytes);
    if (!accept(bytes)) return std::nullopt;
    if (bytes.size() < prefixBytes) return bytes;
  }
  ReadInto(fd.Get(), path, bytes, 0);
  if (accept && small && !accept(std::span<const BYTE>(bytes).first(std::min(bytes.size(), prefixBytes)))) {
    return std::nullopt;
  }
  return bytes;
}

std::vector<BYTE> ReadWholeFile(const std::string& path) { return *ReadFileIf(path, 0, nullptr); }

void SetMaxInputSize(uint64_t bytes) { g_maxInputSize = bytes; }

uint64_t MaxInputSize() { return g_maxInputSize; }

void FailIfTooLarge(const std::string& path, uint64_t size) {
  if (size > g_maxInputSize) FailTooLarge(path);
}

void WriteFileAtomically(const std::string& path, std::span<const BYTE> bytes) {
  if (path.empty()) throw Error("the output path is empty");
  // Reopening or replacing what such a name leads to would lose the stream's place and its
  // append mode (a file opened by >> would lose what it held), so the descriptor is written.
  if (const std::optional<int> open = DescriptorNamed(path)) {
    std::cout.flush();
    WriteAll(*open, bytes, [&](const std::string& problem) { Fail(path, problem + ": " + Reason(errno)); });
    return;
  }
  // A terminal, /dev/null or a pipe is written as it is: it cannot be replaced by a file. It is
  // looked up through the path as given, since /dev/stdout on a pipe leads to a link that names
  // no file.
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0 && (S_ISCHR(named.st_mode) || S_ISFIFO(named.st_mode))) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.Get() < 0) Fail(path, "cannot open: " + Reason(errno));
    WriteAll(fd.Get(), bytes, [&](const std::string& problem) { Fail(path, problem + ": " + Reason(errno)); });
    if (fd.Close() != 0) Fail(path, "cannot write: " + Reason(errno));
    return;
  }
  const std::filesystem::path target = FinalTarget(path);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  const bool replaced = exists && S_ISREG(existing.st_mode);
  if (exists && !replaced && !S_ISDIR(existing.st_mode)) Fail(path, "is not a regular file");
  std::filesystem::path directory = target.parent_path();
  if (directory.empty()) directory = ".";
  std::string temporary = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
  TemporaryGuard guard;
  Descriptor fd(::mkstemp(temporary.data()));
  if (fd.Get() < 0) Fail(path, "cannot create a temporary file in " + directory.string() + ": " + Reason(errno));
  guard.Track(temporary);
  auto fail = [&](const std::string& problem) {
    int error = errno;
    ::unlink(temporary.c_str());
    Fail(path, problem + ": " + Reason(error));
  };
  WriteAll(fd.Get(), bytes, fail);
  // A file that is replaced keeps its permissions and, where this user may give it, its group.
  if (::fchmod(fd.Get(), replaced ? (existing.st_mode & 07777) : NewFileMode()) != 0) fail("cannot set permissions");
  if (replaced && existing.st_gid != ::getegid()) {
    static_cast<void>(::fchown(fd.Get(), static_cast<uid_t>(-1), existing.st_gid));
  }
  if (::fsync(fd.Get()) != 0) fail("cannot write");
  if (fd.Close() != 0) fail("cannot write");
  if (::rename(temporary.c_str(), target.c_str()) != 0) fail("cannot replace");
}

}  // namespace uao::rir
