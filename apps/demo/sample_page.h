// The demo's page: an A4 report at 300 dpi with a heading, paragraphs, a table and a chart,
// drawn by code so the demo needs no downloaded file.
#pragma once

#include <memory>

#include "host_bindings/image.h"

namespace uao::demo {

inline constexpr int kPageWidth = 2480;
inline constexpr int kPageHeight = 3508;
inline constexpr int kPageDpi = 300;

// The page in true colour.
std::unique_ptr<Vemo> DrawSamplePage();

// The page in two levels, as a scanner makes a text page.
std::unique_ptr<Vemo> TwoLevelCopy(Vemo& page);

}  // namespace uao::demo
