// Where a page's annotation file lies: beside the page image, named after it.
#pragma once

#include <cstddef>
#include <string>

namespace uao {

/// The annotation file of page `pageNumber` (1 first) of the page image at `pagePath`: the
/// page's path without its extension, then ".rir" for page 1 and ".p<n>.rir" for page n, so
/// that scan.tif has scan.rir, scan.p2.rir, ...
std::string SidecarPath(const std::string& pagePath, size_t pageNumber);

}  // namespace uao
