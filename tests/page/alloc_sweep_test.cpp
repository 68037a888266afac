// Rendering and burning with every allocation failing in turn: each n-th allocation through
// operator new fails, for n = 1, 2, ... until the operation completes. A failing run must give
// the page API's out-of-memory or cannot-draw error (or, where an annotation's drawing gives up
// quietly, a picture), never abort or leak; the sanitize preset checks the leaks.
#include <gtest/gtest.h>

#include <optional>

#include "annotations/base.h"
#include "document/doc.h"
#include "page/burn.h"
#include "page/render.h"
#include "tests/document/file_test_support.h"
#include "tests/support/alloc_failure.h"

namespace uao {
namespace {

using uao::testing::ForEachAllocationFailure;

// One annotation of every kind, each placed over the middle of the page so that it is drawn,
// masked and merged.
void FillPlaced(CUAODoc& doc) {
  document::testing::FillEveryKind(doc.lstRir);
  for (CUAO* annotation : AnnotationsOf(doc.lstRir)) {
    annotation->rcPos = CRect(4, 3, 30, 22);
    annotation->iPenWidth = 3;
  }
}

// `operation` gives the error code of a failed run, nothing on success; it runs with the
// failure armed, so it allocates nothing of its own. `reset` runs between runs, disarmed.
template <typename Operation, typename Reset>
void Sweep(Operation&& operation, Reset&& reset) {
  int outOfMemory = 0;
  int otherErrors = 0;
  const int failures = ForEachAllocationFailure(
      [&] {
        const std::optional<ErrorCode> code = operation();
        // A drawing surface that cannot be made for want of memory is reported as such.
        if (code) ++(*code == ErrorCode::kOutOfMemory || *code == ErrorCode::kCannotDraw ? outOfMemory : otherErrors);
      },
      [&](unsigned) { reset(); });
  EXPECT_GT(failures, 0);
  EXPECT_GT(outOfMemory, 0);
  EXPECT_EQ(otherErrors, 0);
}

TEST(AllocationSweep, RenderingDrawsOrRunsOutOfMemory) {
  for (int bitCount : {1, 8, 24}) {
    SCOPED_TRACE(bitCount);
    CUAODoc doc;
    FillPlaced(doc);
    const PageImage page = PageImage::Blank(40, 30, bitCount, 100).Value();
    Sweep(
        [&]() -> std::optional<ErrorCode> {
          const auto view = RenderPage(doc, page);
          if (view) return std::nullopt;
          return view.GetError().code;
        },
        [] {});
  }
}

TEST(AllocationSweep, BurningBurnsOrRunsOutOfMemory) {
  for (int bitCount : {1, 8, 24}) {
    SCOPED_TRACE(bitCount);
    CUAODoc doc;
    FillPlaced(doc);
    PageImage page = PageImage::Blank(40, 30, bitCount, 100).Value();
    Sweep(
        [&]() -> std::optional<ErrorCode> {
          const auto burned = BurnPage(doc, page);
          if (burned) return std::nullopt;
          return burned.GetError().code;
        },
        [&] { page = PageImage::Blank(40, 30, bitCount, 100).Value(); });
  }
}

}  // namespace
}  // namespace uao
