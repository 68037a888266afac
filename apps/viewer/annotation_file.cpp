/*
 * Moves annotations between a page's annotation file and the open document, raising the page API's
 * error messages as std::runtime_error. Reading parses the bytes into a separate document first
 * and then transfers its contents, so a file that fails to parse is reported before the open
 * document is touched.
 */
#include "apps/viewer/annotation_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "apps/viewer/records.h"
#include "document/doc.h"

namespace uao::viewer {

bool ReadAnnotations(CUAODoc& doc, const std::string& path, FileVersion* version) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": " + std::strerror(errno));
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error(path + ": cannot be read");
  Result<LoadedDocument> loaded = ReadDocument(bytes, path);
  if (!loaded) throw std::runtime_error(loaded.GetError().Message());
  CUAODoc& from = *loaded->doc;
  // The file's annotations move over in their order; the flag and the prototypes come along.
  while (from.lstRir.GetCount() > 0) doc.lstRir.AddTail(from.lstRir.RemoveHead());
  doc.bNotified = from.bNotified;
  // The prototypes travel as stored bytes; bModified is cleared after this, whatever the steps
  // before did to it.
  LoadPrototypes(doc, StorePrototypes(from));
  doc.bModified = 0;
  if (version != nullptr) *version = loaded->version;
  return true;
}

void WriteAnnotations(const CUAODoc& doc, const std::string& path, FileVersion version) {
  const Status saved = SaveDocument(doc, path, version);
  if (!saved) throw std::runtime_error(saved.GetError().Message());
}

}  // namespace uao::viewer
