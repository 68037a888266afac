// Reading JSON text for rir build: a document with the file and the place in every error.
#pragma once

#include <span>
#include <string>

#include "platform/win/types.h"
#include "tools/rir/json_fields.h"

namespace uao::rir {

// The JSON document in `text`, read from the file `name`. Fails naming the file: where the
// text is not JSON, where a number does not fit a double, and at a key an object repeats.
Json ParseJsonText(std::span<const BYTE> text, const std::string& name);

}  // namespace uao::rir
