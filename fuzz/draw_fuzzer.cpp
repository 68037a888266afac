// Reads arbitrary bytes as an annotation file and draws what loads: rendered over a small page
// of every pixel format, and burned into it through the masks. Nothing may crash, leak or
// abort; an error comes back as the page API's error.
//
// Inputs whose masks together would cover more pixels than the budget are only loaded, so
// that the fuzzer spends its time drawing many inputs instead of filling a few huge masks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "annotations/base.h"
#include "document/doc.h"
#include "page/annotation_list.h"
#include "page/burn.h"
#include "page/page_image.h"
#include "page/render.h"
#include "platform/afx/file.h"
#include "platform/afx/message_box.h"
#include "platform/win/pixel_limit.h"

namespace {

constexpr int64_t kPixelBudget = int64_t{1} << 22;

int64_t Side(LONG a, LONG b) { return a > b ? int64_t{a} - b : int64_t{b} - a; }

// A generous bound on what DrawToMask asks for: the rectangle with room for the widest pen
// and arrow heads on every side.
bool WithinBudget(const CUAODoc& doc) {
  int64_t pixels = 0;
  for (CUAO* annotation : uao::AnnotationsOf(doc.lstRir)) {
    const RECT& r = annotation->rcPos;
    const int64_t margin = 2 * std::min<int64_t>(std::abs(int64_t{annotation->iPenWidth}), kPixelBudget) + 64;
    const int64_t width = Side(r.left, r.right) + 2 * margin, height = Side(r.top, r.bottom) + 2 * margin;
    if (width > kPixelBudget || height > kPixelBudget) return false;
    pixels += width * height;
    if (pixels > kPixelBudget) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  static const bool quiet = [] {
    uao::SetMessageBoxSink([](HWND, const CString&, const CString&, UINT) { return IDOK; });
    // No one picture of an input may exceed the budget either.
    uao::win::SetPixelLimit(kPixelBudget);
    return true;
  }();
  static_cast<void>(quiet);

  CUAODoc doc;
  // The memory file only reads the bytes; it never writes into a fixed buffer it was given.
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  doc.Load(file);
  if (doc.lstRir.IsEmpty() || !WithinBudget(doc)) return 0;

  for (int bitCount : {1, 8, 24, 32}) {
    auto page = uao::PageImage::Blank(40, 30, bitCount, 96);
    if (!page) std::abort();
    auto view = uao::RenderPage(doc, page.Value());
    if (view && (view.Value().Width() != 40 || view.Value().Height() != 30)) std::abort();
    auto burned = uao::BurnPage(doc, page.Value());
    if (burned && (page.Value().Width() != 40 || page.Value().BitCount() != bitCount)) std::abort();
  }
  return 0;
}
