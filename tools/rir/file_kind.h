// What a file given as an annotation file looks like when it is not one, so that the error
// says that first ("not an annotation file (it looks like a PNG picture)") and the byte
// offset of the reader's complaint after it.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/win/types.h"

namespace uao::rir {

// What the file looks like when it is plainly something else: "it looks like a PNG picture",
// "it looks like JSON", "it looks like text", ...; nothing when its first bytes are those of an
// annotation file, or any other bytes (an annotation file cut short, whose reader says where).
std::optional<std::string> ForeignFileKind(std::span<const BYTE> bytes);

// The reader's message for the file put after what the file looks like, when it does not
// look like an annotation file: "<file>: not an annotation file (<kind>): <detail>".
std::string ExplainedReadError(std::span<const BYTE> bytes, const std::string& path, const std::string& message);

}  // namespace uao::rir
