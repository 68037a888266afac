// The one place where the page API's errors are made.
#pragma once

#include <string>
#include <string_view>

#include "page/result.h"

namespace uao::page {

Error MakeError(ErrorCode code, std::string subject, std::string problem);

// A reason from the codecs, which name the file themselves, without that name: the Error names
// it once, as its subject. `fallback` when there is no reason.
std::string Unnamed(const std::string& name, const std::string& why, std::string_view fallback);

}  // namespace uao::page
