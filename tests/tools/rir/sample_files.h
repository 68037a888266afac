// Annotation files written byte by byte from the format rules, each with the JSON that
// 'rir dump --json' must print for it, worked out by hand from the same rules.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tests/tools/rir/rir_runner.h"

namespace uao::rir::testing {

using Json = nlohmann::ordered_json;

struct Sample {
  Bytes bytes;
  Json json;
};

// Five annotations of four classes (the second mark and the second note name their class by
// back-reference), notification flag 0, and the seven prototypes of version 98.
Sample Version98Sample();
// The same list in a version 1 file: no flag (it reads as 1).
Sample Version1Sample();
// Every kind in one version 2003 file, pictures included.
Sample EveryKindSample();

// Parts of the samples: the list block of the version 98 and 1 samples, the six prototype
// records every version stores first, and a default masked bitmap stamp prototype (with its JSON).
Bytes SampleListBytes();
Bytes CommonPrototypeBytes();
Bytes MaskedStampPrototypeBytes();
Json MaskedStampPrototypeJson();

// The JSON object of Font(lfHeight, lfWeight, face).
Json FontJson(int lfHeight, int lfWeight, const std::string& face);

}  // namespace uao::rir::testing
