// Exact comparison of a picture file rir wrote with a committed PNG under
// tests/data/golden/rir, colour by colour.
//
// With UAO_UPDATE_GOLDEN=1 in the environment the file becomes the golden picture instead. On a
// mismatch the actual picture and a difference map (red where they differ) are written to the
// test's output folder and named in the failure.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace uao::rir::testing {

::testing::AssertionResult MatchesGoldenPicture(const std::string& file, const std::string& name);

}  // namespace uao::rir::testing
