// The viewer's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace uao::viewer {

struct Options {
  std::vector<std::string> pages;
  std::string annotations;
  std::string script;
  SIZE geometry{1024, 768};
  std::optional<int> zoomPercent;
  std::optional<UINT> codePage;
};

// Parses argv; on a usage error or --help, prints and returns the exit code through `exit`.
std::optional<Options> ParseOptions(int argc, char** argv, int& exit);

}  // namespace uao::viewer
