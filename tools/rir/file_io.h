// Whole-file input and all-or-nothing output.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace uao::rir {

// The bytes of the file; fails naming the file and the reason.
std::vector<BYTE> ReadWholeFile(const std::string& path);

// The bytes of the file when `accept` takes its first `prefixBytes` bytes (or all of a shorter
// file), else nothing; the rest of a file that is not taken is never read.
std::optional<std::vector<BYTE>> ReadFileIf(const std::string& path, size_t prefixBytes,
                                            const std::function<bool(std::span<const BYTE>)>& accept);

// Writes through a temporary file in the target's directory that is renamed over the target
// once it is complete and on disk, so that a failure at any point leaves no partial output
// (and an existing target untouched). The file gets the permissions a new file would get.
void WriteFileAtomically(const std::string& path, std::span<const BYTE> bytes);

}  // namespace uao::rir
