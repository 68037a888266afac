#include <iostream>

#include "platform/win/code_page.h"
#include "tools/rir/commands.h"
#include "tools/rir/error.h"
#include "tools/rir/file_io.h"

namespace uao::rir {

void AddCodePageOption(CLI::App& command, UINT& codePage) {
  codePage = GetACP();
  command.add_option("--codepage", codePage, "ANSI code page of the texts in the file")
      ->check(CLI::IsMember({1252, 932, 936, 949, 950, 65001}))
      ->capture_default_str();
}

TextCodec UseCodePage(UINT codePage) {
  uao::win::SetAnsiCodePage(codePage);
  return TextCodec(codePage);
}

AnnotationFile LoadAnnotationFile(const std::string& path) { return ReadAnnotationFile(ReadWholeFile(path), path); }

std::vector<CUAO*> HeadFirst(const AnnotationFile& file) {
  std::vector<CUAO*> annotations;
  annotations.reserve(file.annotations.size());
  for (const auto& annotation : file.annotations) annotations.push_back(annotation.get());
  return annotations;
}

void FinishStdout() {
  std::cout.flush();
  if (!std::cout) Fail("stdout", "cannot write the output");
}

}  // namespace uao::rir
