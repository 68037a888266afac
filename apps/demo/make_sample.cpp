// Writes the demo's sample: an A4 page at 300 dpi in true colour (page.png) and in two levels
// (page-bilevel.tif), and an annotation file holding every kind placed on it
// (annotations.rir), into the folder named on the command line.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "apps/demo/sample_annotations.h"
#include "apps/demo/sample_page.h"
#include "host_bindings/codecs/image_io.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

namespace {

void WritePage(const Vemo& page, uao::codecs::ImageFormat format, const std::filesystem::path& path) {
  std::string why;
  if (!uao::codecs::WriteImageFile(page.GetHandle(), format, path.c_str(), &why)) {
    throw std::runtime_error(path.string() + ": " + why);
  }
}

void WriteAnnotations(const std::filesystem::path& path) {
  CUAODoc doc;
  uao::demo::AddSampleAnnotations(doc);
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive archive(&file, CArchive::store);
  doc.Serialize(archive);
  archive.Close();
  file.Close();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::unique_ptr<Vemo> page = uao::demo::DrawSamplePage();
    WritePage(*page, uao::codecs::ImageFormat::kPng, folder / "page.png");
    WritePage(*uao::demo::TwoLevelCopy(*page), uao::codecs::ImageFormat::kTiff, folder / "page-bilevel.tif");
    WriteAnnotations(folder / "annotations.rir");
  } catch (const CException& e) {
    char message[512];
    e.GetErrorMessage(message, sizeof message);
    std::fprintf(stderr, "make_sample: %s\n", message);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_sample: %s\n", e.what());
    return 2;
  }
  return 0;
}
