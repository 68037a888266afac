// Running the real rir binary from tests, and writing annotation files byte by byte.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/bytes.h"

namespace uao::rir::testing {

struct RunResult {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs rir with the arguments, in `directory` (the current one when empty), with the
// environment of the test plus `environment` ("NAME=value"). Its standard output goes to
// `stdoutPath` when one is given (RunResult::out is then empty); its standard input comes from
// `stdinPath`, else from /dev/null.
RunResult RunRir(const std::vector<std::string>& args, const std::filesystem::path& directory = {},
                 const std::vector<std::string>& environment = {}, const std::string& stdoutPath = {},
                 const std::string& stdinPath = {});

// In a child made by fork: becomes rir with the arguments, or ends the child with 127.
[[noreturn]] void ExecRir(const std::vector<std::string>& args);
// What is left to read from a pipe's end, which is then closed.
std::string ReadToEnd(int fd);
// A shell's exit code for a wait status: 128 and the signal where a signal ended the process.
int ExitCodeOf(int status);

// Runs rir with the resource limit `resource` (RLIMIT_AS, RLIMIT_FSIZE, ...) set to `limit`, its
// output to `stdoutPath` (RunResult::out is empty).
RunResult RunRirLimited(decltype(RLIMIT_AS) resource, uint64_t limit, const std::vector<std::string>& args,
                        const std::string& stdoutPath);

// Runs rir with at most `megabytes` MiB of address space.
inline RunResult RunRirWithin(size_t megabytes, const std::vector<std::string>& args, const std::string& stdoutPath) {
  return RunRirLimited(RLIMIT_AS, uint64_t{megabytes} << 20, args, stdoutPath);
}

// Sanitizers reserve shadow memory far beyond any address space limit a test would set.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kShadowMemory = true;
#elif defined(__has_feature)
inline constexpr bool kShadowMemory = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
inline constexpr bool kShadowMemory = false;
#endif

// A fresh directory for one test, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

using uao::testing::ArString;
using uao::testing::Bytes;
using uao::testing::Cat;
using uao::testing::NewClassTag;
using uao::testing::U16;
using uao::testing::U32;

void WriteFile(const std::string& path, const Bytes& bytes);
void WriteFile(const std::string& path, std::string_view text);
Bytes ReadFile(const std::string& path);
std::string ReadText(const std::string& path);

// Pieces of annotation files beside the shared ones, little-endian as the archive writes them.
// A later object of the class read with archive index `index`: 0x8000 | index.
Bytes ClassRef(uint16_t index);
// The 28-byte base record.
Bytes BaseRecord(uint32_t crColor, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t iPenWidth,
                 uint32_t crTextColor);
// A 60-byte LOGFONTA with the given height, weight and face name and every other member 0.
Bytes Font(int32_t lfHeight, int32_t lfWeight, std::string_view face);

}  // namespace uao::rir::testing
