/*
 * Keeps a short most-recent-first list of paths in a text file. RememberFile reads the list
 * through RecentFiles, moves the page to the front and replaces the file; both get its place from
 * ListPath and do nothing when that is empty.
 */
#include "apps/viewer/recent_files.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace uao::viewer {
namespace {

namespace fs = std::filesystem;

// Environment values that are not absolute paths are ignored; an empty result means there is
// nowhere to keep the list.
fs::path ListPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return fs::path(config) / "uao-viewer" / "recent";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return {};
  return fs::path(home) / ".config" / "uao-viewer" / "recent";
}

}  // namespace

std::vector<std::string> RecentFiles() {
  std::vector<std::string> files;
  const fs::path list = ListPath();
  if (list.empty()) return files;
  std::ifstream in(list);
  for (std::string line; files.size() < kRecentFiles && std::getline(in, line);) {
    if (!line.empty()) files.push_back(line);
  }
  return files;
}

void RememberFile(const std::string& path) {
  const fs::path list = ListPath();
  if (list.empty()) return;
  std::error_code ec;
  const std::string absolute = fs::absolute(path, ec).lexically_normal().string();
  if (ec) return;
  std::vector<std::string> files = RecentFiles();
  // Erasing first keeps a path from appearing twice: remembering C in A, B, C gives C, A, B.
  std::erase(files, absolute);
  files.insert(files.begin(), absolute);
  if (files.size() > kRecentFiles) files.resize(kRecentFiles);
  // The error is not tested here, since without the folder the stream below fails to open and the
  // function gives up there.
  fs::create_directories(list.parent_path(), ec);
  // Written beside the list and renamed over it, so a reader never sees half of it.
  const fs::path temp = list.string() + "." + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::trunc);
    for (const std::string& file : files) out << file << '\n';
    if (!out) {
      fs::remove(temp, ec);
      return;
    }
  }
  fs::rename(temp, list, ec);
  if (ec) fs::remove(temp, ec);
}

}  // namespace uao::viewer
