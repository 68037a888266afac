/*
 * Turns a surface into plain RGB bytes and compares them with a stored PNG, pixel by pixel and
 * with no tolerance. MatchesGolden drives it all: it flattens the surface, then either writes the
 * golden file and succeeds, or reads it and counts the differing pixels. Pictures go to the output
 * folder only when a comparison fails, whether by content or by size.
 */
#include "tests/platform/gdi/golden.h"

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

// The folder of tests/data/golden that a test program compares with.
#ifndef UAO_GOLDEN_SET
#define UAO_GOLDEN_SET "gdi"
#endif

namespace uao::gdi::test {
namespace {

struct Rgb {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;  // three per pixel, top row first
};

Rgb FromSurface(const Surface& s) {
  Rgb out{s.Width(), s.Height(), {}};
  out.bytes.reserve(static_cast<size_t>(s.Width()) * s.Height() * 3);
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      // Raw pixel values are resolved to colours first, so an indexed surface is compared by the
      // colours it shows, not by its palette indices.
      COLORREF c = s.PixelToColor(s.GetPixel(x, y));
      out.bytes.insert(out.bytes.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    }
  return out;
}

bool Write(const Rgb& picture, const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 means tightly packed rows, which matches the unpadded bytes built by
  // FromSurface.
  return png_image_write_to_file(&image, path.c_str(), 0, picture.bytes.data(), 0, nullptr) != 0;
}

bool Read(const std::filesystem::path& path, Rgb& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it. libpng then converts to three bytes per pixel.
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.bytes.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

std::filesystem::path GoldenPath(const std::string& name) {
  return std::filesystem::path(UAO_SOURCE_DIR) / "tests/data/golden" / UAO_GOLDEN_SET / (name + ".png");
}

bool Updating() {
  const char* v = std::getenv("UAO_UPDATE_GOLDEN");
  return v != nullptr && std::string(v) == "1";
}

}  // namespace

testing::AssertionResult MatchesGolden(const Surface& surface, const std::string& name) {
  Rgb actual = FromSurface(surface);
  std::filesystem::path golden = GoldenPath(name);
  if (Updating()) {
    std::filesystem::create_directories(golden.parent_path());
    if (!Write(actual, golden)) return testing::AssertionFailure() << "cannot write " << golden;
    return testing::AssertionSuccess() << "wrote " << golden;
  }
  Rgb expected;
  if (!Read(golden, expected))
    return testing::AssertionFailure() << "no readable golden image " << golden << " (UAO_UPDATE_GOLDEN=1 writes it)";
  size_t differing = 0;
  Rgb diff{actual.width, actual.height, std::vector<uint8_t>(actual.bytes.size(), 255)};
  // Both sides are compared because byte counts can agree by chance: 2x6 and 3x4 each take 36
  // bytes. Equal sizes also keep the indexing of expected.bytes below in range.
  bool same_size = expected.width == actual.width && expected.height == actual.height;
  if (same_size) {
    for (size_t i = 0; i < actual.bytes.size(); i += 3) {
      bool equal = actual.bytes[i] == expected.bytes[i] && actual.bytes[i + 1] == expected.bytes[i + 1] &&
                   actual.bytes[i + 2] == expected.bytes[i + 2];
      if (equal) continue;
      ++differing;
      // The map starts white, so clearing green and blue leaves red: for pixel 2, i is 6 and bytes
      // 7 and 8 become 0.
      diff.bytes[i + 1] = 0;
      diff.bytes[i + 2] = 0;
    }
    if (differing == 0) return testing::AssertionSuccess();
  }
  std::filesystem::path out = std::filesystem::path(UAO_GOLDEN_OUT);
  std::filesystem::create_directories(out);
  Write(actual, out / (name + ".actual.png"));
  Write(expected, out / (name + ".expected.png"));
  if (same_size) Write(diff, out / (name + ".diff.png"));
  auto failure = testing::AssertionFailure();
  if (same_size) {
    failure << differing << " pixels differ from " << golden;
  } else {
    failure << "size " << actual.width << "x" << actual.height << " differs from " << expected.width << "x"
            << expected.height << " of " << golden;
  }
  return failure << "; pictures in " << out;
}

}  // namespace uao::gdi::test
