// "-" as a file name: standard input for an input file, standard output for -o.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace uao::rir {

inline bool IsStandardStream(const std::string& path) { return path == "-"; }

// The bytes of the file, or of all of standard input for "-" (which can be read only once).
std::vector<BYTE> ReadInput(const std::string& path);

// Fails before anything is read when more than one of the inputs is "-".
void ExpectOneStandardInput(std::span<const std::string> inputs);

// Writes the file all or nothing (WriteFileAtomically), or for "-" the bytes to standard
// output. `binary` output is refused on a terminal, where it would only garble the screen.
void WriteOutput(const std::string& path, std::span<const BYTE> bytes, bool binary);

}  // namespace uao::rir
