// Annotations as JSON objects: "class" (for list entries), then the record's fields under
// their members' names. rcPos is [left, top, right, bottom]; colours are integers; lfFont is
// an object of its LOGFONTA members; texts are UTF-8 strings, or {"base64": raw bytes} when
// the code page cannot show them unchanged; text positions are 32 hex digits; arrPoint is
// [[x, y], ...]; pictures are null or {"width", "height", "bitCount", "dib": base64 packed DIB}.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

class CUAO;

namespace uao::rir {

class TextCodec;
using Json = nlohmann::ordered_json;

Json AnnotationToJson(CUAO& annotation, const TextCodec& codec, bool withClass);

// AnnotationToJson's object written as Json::dump(2) would show it `depth` spaces in, without
// building it. With hexColours, colours (members cr...) that hold a COLORREF of no more than
// 24 bits are "#RRGGBB" strings, which AnnotationFromJson takes too.
void WriteAnnotationJson(std::ostream& out, CUAO& annotation, const TextCodec& codec, bool withClass, bool hexColours,
                         size_t depth);

// A text's bytes as a UTF-8 string or {"base64": ...}, as the annotation fields show them.
Json TextToJson(std::string_view bytes, const TextCodec& codec);
// The 32 bytes of a face name: a string when it is text followed only by zero bytes, else
// {"base64": ...}.
Json FaceNameToJson(const char (&face)[32], const TextCodec& codec);

// Where a JSON value stands in its document, for errors: the file and a path such as
// "annotations[2].rcPos".
struct JsonPlace {
  std::string file;
  std::string path;

  JsonPlace Key(std::string_view key) const;
  JsonPlace Index(size_t index) const;
  [[noreturn]] void Fail(std::string_view problem) const;
};

// The integer value, failing unless it is an integer from min to max.
int64_t JsonInteger(const Json& value, const JsonPlace& place, int64_t min, int64_t max);

// Sets the fields that `object` names on `annotation` (the others keep their values) and
// fails for a key that is not one of the record's fields (other than "class").
void AnnotationFromJson(const Json& object, CUAO& annotation, const TextCodec& codec, const JsonPlace& place);

}  // namespace uao::rir
