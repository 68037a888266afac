// The scene of the golden pictures: every kind that draws without text on a 200 x 150 page
// with lines of "text" and a block, each kind at its own place.
#pragma once

#include <string>

#include "tests/tools/rir/picture_files.h"

namespace uao::rir::testing {

inline constexpr int kSceneWidth = 200;
inline constexpr int kSceneHeight = 150;

// The page as 1-bit, 8-bit grey or 24-bit picture.
Picture MakeScenePage(int bitCount);

// Writes the scene's annotation file: marks, lines with each arrow style at several widths
// and angles, a stroke with a point outside its rectangle, a bitmap stamp and a masked stamp
// stretched, and a sticky note without text.
void WriteSceneFile(const std::string& path);

}  // namespace uao::rir::testing
