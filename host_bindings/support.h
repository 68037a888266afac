// The support functions the annotations call: a line hit test, memory block copies and the
// localised texts of the string file.
#pragma once

#include "platform/afx/string.h"
#include "platform/win/types.h"

// Nonzero when the point (x, y) lies on the line from (left, top) to (right, bottom) of *line
// drawn penWidth wide: when its distance from that segment is at most half the pen width, and
// never less than 2 so that thin lines can still be hit. A segment whose ends coincide is its
// one point. The distance is compared exactly, for any coordinates; a negative pen width
// counts as 0, and a null line is never hit.
BOOL PtInLine(RECT* line, int x, int y, int penWidth);

// A new moveable block with the bytes of block, which the caller frees with GlobalFree.
// Null for a null or invalid block and when memory is exhausted.
HGLOBAL CopyHandle(HGLOBAL block);

// The text of key in section of the string file (see host_bindings/string_file.h), converted
// from UTF-8 to the ANSI code page, with '?' for characters it cannot hold. When the file or
// the key is missing: defaultText, or the key itself when defaultText is empty.
//
// The file is the one the environment variable UAO_STRINGS names; without it,
// share/uao/strings.ini beside the directory of the library (or program) that holds this
// code, and in a build tree the source tree's resources/strings.ini. The file is read once
// and read again only when its name, size or modification time changes.
CString LoadStringFromFile(CString section, CString key, CString defaultText);
