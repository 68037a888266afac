/*
 * Derives the annotation file's path from text alone, without looking at the disk.
 */
#include "page/sidecar.h"

#include <filesystem>

namespace uao {

std::string SidecarPath(const std::string& pagePath, size_t pageNumber) {
  std::filesystem::path path(pagePath);
  // Page number 0 is treated as page 1.
  path.replace_extension(pageNumber <= 1 ? ".rir" : ".p" + std::to_string(pageNumber) + ".rir");
  return path.string();
}

}  // namespace uao
