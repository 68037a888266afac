// What info and dump print, as text for people and as JSON for programs.
#pragma once

#include <ostream>

#include "tools/rir/file_format.h"
#include "tools/rir/json_fields.h"

namespace uao::rir {

class TextCodec;

// {"version", "bNotified", "annotations": [...], "prototypes": {...}}
Json DumpJson(AnnotationFile& file, const TextCodec& codec);
// {"version", "bNotified", "annotationCount", "classes": {name: count}, "prototypes": {...}}
Json InfoJson(AnnotationFile& file, const TextCodec& codec);

void PrintDump(std::ostream& out, AnnotationFile& file, const TextCodec& codec);
void PrintInfo(std::ostream& out, AnnotationFile& file, const TextCodec& codec);

}  // namespace uao::rir
