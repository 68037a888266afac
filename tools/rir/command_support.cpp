/*
 * Gives the subcommands their common steps: the code page option, loading an annotation file,
 * borrowing its annotations and ending the output. AddCodePageOption leaves 0 for an option not
 * given, and UseCodePage later resolves that 0 from the environment. A command must call
 * UseCodePage before it handles texts, since the setting is process-wide.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/win/code_page.h"
#include "tools/rir/commands.h"
#include "tools/rir/error.h"
#include "tools/rir/file_kind.h"
#include "tools/rir/standard_streams.h"

namespace uao::rir {

namespace {

// The one list for both the option and the environment variable, so the two accept the same
// values.
constexpr std::array<UINT, 6> kCodePages = {1252, 932, 936, 949, 950, 65001};

// UAO_CODEPAGE is checked as strictly as --codepage: a wrong value would otherwise show every
// text in the default code page without a word.
UINT CodePageFromEnvironment() {
  const char* value = std::getenv("UAO_CODEPAGE");
  if (value == nullptr || *value == '\0') return 1252;
  UINT parsed = 0;
  const char* end = value + std::strlen(value);
  auto [stop, error] = std::from_chars(value, end, parsed);
  // The whole value must be a number from the list: "932x" stops at the x, and "1253" parses but
  // is not listed.
  if (error != std::errc() || stop != end ||
      std::find(kCodePages.begin(), kCodePages.end(), parsed) == kCodePages.end()) {
    Fail("UAO_CODEPAGE", Quote(value) + " is not a code page rir knows (1252, 932, 936, 949, 950 or 65001)");
  }
  return parsed;
}

}  // namespace

void AddCodePageOption(CLI::App& command, UINT& codePage) {
  codePage = 0;
  command
      .add_option("--codepage", codePage, "ANSI code page of the texts in the file [default: UAO_CODEPAGE, else 1252]")
      ->check(CLI::IsMember(std::vector<UINT>(kCodePages.begin(), kCodePages.end())))
      ->default_str(std::to_string(GetACP()));
}

TextCodec UseCodePage(UINT codePage) {
  if (codePage == 0) codePage = CodePageFromEnvironment();
  uao::win::SetAnsiCodePage(codePage);
  return TextCodec(codePage);
}

AnnotationFile LoadAnnotationFile(const std::string& path) {
  const std::vector<BYTE> bytes = ReadInput(path);
  // The bytes are kept beside the attempt so that a failure can be explained from what the file
  // holds.
  try {
    return ReadAnnotationFile(bytes, path);
  } catch (const Error& e) {
    throw Error(ExplainedReadError(bytes, path, e.what()));
  }
}

std::vector<CUAO*> HeadFirst(const AnnotationFile& file) {
  std::vector<CUAO*> annotations;
  annotations.reserve(file.annotations.size());
  for (const auto& annotation : file.annotations) annotations.push_back(annotation.get());
  return annotations;
}

void FinishStdout() {
  // Buffered output may fail only when it is flushed, so the state is tested afterwards.
  std::cout.flush();
  if (!std::cout) Fail("stdout", "cannot write the output");
}

}  // namespace uao::rir
