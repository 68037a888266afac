/*
 * Builds an annotation file from JSON. AddBuildCommand registers the options and returns the
 * function that runs after parsing; it hands the parsed JSON to FileFromJson, which settles the
 * version first, because the notification flag and the prototypes depend on its VersionRow, and
 * then fills annotations and prototypes. A JsonPlace goes down with the data, so that a failure
 * can name the member it concerns. The bytes are complete before WriteOutput is entered, so JSON
 * that is refused leaves the output untouched.
 */
#include <iostream>
#include <memory>

#include "annotations/base.h"
#include "tools/rir/commands.h"
#include "tools/rir/error.h"
#include "tools/rir/fields.h"
#include "tools/rir/json_fields.h"
#include "tools/rir/json_reader.h"
#include "tools/rir/report.h"
#include "tools/rir/standard_streams.h"

namespace uao::rir {
namespace {

struct Options {
  std::string input;
  std::string output;
  std::string version;
  UINT codePage = 0;
};

// The option wins over the JSON: with "98" given, a root tagged as version 2003 builds as 98 and
// its tag is not even looked at. With neither, the version is 2003.
const VersionRow& ChooseVersion(const Json& root, std::string_view version, const JsonPlace& place) {
  if (!version.empty()) {
    const VersionRow* row = FindVersionByOption(version);
    if (row == nullptr) Fail(version, "is not a file version (2003, 98 or 1)");
    return *row;
  }
  auto it = root.find("version");
  if (it == root.end()) return Version(FileVersion::k2003);
  const std::string* tag = it->get_ptr<const std::string*>();
  // get_ptr gives null for a value that is not a string, so a number such as 2003 ends in the same
  // failure as an unknown tag.
  const VersionRow* row = tag == nullptr ? nullptr : FindVersionByTag(*tag);
  if (row == nullptr) {
    place.Key("version").Fail("expected \"Rir file version 2003\", \"Rir file version 98\" or \"Rir file version 1\"");
  }
  return *row;
}

// Takes ownership of the new annotation at once; null means an unknown class name and fails at the
// given place, so callers may dereference the result.
std::unique_ptr<CUAO> NewOf(const std::string& className, const JsonPlace& place) {
  std::unique_ptr<CUAO> annotation(NewAnnotation(className));
  if (annotation == nullptr) place.Fail("\"" + ShortText(className) + "\" is not an annotation class");
  return annotation;
}

bool IsPrototypeOfAnyVersion(std::string_view member) {
  for (FileVersion v : {FileVersion::k2003, FileVersion::k98, FileVersion::k1}) {
    for (const PrototypeSlot& slot : Version(v).prototypes) {
      if (slot.member == member) return true;
    }
  }
  return false;
}

}  // namespace

AnnotationFile FileFromJson(const Json& root, std::string_view name, std::string_view version, const TextCodec& codec) {
  JsonPlace place{std::string(name), ""};
  if (!root.is_object()) place.Fail("expected an object with \"annotations\" and \"prototypes\"");
  // Unknown members are refused before anything is read; otherwise a misspelt "prototypes" would
  // quietly produce a file of defaults.
  for (const auto& [key, value] : root.items()) {
    if (key != "version" && key != "bNotified" && key != "annotations" && key != "prototypes" && key != "schema") {
      place.Key(key).Fail(
          "is not a member of an annotation file (version, bNotified, annotations, prototypes, schema)");
    }
  }
  // The member may be missing. The integer test comes first because a floating-point number of the
  // same value would compare equal.
  if (auto it = root.find("schema"); it != root.end() && !(it->is_number_integer() && *it == kDumpSchema)) {
    place.Key("schema").Fail("must be " + std::to_string(kDumpSchema) + ", the form this rir reads");
  }
  const VersionRow& row = ChooseVersion(root, version, place);
  AnnotationFile file;
  file.version = row.version;
  if (auto it = root.find("bNotified"); it != root.end()) {
    file.bNotified = static_cast<int>(JsonInteger(*it, place.Key("bNotified"), INT32_MIN, INT32_MAX));
    // A stated 1 is accepted for a version without the flag, and 0 is refused rather than lost.
    // This also applies when --version picks such a version for JSON that came from another.
    if (!row.hasFlag && file.bNotified != 1) {
      place.Key("bNotified").Fail("version 1 files have no notification flag (it reads as 1)");
    }
  }
  if (auto it = root.find("annotations"); it != root.end()) {
    JsonPlace list = place.Key("annotations");
    if (!it->is_array()) list.Fail("expected an array");
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& entry = (*it)[i];
      JsonPlace at = list.Index(i);
      // An entry that is not an object is given its own end(), so it fails in the same test as an
      // object without "class".
      auto name = entry.is_object() ? entry.find("class") : entry.end();
      if (name == entry.end() || !name->is_string()) at.Fail("expected an object with a \"class\"");
      // The class must be known before the fields are read, since AnnotationFromJson fills an
      // object that already exists.
      std::unique_ptr<CUAO> annotation = NewOf(name->get<std::string>(), at.Key("class"));
      AnnotationFromJson(entry, *annotation, codec, at);
      file.annotations.push_back(std::move(annotation));
    }
  }
  // Starts from the version's defaults, so a prototype the JSON leaves out is still stored. The
  // list runs parallel to row.prototypes: one slot index serves both below.
  file.prototypes = DefaultPrototypes(row.version);
  if (auto it = root.find("prototypes"); it != root.end()) {
    JsonPlace prototypes = place.Key("prototypes");
    if (!it->is_object()) prototypes.Fail("expected an object");
    for (const auto& [key, value] : it->items()) {
      JsonPlace at = prototypes.Key(key);
      size_t slot = 0;
      while (slot < row.prototypes.size() && row.prototypes[slot].member != key) ++slot;
      // Only an explicit --version makes this a note: the JSON may then describe another version,
      // whose prototype has no slot here. Without the option the same key falls through to the
      // error below, as does a name that no version knows.
      if (slot == row.prototypes.size() && !version.empty() && IsPrototypeOfAnyVersion(key)) {
        std::cerr << "rir: note: " << row.tag << " files store no " << key << " prototype; it is left out\n";
        continue;
      }
      if (slot == row.prototypes.size()) {
        std::string names;
        for (const PrototypeSlot& s : row.prototypes) names += (names.empty() ? "" : ", ") + std::string(s.member);
        at.Fail("is not a prototype of " + std::string(row.tag) + " files (" + names + ")");
      }
      // A prototype may omit "class", since its slot fixes it, but a stated one must agree. A
      // value that is not an object skips this test and is left to AnnotationFromJson.
      if (auto name = value.is_object() ? value.find("class") : value.end();
          name != value.end() && (!name->is_string() || name->get<std::string>() != row.prototypes[slot].className)) {
        at.Key("class").Fail("must be " + std::string(row.prototypes[slot].className));
      }
      AnnotationFromJson(value, *file.prototypes[slot], codec, at);
    }
  }
  return file;
}

