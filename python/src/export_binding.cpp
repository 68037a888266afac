#include <pybind11/stl.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "interchange/interchange.h"
#include "page/page_image.h"
#include "platform/win/code_page.h"
#include "python/src/binding.h"
#include "python/src/document_binding.h"

namespace uao::python {

namespace {

// The annotations as PDF annotations over the page (or as XFDF), as 'rir export' writes them:
// the file's bytes and a line for each annotation that has no standard form.
std::pair<py::bytes, std::vector<std::string>> Export(const File& file, const py::bytes& pageFile,
                                                      const std::string& pageName, const std::string& format,
                                                      int64_t modified) {
  if (format != "pdf" && format != "xfdf") throw py::value_error("format '" + format + "' is not pdf or xfdf");
  const std::string encoded = pageFile;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size());
  const PageImage page = Take(Unlocked([&] { return PageImage::Decode(bytes, pageName); }));
  std::string failure;
  interchange::ExportResult result;
  {
    py::gil_scoped_release release;
    try {
      // The kinds that fit themselves to their text are fitted: a copy takes that.
      const File copy = file.Copy();
      uao::win::SetAnsiCodePage(file.codePage);
      interchange::ExportPage input;
      input.page.image = &page.Image();
      input.page.dpi = page.Dpi();
      input.page.encoded = bytes;
      input.annotations = copy.HeadFirst();
      input.modified = static_cast<std::time_t>(modified);
      interchange::ExportOptions options;
      options.codePage = file.codePage;
      result = format == "pdf" ? interchange::ExportPdf({&input, 1}, options)
                               : interchange::ExportXfdf({&input, 1}, options);
    } catch (const interchange::InterchangeError& e) {
      failure = e.what();
    }
  }
  if (!failure.empty()) throw py::value_error(failure);
  return {py::bytes(reinterpret_cast<const char*>(result.bytes.data()), result.bytes.size()),
          std::move(result.skipped)};
}

}  // namespace

void BindExport(py::module_& m) {
  m.def("export", &Export, py::arg("file"), py::arg("page_file"), py::arg("page_name"), py::arg("format"),
        py::arg("modified"),
        "The annotations as a PDF over the page image's file, or as XFDF, as 'rir export' writes them.");
}

}  // namespace uao::python
