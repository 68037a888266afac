/*
 * Moves pictures between image files and image objects, turning codec failures into errors that
 * name the file.
 */
#include "tools/rir/page_file.h"

#include <cmath>
#include <string_view>

#include "annotations/base.h"
#include "platform/win/global_memory.h"
#include "tools/rir/error.h"

namespace uao::rir {
namespace {

// The codecs name the file in their reasons; it is named once.
[[noreturn]] void FailWith(const std::string& path, const std::string& why, std::string_view fallback) {
  std::string_view problem = why;
  // With path "a.png", the reason "a.png: bad header" is cut to "bad header", because Fail is
  // given the path separately.
  if (const std::string prefix = path + ": "; problem.starts_with(prefix)) problem.remove_prefix(prefix.size());
  Fail(path, problem.empty() ? fallback : problem);
}

}  // namespace

std::unique_ptr<Vemo> ReadPage(const std::string& path) {
  std::string why;
  HGLOBAL block = codecs::ReadImageFile(path.c_str(), &why);
  if (block == nullptr) FailWith(path, why, "cannot read the page image");
  auto page = std::make_unique<Vemo>();
  if (!page->Attach(block)) {
    // After a failed Attach the block still belongs to this function, so it is freed before Fail
    // leaves.
    GlobalFree(block);
    Fail(path, "the page image is larger than an image object can hold");
  }
  return page;
}

int PageDpi(const Vemo& page) {
  // Converts dots per metre to dots per inch: 11811 * 0.0254 = 299.9994 rounds to 300.
  const long dpi = std::lround(page.GetDpmX() * 0.0254);
  return dpi >= 1 ? static_cast<int>(dpi) : CUAO::iResolution;
}

void WritePicture(const Vemo& picture, codecs::ImageFormat format, const std::string& path) {
  std::string why;
  if (!codecs::WriteImageFile(picture.GetHandle(), format, path.c_str(), &why)) {
    FailWith(path, why, "cannot write the picture");
  }
}

}  // namespace uao::rir
