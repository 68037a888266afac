// The viewer's commands (WM_COMMAND identifiers) and its tools, with their keys and names.
#pragma once

#include <array>
#include <optional>

#include "platform/win/types.h"

namespace uao::viewer {

enum class Tool {
  kSelect,
  kMark,
  kHighlight,
  kBookmark,
  kSticker,
  kText,
  kLine,
  kStroke,
  kTextStamp,
  kBmpStamp,
  kMaskedStamp
};

struct ToolInfo {
  Tool tool;
  char key;  // the key that picks the tool (upper case)
  const char* label;
  const char* tip;
};

inline constexpr std::array<ToolInfo, 11> kTools{{
    {Tool::kSelect, 'V', "Sel", "Select, move and resize (V or Esc)"},
    {Tool::kMark, 'M', "Mark", "Area mark (M)"},
    {Tool::kHighlight, 'H', "High", "Text highlight (H)"},
    {Tool::kBookmark, 'B', "Book", "Bookmark (B)"},
    {Tool::kSticker, 'N', "Note", "Sticky note (N)"},
    {Tool::kText, 'T', "Text", "Free text (T)"},
    {Tool::kLine, 'L', "Line", "Line; Shift+L cycles the arrow style (L)"},
    {Tool::kStroke, 'F', "Free", "Freehand stroke (F)"},
    {Tool::kTextStamp, 'S', "Stamp", "Text stamp (S)"},
    {Tool::kBmpStamp, 'P', "Bmp", "Bitmap stamp from a file (P)"},
    {Tool::kMaskedStamp, 'K', "Mask", "Masked bitmap stamp from a file (K)"},
}};

const ToolInfo& InfoOf(Tool tool);
std::optional<Tool> ToolOfKey(char key);

// Command identifiers; a tool's is kToolBase plus its place in kTools.
enum Command : UINT {
  kOpen = 100,
  kSave,
  kSaveAs,
  kExport,
  kUndo,
  kRedo,
  kDelete,
  kCopy,
  kCut,
  kPaste,
  kSelectTop,
  kProperties,
  kNoteDialog,
  kFontDialog,
  kLineDialog,
  kColorDialog,
  kZoomIn,
  kZoomOut,
  kZoomActual,
  kFitWidth,
  kFitPage,
  kPreviousPage,
  kNextPage,
  kArrowStyle,
  kCodePage1252,
  kCodePage932,
  kToolBase = 200,
  // A page of the recent list is kRecentBase plus its place in it.
  kRecentBase = 300,
};

}  // namespace uao::viewer
