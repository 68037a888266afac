/*
 * Holds one process-wide pixel ceiling in an atomic, so any thread may read or change it without a
 * lock.
 */
#include "platform/win/pixel_limit.h"

#include <atomic>

namespace uao::win {
namespace {

std::atomic<uint64_t> g_limit{kMaxPicturePixels};

}  // namespace

uint64_t PixelLimit() { return g_limit.load(std::memory_order_relaxed); }

void SetPixelLimit(uint64_t pixels) {
  g_limit.store(pixels == 0 || pixels > kMaxPicturePixels ? kMaxPicturePixels : pixels, std::memory_order_relaxed);
}

}  // namespace uao::win
