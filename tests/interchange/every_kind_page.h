// A page with an annotation of every kind on it, each at its own place, for the interchange
// tests.
#pragma once

#include <memory>
#include <vector>

#include "annotations/base.h"
#include "page/page_image.h"

namespace uao::interchange::testing {

inline constexpr int kPageWidth = 600;
inline constexpr int kPageHeight = 450;
inline constexpr int kPageDpi = 150;

// White, 24 bits, at kPageDpi.
PageImage WhitePage();

// Head (newest) first: mark, highlight, bookmark, sticky note, free text, three lines (one
// arrow style each), stroke, text stamp, bitmap stamp, masked stamp, from the tail.
std::vector<std::unique_ptr<CUAO>> EveryKind();

std::vector<CUAO*> Pointers(const std::vector<std::unique_ptr<CUAO>>& annotations);

}  // namespace uao::interchange::testing
