// Exact comparison of a surface with a committed PNG under tests/data/golden/gdi (or the
// folder a test program names in UAO_GOLDEN_SET).
//
// With UAO_UPDATE_GOLDEN=1 in the environment the PNG is written instead. On a mismatch the
// actual picture, the expected one and a difference map (red where they differ) are written
// to the test's output folder and named in the failure.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/surface.h"

namespace uao::gdi::test {

testing::AssertionResult MatchesGolden(const Surface& surface, const std::string& name);

}  // namespace uao::gdi::test