Command AddBuildCommand(CLI::App& parent) {
  // The parser writes into these fields after this function has returned, so they are shared with
  // the returned function, which keeps them alive. The Command must therefore be kept until
  // parsing and running are over.
  auto options = std::make_shared<Options>();
  CLI::App* app = parent.add_subcommand("build", "Write an annotation file from JSON as 'rir dump --json' prints it");
  app->add_option("IN", options->input, "JSON file, - for stdin")->required();
  app->add_option("-o,--output", options->output, "File to write (replaced only once complete), - for stdout")
      ->required();
  app->add_option("--version", options->version, "File version to write; without it the JSON's \"version\", else 2003")
      ->check(CLI::IsMember({"2003", "98", "1"}));
  AddCodePageOption(*app, options->codePage);
  app->footer(
      "Fields missing from the JSON keep the kind's defaults, as reading a file does; a key that is not\n"
      "a field of the record is an error.\n");
  return {app, [options] {
            TextCodec codec = UseCodePage(options->codePage);
            AnnotationFile file = FileFromJson(ParseJsonText(ReadInput(options->input), options->input), options->input,
                                               options->version, codec);
            WriteOutput(options->output, WriteAnnotationFile(file, options->output), true);
            return kExitOk;
          }};
}

}  // namespace uao::rir
