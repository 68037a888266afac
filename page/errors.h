// The one place where the page API's errors are made.
#pragma once

#include <string>

#include "page/result.h"

namespace uao::page {

Error MakeError(ErrorCode code, std::string subject, std::string problem);

}  // namespace uao::page
