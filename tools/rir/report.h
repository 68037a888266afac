// What info and dump print, as text for people and as JSON for programs.
#pragma once

#include <ostream>
#include <string_view>

#include "tools/rir/file_format.h"
#include "tools/rir/json_fields.h"

namespace uao::rir {

class TextCodec;

// The form of dump's JSON; build takes this one only.
inline constexpr int kDumpSchema = 1;

// {"version", "bNotified", "annotations": [...], "prototypes": {...}, "schema": 1}, as
// Json::dump(2) shows it and a line break, written as it is made. With hexColours, colours are
// "#RRGGBB" where they fit (see WriteAnnotationJson).
void WriteDumpJson(std::ostream& out, AnnotationFile& file, const TextCodec& codec, bool hexColours);
// The file that JSON of WriteDumpJson's form describes, as build writes it; `name` names the JSON in
// errors. A non-empty version ("2003", "98", "1") overrides the JSON's "version"; a prototype
// of the JSON that the version does not store is then left out with a note on stderr. Fields
// missing from the JSON keep the kinds' defaults; "schema", when given, must be 1.
AnnotationFile FileFromJson(const Json& root, std::string_view name, std::string_view version, const TextCodec& codec);
// {"version", "bNotified", "annotationCount", "classes": {name: count}}, and "prototypes": {...}
// when asked for, as Json::dump(2) shows it and a line break, written as it is made.
void WriteInfoJson(std::ostream& out, AnnotationFile& file, const TextCodec& codec, bool prototypes);

void PrintDump(std::ostream& out, AnnotationFile& file, const TextCodec& codec);
void PrintInfo(std::ostream& out, AnnotationFile& file, const TextCodec& codec, bool prototypes);

}  // namespace uao::rir
