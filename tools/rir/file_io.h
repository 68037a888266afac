// Whole-file input and all-or-nothing output.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace uao::rir {

// Inputs larger than this are refused, so that a mistaken file cannot take all memory.
inline constexpr uint64_t kDefaultMaxInputSize = uint64_t{1} << 30;
void SetMaxInputSize(uint64_t bytes);
uint64_t MaxInputSize();
// Fails naming the input when `size` bytes are more than the limit.
void FailIfTooLarge(const std::string& path, uint64_t size);

// The bytes of the file; fails naming the file and the reason. Only regular files are read,
// up to the input size limit.
std::vector<BYTE> ReadWholeFile(const std::string& path);

// The bytes of the file when `accept` takes its first `prefixBytes` bytes (or all of a shorter
// file), else nothing; the rest of a file that is not taken is never read.
std::optional<std::vector<BYTE>> ReadFileIf(const std::string& path, size_t prefixBytes,
                                            const std::function<bool(std::span<const BYTE>)>& accept);

// Writes through a temporary file in the target's directory that is renamed over the target
// once it is complete and on disk, so that a failure at any point leaves no partial output
// (and an existing target untouched). A symbolic link is written through: its target is
// replaced beside it. A character device or a pipe (/dev/null, /dev/stdout) is written
// directly. A file replaced keeps its permissions and group; a new one gets 0666 less the
// umask. A terminating signal during the write removes the temporary file.
void WriteFileAtomically(const std::string& path, std::span<const BYTE> bytes);

}  // namespace uao::rir
