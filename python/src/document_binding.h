// An annotation file held for Python: the annotations and prototypes as rir reads and writes
// them, and the code page its texts are shown in.
#pragma once

#include <vector>

#include "tools/rir/file_format.h"
#include "tools/rir/text_codec.h"

namespace uao::python {

struct File {
  rir::AnnotationFile file;
  UINT codePage = 1252;

  rir::TextCodec Codec() const { return rir::TextCodec(codePage); }
  // The annotations head (newest) first, lent.
  std::vector<CUAO*> HeadFirst() const;
  // An independent copy, read back from the file's bytes.
  File Copy() const;
};

}  // namespace uao::python
