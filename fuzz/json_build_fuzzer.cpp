// Reads arbitrary bytes as the JSON that rir build takes. Any input gives an annotation file or
// rir's own error; nothing else may come out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/win/code_page.h"
#include "tools/rir/error.h"
#include "tools/rir/json_reader.h"
#include "tools/rir/report.h"
#include "tools/rir/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = "in.json";
  const uao::rir::TextCodec codec(1252);
  try {
    const uao::rir::Json root = uao::rir::ParseJsonText(std::span<const BYTE>(data, size), name);
    const uao::rir::AnnotationFile file = uao::rir::FileFromJson(root, name, "", codec);
    static_cast<void>(file);
  } catch (const uao::rir::Error& error) {
    // Every error names the file it is about.
    if (std::string(error.what()).rfind(name + ": ", 0) != 0) std::abort();
  }
  return 0;
}
