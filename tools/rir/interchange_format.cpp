/*
 * Picks PDF or XFDF from the --format value, else from the path's extension in either case.
 */
#include "tools/rir/interchange_format.h"

#include <algorithm>
#include <cctype>

#include "tools/rir/error.h"

namespace uao::rir {

ExchangeFormat ChooseExchangeFormat(const std::string& format, const std::string& path) {
  if (format == "pdf") return ExchangeFormat::kPdf;
  if (format == "xfdf") return ExchangeFormat::kXfdf;
  // Without a dot find_last_of gives npos, which min turns into the path's length: "notes" yields
  // "", "scan.PDF" yields ".PDF".
  std::string extension = path.substr(std::min(path.size(), path.find_last_of('.')));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".pdf") return ExchangeFormat::kPdf;
  if (extension == ".xfdf") return ExchangeFormat::kXfdf;
  Fail(path, "cannot tell the format from the name; end it in .pdf or .xfdf, or give --format pdf|xfdf");
}

}  // namespace uao::rir
