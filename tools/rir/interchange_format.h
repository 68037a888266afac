// Which standard format a file of `rir export` and `rir import` is in: --format, else its
// extension.
#pragma once

#include <string>

namespace uao::rir {

enum class ExchangeFormat { kPdf, kXfdf };

// Fails naming the file when neither --format nor the extension (.pdf, .xfdf) says it.
ExchangeFormat ChooseExchangeFormat(const std::string& format, const std::string& path);

}  // namespace uao::rir
