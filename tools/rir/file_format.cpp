/*
 * Turns the bytes of an annotation file into an AnnotationFile and back, leaving the parsing and
 * encoding to the library. On reading, ListAdapter passes the library's callbacks to one of rir's
 * visitors, while Collector and TailCollector store what they are given in the AnnotationFile. An
 * object is made before its record is read, because the reader fills the object that the callback
 * returns. A class name for which NewAnnotation gives null ends the work through Fail.
 */
#include "tools/rir/file_format.h"

#include "page/document_io.h"
#include "platform/afx/oblist.h"
#include "tools/rir/error.h"
#include "tools/rir/fields.h"

namespace uao::rir {
namespace {

// Hands the library reader's entries to a visitor of rir's.
class ListAdapter : public document::ListVisitor {
 public:
  explicit ListAdapter(rir::ListVisitor& visitor) : visitor_(visitor) {}
  CUAO& Target(const CRuntimeClass& classRef) override { return visitor_.Target(classRef.m_lpszClassName); }
  void Complete(uint64_t index, CUAO& annotation) override { visitor_.Complete(index, annotation); }

 private:
  rir::ListVisitor& visitor_;
};

// Keeps every entry in a list of new objects.
class Collector : public rir::ListVisitor {
 public:
  explicit Collector(std::vector<std::unique_ptr<CUAO>>& annotations) : annotations_(annotations) {}
  // Makes a new object for every entry, since the list keeps them all. pending_ owns it until
  // Complete moves it into the list, so an entry that fails halfway never joins the list.
  CUAO& Target(std::string_view className) override {
    pending_.reset(NewAnnotation(className));
    if (pending_ == nullptr) Fail(className, "is not a registered annotation class");
    return *pending_;
  }
  void Complete(size_t, CUAO&) override { annotations_.push_back(std::move(pending_)); }

 private:
  std::vector<std::unique_ptr<CUAO>>& annotations_;
  std::unique_ptr<CUAO> pending_;
};

// The version, the flag and new prototypes.
class TailCollector : public document::TailVisitor {
 public:
  explicit TailCollector(AnnotationFile& file) : file_(file) {}
  void Versioned(const VersionRow& row) override { file_.version = row.version; }
  void Notified(int bNotified) override { file_.bNotified = bNotified; }
  CUAO& Prototype(size_t /*index*/, const PrototypeSlot& slot) override {
    std::unique_ptr<CUAO> prototype(NewAnnotation(slot.className));
    if (prototype == nullptr) Fail(slot.className, "is not a registered annotation class");
    // The vector owns the prototype before its record is read. The reference returned stays good
    // when the vector grows, since only the pointers move.
    file_.prototypes.push_back(std::move(prototype));
    return *file_.prototypes.back();
  }

 private:
  AnnotationFile& file_;
};

}  // namespace

std::vector<std::unique_ptr<CUAO>> DefaultPrototypes(FileVersion version) {
  std::vector<std::unique_ptr<CUAO>> prototypes;
  for (const PrototypeSlot& slot : Version(version).prototypes) {
    prototypes.emplace_back(NewAnnotation(slot.className));
    if (prototypes.back() == nullptr) Fail(slot.className, "is not a registered annotation class");
  }
  return prototypes;
}

AnnotationFile ReadAnnotationFile(std::span<const BYTE> bytes, std::string_view name) {
  AnnotationFile file;
  Collector collector(file.annotations);
  ListAdapter list(collector);
  TailCollector tail(file);
  // The uao:: is needed: the plain name would find the rir function being defined here.
  Take(uao::ReadAnnotationFile(bytes, std::string(name), list, &tail));
  return file;
}

void ScanListBlock(std::span<const BYTE> bytes, std::string_view name, ListVisitor& visitor) {
  ListAdapter list(visitor);
  Take(uao::ReadAnnotationFile(bytes, std::string(name), list, nullptr));
}

std::vector<BYTE> WriteAnnotationFile(const AnnotationFile& file, std::string_view name) {
  CObList list;
  // The list and the vector below borrow plain pointers; `file` goes on owning the objects. Adding
  // at the tail keeps the head-first order.
  for (const auto& annotation : file.annotations) list.AddTail(annotation.get());
  std::vector<CUAO*> prototypes;
  for (const auto& prototype : file.prototypes) prototypes.push_back(prototype.get());
  Result<std::vector<uint8_t>> bytes = EncodeAnnotationFile(list, file.bNotified, prototypes, file.version);
  if (!bytes) Fail(name, bytes.GetError().problem);
  return std::move(bytes).Value();
}

}  // namespace uao::rir
