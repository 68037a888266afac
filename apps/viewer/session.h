// One page open in a viewer window: the page, its annotation document, where the annotations
// are saved, and the history of every change made to them.
//
// Every change the viewer makes goes through here, so that it lands in the history as one
// step: the bytes of each annotation it touched before and after (history.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "apps/viewer/history.h"
#include "apps/viewer/page_file.h"
#include "document/doc.h"
#include "page/document_io.h"

namespace uao::viewer {

class Session {
 public:
  Session(OpenedPage page, std::string annotationPath, size_t historyBytes = kDefaultHistoryBytes);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  OpenedPage page;
  CUAODoc doc;
  std::string annotationPath;
  // The version the file was read in, which saving keeps.
  FileVersion version = FileVersion::k2003;
  History history;

  // Gives the prototypes of the text-bearing kinds a 12-point font at the page's resolution,
  // for a document that starts without a file: the default is 12 points on the screen, which
  // is a quarter of that size on a 300 dpi page.
  void SizeFontsForPage();

  // Unsaved changes: the content differs from what was last read or saved.
  bool Modified() const { return history.State() != savedState_; }
  void MarkSaved() { savedState_ = history.State(); }

  // The annotation being worked on: the one of the document's tracker, or null.
  CUAO* Selected() const;

  // Records that the newest `count` annotations at the head of the list were just added.
  void Added(size_t count, const std::string& what);
  // Records a change already made to the annotation, from the bytes it had before.
  void Changed(CUAO* annotation, Bytes before, const std::string& what, uint64_t mergeKey = 0);
  // Takes the annotation out of the list and deletes it, as one step.
  void Delete(CUAO* annotation, const std::string& what);
  // Runs `change` on the annotation and records what it changed; steps of the same non-zero
  // merge key that follow one another are one step. With `prototypes`, the document's
  // default properties are recorded too.
  void Change(CUAO* annotation, const std::string& what, const std::function<void()>& change, uint64_t mergeKey = 0,
              bool prototypes = false);

  bool Undo();
  bool Redo();

 private:
  uint64_t savedState_ = 0;
};

}  // namespace uao::viewer
