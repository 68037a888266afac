// What the PDF and XFDF exports share: each page checked and measured, and its annotations
// in the formats' terms, oldest first so that viewers stack them as the list draws them.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "interchange/exchange_annotation.h"
#include "interchange/interchange.h"
#include "interchange/page_space.h"

namespace uao::interchange {

struct PageStep {
  size_t index;  // from 0
  const ExportPage& input;
  PageSpace space;
  std::string date;
};

// Calls onPage for each page, then onAnnotation for each of its annotations that has a
// standard form, with a stable name for it; the others are described in `skipped`. Raises
// InterchangeError for a page without image or resolution.
void WalkExport(
    std::span<const ExportPage> pages, UINT codePage, std::vector<std::string>& skipped,
    const std::function<void(const PageStep&)>& onPage,
    const std::function<void(const PageStep&, const ExchangeAnnotation&, const std::string&)>& onAnnotation);

}  // namespace uao::interchange
