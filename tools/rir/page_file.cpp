#include "tools/rir/page_file.h"

#include <cmath>

#include "annotations/base.h"
#include "platform/win/global_memory.h"
#include "tools/rir/error.h"

namespace uao::rir {

std::unique_ptr<Vemo> ReadPage(const std::string& path) {
  std::string why;
  HGLOBAL block = codecs::ReadImageFile(path.c_str(), &why);
  if (block == nullptr) Fail(path, why.empty() ? "cannot read the page image" : why);
  auto page = std::make_unique<Vemo>();
  if (!page->Attach(block)) {
    GlobalFree(block);
    Fail(path, "the page image is larger than an image object can hold");
  }
  return page;
}

int PageDpi(const Vemo& page) {
  const long dpi = std::lround(page.GetDpmX() * 0.0254);
  return dpi >= 1 ? static_cast<int>(dpi) : CUAO::iResolution;
}

void WritePicture(const Vemo& picture, codecs::ImageFormat format, const std::string& path) {
  std::string why;
  if (!codecs::WriteImageFile(picture.GetHandle(), format, path.c_str(), &why)) {
    Fail(path, why.empty() ? "cannot write the picture" : why);
  }
}

}  // namespace uao::rir
