// The viewer's file chooser: a small dialog in which a path is typed, for Open, Save As, the
// burned export and a stamp's picture; Save As also offers the file version.
#pragma once

#include <optional>
#include <string>

#include "page/document_io.h"
#include "platform/afx/dialog.h"

namespace uao::viewer {

struct FileChoice {
  std::string path;
  FileVersion version = FileVersion::k2003;
};

// Asks for a path under the caption, starting from `path`; with `askVersion` the version list
// starts at `version`. Nothing when cancelled or left empty.
std::optional<FileChoice> ChooseFile(CWnd* owner, const char* caption, const std::string& path, bool askVersion = false,
                                     FileVersion version = FileVersion::k2003);

// What to do with unsaved changes before a page goes: IDYES saves, IDNO discards, IDCANCEL
// keeps the page open.
int AskSaveChanges(CWnd* owner, const std::string& annotationPath);

}  // namespace uao::viewer
