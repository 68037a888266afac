// "Did you mean" for mistyped command and option names.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace uao::rir {

// The name nearest to `given` by edit distance when it is at most `maxDistance` edits away,
// else empty; the first of equally near names wins.
std::string_view ClosestName(std::string_view given, std::span<const std::string> names, size_t maxDistance);

}  // namespace uao::rir
