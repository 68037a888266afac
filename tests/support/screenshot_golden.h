// Screenshots compared with committed lossless PNGs: UAO_UPDATE_GOLDEN=1 writes the PNG
// instead, and a mismatch writes NAME.actual.png into the working directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/gdi/surface.h"

namespace uao::testing {

// The pixels as RGB bytes, rows from the top.
std::vector<uint8_t> Rgb(const gdi::Surface& s);

::testing::AssertionResult MatchesScreenshot(const gdi::Surface& shot, const std::filesystem::path& golden);

}  // namespace uao::testing
