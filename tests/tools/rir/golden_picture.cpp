/*
 * Compares a picture file with its golden PNG pixel by pixel, or replaces the golden file when
 * updating is switched on. The update branch comes first and skips the comparison. Otherwise both
 * files are decoded, their sizes checked and their colours compared, while a difference map is
 * filled in along the way. Pictures are written out only when pixels differ; a missing golden file
 * or a size mismatch returns with a message alone.
 */
#include "tests/tools/rir/golden_picture.h"

#include <cstdlib>
#include <filesystem>

#include "tests/tools/rir/picture_files.h"

namespace uao::rir::testing {
namespace {

std::filesystem::path GoldenPath(const std::string& name) {
  return std::filesystem::path(UAO_SOURCE_DIR) / "tests/data/golden/rir" / (name + ".png");
}

bool Updating() {
  const char* v = std::getenv("UAO_UPDATE_GOLDEN");
  // Only the exact value "1" switches updating on; "0" or "true" leaves the comparison in force.
  return v != nullptr && std::string(v) == "1";
}

}  // namespace

::testing::AssertionResult MatchesGoldenPicture(const std::string& file, const std::string& name) {
  const std::filesystem::path golden = GoldenPath(name);
  if (Updating()) {
    std::filesystem::create_directories(golden.parent_path());
    std::filesystem::copy_file(file, golden, std::filesystem::copy_options::overwrite_existing);
    return ::testing::AssertionSuccess() << "wrote " << golden;
  }
  if (!std::filesystem::exists(golden)) {
    return ::testing::AssertionFailure() << "no golden picture " << golden << " (UAO_UPDATE_GOLDEN=1 writes it)";
  }
  const Picture actual = ReadPicture(file);
  const Picture expected = ReadPicture(golden.string());
  // The loops below use one set of coordinates for both pictures, so the sizes must agree first.
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height() << " differs from "
                                         << expected.Width() << "x" << expected.Height() << " of " << golden;
  }
  Picture diff = MakePage(actual.Width(), actual.Height(), 24, {}, [](int, int) { return RGB(255, 255, 255); });
  size_t differing = 0;
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x) {
      // Colours are compared, not stored values, so an indexed picture can equal a true-colour
      // one.
      if (actual.Colour(x, y) == expected.Colour(x, y)) continue;
      ++differing;
      diff.SetValue(x, y, RGB(255, 0, 0));
    }
  if (differing == 0) return ::testing::AssertionSuccess();
  const std::filesystem::path out(UAO_GOLDEN_OUT);
  std::filesystem::create_directories(out);
  std::filesystem::copy_file(file, out / (name + ".actual.png"), std::filesystem::copy_options::overwrite_existing);
  WritePicture(diff, codecs::ImageFormat::kPng, (out / (name + ".diff.png")).string());
  return ::testing::AssertionFailure() << differing << " pixels differ from " << golden << "; pictures in " << out;
}

}  // namespace uao::rir::testing
