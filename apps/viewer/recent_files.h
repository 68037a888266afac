// The pages opened last, newest first, kept in the user's configuration folder
// ($XDG_CONFIG_HOME/uao-viewer/recent, else ~/.config/uao-viewer/recent), one path a line.
#pragma once

#include <string>
#include <vector>

namespace uao::viewer {

inline constexpr size_t kRecentFiles = 8;

std::vector<std::string> RecentFiles();
// Puts the page (made absolute) first. The list is a convenience: when it cannot be written,
// nothing else fails.
void RememberFile(const std::string& path);

}  // namespace uao::viewer
