// The documents the document benchmarks read and write: annotations of nine kinds in turn.
#pragma once

#include <vector>

#include "document/doc.h"
#include "platform/afx/oblist.h"
#include "platform/win/types.h"

namespace uao::bench {

using Bytes = std::vector<BYTE>;

// Appends `count` annotations to `list`.
void Fill(CObList& list, int count);
// The bytes `doc.Serialize` stores.
Bytes Store(CUAODoc& doc);

}  // namespace uao::bench
