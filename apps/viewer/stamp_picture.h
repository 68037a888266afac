// The pictures of bitmap stamps, read from picture files.
#pragma once

#include <string>

#include "platform/win/types.h"

namespace uao::viewer {

struct StampPicture {
  HGLOBAL image = nullptr;
  // For a masked stamp: an 8-bit grey mask of the picture's size, white (the page shows)
  // where the picture is white and black (the picture shows) elsewhere.
  HGLOBAL mask = nullptr;
  int width = 0;
  int height = 0;
};

// The blocks are the caller's. Raises std::runtime_error naming the file and what is wrong.
StampPicture ReadStampPicture(const std::string& path, bool withMask);

}  // namespace uao::viewer
