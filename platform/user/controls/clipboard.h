// The clipboard, within the process: what one window copies, any window of the process can
// paste. Data are global memory blocks that the clipboard owns once they are set.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

// ANSI text ending in a NUL.
constexpr UINT CF_TEXT = 1;

// Fails while the clipboard is open.
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
// Frees the data held; the clipboard must be open.
BOOL EmptyClipboard();
// Takes ownership of the block (also when it replaces an earlier block of the format) and
// returns it; null when the clipboard is not open.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The block of the format, still owned by the clipboard; null when there is none or the
// clipboard is not open.
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);

namespace uao::user {

// The clipboard's text, and setting it (both open and close the clipboard themselves). False
// when the clipboard is open elsewhere or memory ran out.
bool ReadClipboardText(std::string& text);
bool WriteClipboardText(std::string_view text);

}  // namespace uao::user
