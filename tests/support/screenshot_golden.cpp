/*
 * Flattens a surface to tightly packed RGB bytes and either writes them as the golden PNG or
 * compares them with the one on disk, through libpng's simplified API. Both sides are brought to
 * the same 8-bit RGB layout, so a plain vector comparison decides, and it is exact, without
 * tolerance.
 */
#include "tests/support/screenshot_golden.h"

#include <png.h>

#include <cstdlib>
#include <string>

namespace uao::testing {

std::vector<uint8_t> Rgb(const gdi::Surface& s) {
  std::vector<uint8_t> bytes;
  // The cast comes first so that the whole product is worked out in size_t; a 100 x 50 surface
  // reserves 15000 bytes.
  bytes.reserve(static_cast<size_t>(s.Width()) * s.Height() * 3);
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      const COLORREF c = s.PixelToColor(s.GetPixel(x, y));
      bytes.insert(bytes.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    }
  }
  return bytes;
}

::testing::AssertionResult MatchesScreenshot(const gdi::Surface& shot, const std::filesystem::path& golden) {
  std::vector<uint8_t> actual = Rgb(shot);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(shot.Width());
  image.height = static_cast<png_uint_32>(shot.Height());
  image.format = PNG_FORMAT_RGB;
  const char* update = std::getenv("UAO_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the golden; any other value, such as "0", still compares.
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(golden.parent_path());
    if (png_image_write_to_file(&image, golden.c_str(), 0, actual.data(), 0, nullptr) == 0) {
      return ::testing::AssertionFailure() << "cannot write " << golden;
    }
    return ::testing::AssertionSuccess();
  }
  png_image expected{};
  expected.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&expected, golden.c_str()) == 0) {
    return ::testing::AssertionFailure() << "no golden picture " << golden << " (UAO_UPDATE_GOLDEN=1 makes it)";
  }
  // This must follow the begin call, which fills in the file's own format, and precede
  // PNG_IMAGE_SIZE, which depends on it. libpng then converts to three bytes a pixel whatever the
  // PNG holds.
  expected.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(expected));
  png_image_finish_read(&expected, nullptr, bytes.data(), 0, nullptr);
  // Byte counts alone can't tell shapes apart: 2 x 6 and 3 x 4 pixels both take 36 bytes.
  if (expected.width != image.width || expected.height != image.height) {
    return ::testing::AssertionFailure() << "size " << image.width << "x" << image.height << ", golden "
                                         << expected.width << "x" << expected.height;
  }
  if (bytes != actual) {
    const std::filesystem::path out = std::filesystem::current_path() / (golden.stem().string() + ".actual.png");
    png_image_write_to_file(&image, out.c_str(), 0, actual.data(), 0, nullptr);
    return ::testing::AssertionFailure() << "pixels differ from " << golden << "; the screenshot is in " << out;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace uao::testing
