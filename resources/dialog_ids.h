// The identifiers of the library's two dialog templates and of their items, shared by the
// templates and the dialog classes that run them.
#pragma once

#include "platform/win/types.h"

namespace uao::resources {

// The sticky-note dialog: the note's text, its font and background, and whether it sizes
// itself to the text.
inline constexpr WORD kStickyNoteDialogId = 4001;
inline constexpr int kNoteLabel = 4003;
inline constexpr int kNoteText = 2159;
inline constexpr int kNoteFontButton = 2161;
inline constexpr int kNoteBackgroundButton = 2197;
inline constexpr int kNoteAutoAdjust = 2204;

// The line property dialog: the pen width on a slider and the arrow style in a list of
// sample lines.
inline constexpr WORD kLineDialogId = 4002;
inline constexpr int kLineWidthGroup = 4000;
inline constexpr int kLineThinnerLabel = 4001;
inline constexpr int kLineThickerLabel = 4002;
inline constexpr int kLineWidthSlider = 2199;
inline constexpr int kLineStyleList = 2179;
inline constexpr int kLineStyleGroup = 1011;

// The command a host sends a dialog to ask for its help.
inline constexpr int kHelpCommand = 2425;

}  // namespace uao::resources
