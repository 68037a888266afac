// The most pixels one picture, mask or drawing surface may have: a picture file of a few
// kilobytes can describe one of hundreds of megabytes, so every decoder and every surface asks
// this before it allocates. The limit is process-wide and may be lowered by a host that works
// on untrusted files.
#pragma once

#include <cstdint>

namespace uao::win {

// The largest limit, and the one in force until it is set.
inline constexpr uint64_t kMaxPicturePixels = uint64_t{1} << 28;

uint64_t PixelLimit();
// Sets the limit; 0 and values above kMaxPicturePixels give kMaxPicturePixels.
void SetPixelLimit(uint64_t pixels);

}  // namespace uao::win
