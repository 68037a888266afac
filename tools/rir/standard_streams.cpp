/*
 * Reads an input and writes an output, with "-" standing for the process's own streams. Ordinary
 * paths go straight to ReadWholeFile and WriteFileAtomically; the streams are handled here with
 * plain read and write loops. A process-wide flag makes a second read of standard input fail
 * instead of yielding an empty input.
 */
#include "tools/rir/standard_streams.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "tools/rir/error.h"
#include "tools/rir/file_io.h"

namespace uao::rir {
namespace {

std::atomic<bool> stdinTaken{false};

[[noreturn]] void FailSecondStandardInput() {
  Fail("-", "standard input is read for another input already; name a file instead");
}

}  // namespace

void ExpectOneStandardInput(std::span<const std::string> inputs) {
  if (std::count_if(inputs.begin(), inputs.end(), IsStandardStream) > 1) FailSecondStandardInput();
}

std::vector<BYTE> ReadInput(const std::string& path) {
  if (!IsStandardStream(path)) return ReadWholeFile(path);
  // exchange tests and sets in one step, so of two threads only one can get past it.
  if (stdinTaken.exchange(true)) FailSecondStandardInput();
  std::vector<BYTE> bytes;
  BYTE buffer[65536];
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // A signal interrupted the call before any data came; the read is simply repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("standard input", std::string("cannot read: ") + std::strerror(errno));
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
    // Checked after each chunk, so an oversized stream is refused before all of it is held in
    // memory.
    FailIfTooLarge("standard input", bytes.size());
  }
  return bytes;
}

void WriteOutput(const std::string& path, std::span<const BYTE> bytes, bool binary) {
  if (!IsStandardStream(path)) {
    WriteFileAtomically(path, bytes);
    return;
  }
  if (binary && ::isatty(STDOUT_FILENO) == 1) {
    Fail("standard output", "is a terminal; redirect it to a file or a pipe for binary output");
  }
  // What a command printed before goes out first.
  std::cout.flush();
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than offered, as on a pipe, so the loop goes on from where it
    // stopped.
    const ssize_t wrote = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) Fail("standard output", std::string("cannot write: ") + std::strerror(errno));
    done += static_cast<size_t>(wrote);
  }
}

}  // namespace uao::rir
