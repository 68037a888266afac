/*
 * Reads whole files into memory and replaces files in one step. Reading opens the path, refuses a
 * directory and can let a callback judge the first bytes before the contents are handed back.
 * Writing fills a temporary file beside the target and renames it over the target as the last
 * step. An owning class closes the descriptor on each way out, and failures are raised with the
 * path and the system's reason.
 */
#include "tools/rir/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tools/rir/error.h"

namespace uao::rir {
namespace {

std::string Reason(int error) { return std::strerror(error); }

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
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) Fail(path, "cannot open: " + Reason(errno));
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) Fail(path, "cannot read: " + Reason(errno));
  if (S_ISDIR(info.st_mode)) Fail(path, "is a directory");
  std::vector<BYTE> bytes;
  // A small file is read at once and then judged; of a large one only the first bytes are read
  // before it is judged.
  constexpr off_t kSmallFile = 1 << 20;
  bool small = S_ISREG(info.st_mode) && info.st_size <= kSmallFile;
  // The spare byte leaves room for the last read, the one that returns 0, without growing the
  // vector.
  if (S_ISREG(info.st_mode)) bytes.reserve(static_cast<size_t>(info.st_size) + 1);
  if (accept && !small) {
    ReadInto(fd.Get(), path, bytes, prefixBytes);
    if (!accept(bytes)) return std::nullopt;
    // Fewer bytes than asked for means the end was reached, so this is already the whole file.
    if (bytes.size() < prefixBytes) return bytes;
  }
  ReadInto(fd.Get(), path, bytes, 0);
  if (accept && small && !accept(std::span<const BYTE>(bytes).first(std::min(bytes.size(), prefixBytes)))) {
    return std::nullopt;
  }
  return bytes;
}

std::vector<BYTE> ReadWholeFile(const std::string& path) { return *ReadFileIf(path, 0, nullptr); }

void WriteFileAtomically(const std::string& path, std::span<const BYTE> bytes) {
  std::filesystem::path target(path);
  std::filesystem::path directory = target.parent_path();
  if (directory.empty()) directory = ".";
  // In the target's own directory, so that the rename stays within one file system.
  std::string temporary = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
  Descriptor fd(::mkstemp(temporary.data()));
  if (fd.Get() < 0) Fail(path, "cannot create a temporary file in " + directory.string() + ": " + Reason(errno));
  auto fail = [&](const std::string& problem) {
    // Saved first, because unlink may overwrite errno.
    int error = errno;
    ::unlink(temporary.c_str());
    Fail(path, problem + ": " + Reason(error));
  };
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      fail("cannot write");
    }
    done += static_cast<size_t>(wrote);
  }
  // mkstemp creates the file readable and writable by its owner only.
  if (::fchmod(fd.Get(), NewFileMode()) != 0) fail("cannot set permissions");
  if (::fsync(fd.Get()) != 0) fail("cannot write");
  if (fd.Close() != 0) fail("cannot write");
  if (::rename(temporary.c_str(), path.c_str()) != 0) fail("cannot replace");
}

}  // namespace uao::rir
