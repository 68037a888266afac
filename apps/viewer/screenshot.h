// Pictures of windows written as PNG files.
#pragma once

#include <string>

#include "platform/gdi/surface.h"

namespace uao::viewer {

// Writes a 32-bit surface as a PNG file, whole or not at all; std::runtime_error naming the
// file when it cannot.
void WritePng(const gdi::Surface& surface, const std::string& path);

}  // namespace uao::viewer
