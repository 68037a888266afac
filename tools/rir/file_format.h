// The annotation file as rir reads and writes it: the list block, the version tag, the
// notification flag and the prototype records of each version.
//
// The library's reader reads it, so that a malformed file is reported with the byte offset of
// the element that could not be read and what was found there. rir writes the newest version
// by default and the two older ones for exchange with older hosts.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "annotations/base.h"
#include "document/annotation_file.h"
#include "platform/win/types.h"

namespace uao::rir {

using document::FileVersion;
using document::FindVersionByTag;
using document::kSniffBytes;
using document::LooksLikeAnnotationFile;
using document::PrototypeSlot;
using document::Version;
using document::VersionRow;

// The row of a --version value ("2003", "98", "1"), or null.
inline const VersionRow* FindVersionByOption(std::string_view option) { return document::FindVersionByName(option); }

struct AnnotationFile {
  FileVersion version = FileVersion::k2003;
  int bNotified = 1;
  // Head (newest) first, as the list stores them.
  std::vector<std::unique_ptr<CUAO>> annotations;
  // Parallel to the version's prototype slots.
  std::vector<std::unique_ptr<CUAO>> prototypes;
};

// Default prototypes of every slot of the version.
std::vector<std::unique_ptr<CUAO>> DefaultPrototypes(FileVersion version);

// Reads a whole file; `name` names it in errors.
AnnotationFile ReadAnnotationFile(std::span<const BYTE> bytes, std::string_view name);

// What a list reader does with the entries it reads.
class ListVisitor {
 public:
  virtual ~ListVisitor() = default;
  // The object the next entry of the class is read into; it stays the visitor's. A visitor
  // may give the same object again for a later entry: reading an entry sets every field of its
  // record.
  virtual CUAO& Target(std::string_view className) = 0;
  // The entry at `index` (head first) has been read completely into `annotation`.
  virtual void Complete(size_t index, CUAO& annotation) = 0;
};

// Reads the list block only, as a search of the file does, entry by entry; a failure is raised
// after the entries before it were completed.
void ScanListBlock(std::span<const BYTE> bytes, std::string_view name, ListVisitor& visitor);

// The file's bytes; `name` names the output in errors.
std::vector<BYTE> WriteAnnotationFile(const AnnotationFile& file, std::string_view name);

}  // namespace uao::rir
