/*
 * Checks each page before handing it to onPage, then converts its annotations through ToExchange
 * and passes them on one by one. A bad page throws after earlier pages have already reached the
 * callbacks, so the caller has to discard what it built so far.
 */
#include "interchange/export_walk.h"

#include "host_bindings/image.h"
#include "interchange/annotation_mapping.h"
#include "interchange/pdf_date.h"

namespace uao::interchange {

void WalkExport(
    std::span<const ExportPage> pages, UINT codePage, std::vector<std::string>& skipped,
    const std::function<void(const PageStep&)>& onPage,
    const std::function<void(const PageStep&, const ExchangeAnnotation&, const std::string&)>& onAnnotation) {
  for (size_t p = 0; p < pages.size(); ++p) {
    const ExportPage& input = pages[p];
    if (input.page.image == nullptr || input.page.image->GetImageWidth() <= 0) {
      throw InterchangeError("page " + std::to_string(p + 1) + " has no image");
    }
    if (input.page.dpi < 1) throw InterchangeError("page " + std::to_string(p + 1) + " has no resolution");
    const PageStep step{p, input, PageSpace{static_cast<double>(input.page.image->GetImageHeight()), input.page.dpi},
                        PdfDate(input.modified)};
    onPage(step);
    for (size_t i = input.annotations.size(); i-- > 0;) {
      // With three annotations i runs 2, 1, 0 while number runs 0, 1, 2. A skipped annotation
      // still uses up its number, so the names can have gaps.
      const size_t number = input.annotations.size() - 1 - i;
      std::optional<ExchangeAnnotation> entry = ToExchange(*input.annotations[i], codePage);
      if (!entry) {
        skipped.push_back(SkippedLine(*input.annotations[i], p, number));
        continue;
      }
      onAnnotation(step, *entry, "uao-p" + std::to_string(p + 1) + "-" + std::to_string(number + 1));
    }
  }
}

}  // namespace uao::interchange
