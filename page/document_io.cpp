/*
 * Turns annotation file bytes into documents and documents back into bytes, with archive, reader
 * and memory exceptions ending as Error values. Opening by path loads the whole file first and
 * then takes the same route as reading from memory. Saving encodes the whole document in memory
 * before it touches the disk, so a document that cannot be encoded never reaches the file writer.
 */
#include "page/document_io.h"

#include <new>

#include "document/list_block.h"
#include "host_bindings/codecs/image_io.h"
#include "page/errors.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

namespace uao {
namespace {

using document::FileReader;
using document::ReadFault;
using page::MakeError;
using page::Unnamed;

// kMalformed leaves the switch for the final return, which also serves as the answer for a value
// outside the enumeration.
ErrorCode CodeOf(ReadFault::Kind kind) {
  switch (kind) {
    case ReadFault::Kind::kUnknownVersion:
      return ErrorCode::kUnknownVersion;
    case ReadFault::Kind::kTooLarge:
      return ErrorCode::kUnsupported;
    case ReadFault::Kind::kOutOfMemory:
      return ErrorCode::kOutOfMemory;
    case ReadFault::Kind::kMalformed:
      break;
  }
  return ErrorCode::kMalformed;
}

Error ErrorOf(const ReadFault& fault, const std::string& name) {
  Error error = MakeError(CodeOf(fault.kind), name, fault.Problem());
  // Offset and expected element are filled in only where the bytes themselves are at fault; the
  // entry and version tag below are copied for every kind.
  if (fault.kind == ReadFault::Kind::kMalformed || fault.kind == ReadFault::Kind::kUnknownVersion) {
    error.offset = fault.offset;
    error.record = fault.expected;
  }
  error.annotation = fault.annotation;
  error.versionTag = fault.versionTag;
  return error;
}

// Runs a reading; a failure the reader described becomes its Error.
template <typename Reading>
Status Described(FileReader& reader, const std::string& name, Reading&& reading) {
  // The handler for CMemoryException must stay ahead of the one for its base CException, or
  // exhausted memory without a recorded fault would be reported as malformed.
  try {
    reading();
    return {};
  } catch (const CMemoryException&) {
    // A fault the reader recorded wins, since it carries its own kind and place; the plain message
    // is the fallback.
    return reader.Fault() ? ErrorOf(*reader.Fault(), name) : MakeError(ErrorCode::kOutOfMemory, name, "out of memory");
  } catch (const std::bad_alloc&) {
    return MakeError(ErrorCode::kOutOfMemory, name, "out of memory");
  } catch (const CException& e) {
    if (reader.Fault()) return ErrorOf(*reader.Fault(), name);
    return MakeError(ErrorCode::kMalformed, name, e.what());
  }
}

}  // namespace

Status ReadAnnotationFile(std::span<const uint8_t> bytes, const std::string& name, document::ListVisitor& list,
                          document::TailVisitor* tail) {
  FileReader reader(bytes);
  return Described(reader, name, [&] {
    // The list comes before the tail in the file, and the reader moves forward through it, so this
    // order is fixed.
    reader.ReadList(list);
    if (tail != nullptr) reader.ReadTail(*tail);
  });
}

Result<LoadedDocument> ReadDocument(std::span<const uint8_t> bytes, const std::string& name) {
  LoadedDocument loaded;
  FileReader reader(bytes);
  Status status = Described(reader, name, [&] {
    // Made inside the reading so that a failed allocation also becomes an Error. If reading fails
    // later, the partly filled document is freed with `loaded`.
    loaded.doc = std::make_unique<CUAODoc>();
    loaded.version = document::ReadDocument(reader, *loaded.doc).version;
  });
  if (!status) return status.GetError();
  return loaded;
}

Result<LoadedDocument> OpenDocument(const std::string& path) {
  std::string why;
  const std::optional<std::vector<uint8_t>> bytes = codecs::ReadFileBytes(path.c_str(), &why);
  if (!bytes) {
    std::string problem = Unnamed(path, why, "cannot read");
    // The code hangs on the exact text "out of memory", so that wording must match what the codec
    // reports. It is compared before `problem` is moved from.
    const ErrorCode code = problem == "out of memory" ? ErrorCode::kOutOfMemory : ErrorCode::kCannotRead;
    return MakeError(code, path, std::move(problem));
  }
  return ReadDocument(*bytes, path);
}

Result<std::vector<uint8_t>> EncodeAnnotationFile(const CObList& headFirst, int bNotified,
                                                  std::span<CUAO* const> prototypes, FileVersion version) {
  if (prototypes.size() != document::Version(version).prototypes.size()) {
    return MakeError(ErrorCode::kInvalidArgument, "document", "a file holds seven prototypes");
  }
  try {
    CMemFile memory(64 * 1024);
    CArchive ar(&memory, CArchive::store);
    document::WriteAnnotationFile(ar, headFirst, bNotified, prototypes, version);
    // Closing flushes the archive's buffer into the memory file; measured earlier, the length
    // could miss the last bytes.
    ar.Close();
    std::vector<uint8_t> bytes(static_cast<size_t>(memory.GetLength()));
    // Writing left the position at the end, so reading has to start over from the beginning.
    memory.SeekToBegin();
    if (!bytes.empty()) memory.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
  } catch (const CMemoryException&) {
    return MakeError(ErrorCode::kOutOfMemory, "document", "out of memory");
  } catch (const std::bad_alloc&) {
    return MakeError(ErrorCode::kOutOfMemory, "document", "out of memory");
  } catch (const CException& e) {
    return MakeError(ErrorCode::kCannotWrite, "document", std::string("cannot write: ") + e.what());
  }
}

Result<std::vector<uint8_t>> EncodeDocument(const CUAODoc& doc, FileVersion version) {
  // Storing reads the document only; Serialize serves both directions, so it is not const.
  auto& stored = const_cast<CUAODoc&>(doc);
  // The callee receives only a span over this array, which therefore has to live until the call
  // returns.
  const std::array<CUAO*, 7> prototypes = document::StoredPrototypes(stored, version);
  return EncodeAnnotationFile(doc.lstRir, doc.bNotified, prototypes, version);
}

Status SaveDocument(const CUAODoc& doc, const std::string& path, FileVersion version) {
  Result<std::vector<uint8_t>> bytes = EncodeDocument(doc, version);
  if (!bytes) {
    Error error = bytes.GetError();
    // Encoding names its subject "document"; here the path is known and replaces it.
    error.subject = path;
    return error;
  }
  std::string why;
  if (!codecs::WriteFileReplacing(path.c_str(), *bytes, &why)) {
    return MakeError(ErrorCode::kCannotWrite, path, Unnamed(path, why, "cannot write"));
  }
  return {};
}

}  // namespace uao
