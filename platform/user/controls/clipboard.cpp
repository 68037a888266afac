/*
 * Keeps one table of global memory blocks, keyed by format, that every function here reaches
 * through the same accessor. Emptying, setting and getting data need an earlier successful open,
 * while the format query works at any time. A block that is set belongs to the table, which frees
 * it on replacement, on emptying or at exit. The two text helpers run the whole sequence
 * themselves, from opening to closing, so they fail if the caller already has the clipboard open.
 */
#include "platform/user/controls/clipboard.h"

#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "platform/win/global_memory.h"

namespace {

struct Clipboard {
  Clipboard() = default;
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;
  // What is still held at exit is freed then.
  ~Clipboard() {
    for (auto& [format, block] : data) GlobalFree(block);
  }
  bool open = false;
  HWND owner = nullptr;
  std::map<UINT, HGLOBAL> data;
};

Clipboard& TheClipboard() {
  // The global memory tables are made first, so that they outlive the clipboard.
  static const size_t touched = uao::win::LiveGlobalBlocks();
  static_cast<void>(touched);
  static Clipboard clipboard;
  return clipboard;
}

}  // namespace

BOOL OpenClipboard(HWND hWndNewOwner) {
  Clipboard& c = TheClipboard();
  if (c.open) return FALSE;
  c.open = true;
  c.owner = hWndNewOwner;
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& c = TheClipboard();
  if (!c.open) return FALSE;
  c.open = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& c = TheClipboard();
  if (!c.open) return FALSE;
  for (auto& [format, block] : c.data) GlobalFree(block);
  c.data.clear();
  return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
  Clipboard& c = TheClipboard();
  if (!c.open || hMem == nullptr) return nullptr;
  auto [it, inserted] = c.data.emplace(uFormat, hMem);
  // Setting the handle that is already stored must not free it, or the table would keep a dead
  // block.
  if (!inserted && it->second != hMem) {
    GlobalFree(it->second);
    it->second = hMem;
  }
  return hMem;
}

HANDLE GetClipboardData(UINT uFormat) {
  Clipboard& c = TheClipboard();
  if (!c.open) return nullptr;
  const auto it = c.data.find(uFormat);
  return it == c.data.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) { return TheClipboard().data.count(format) != 0 ? TRUE : FALSE; }

namespace uao::user {

bool ReadClipboardText(std::string& text) {
  if (!OpenClipboard(nullptr)) return false;
  text.clear();
  // Without a text block the result is still true, with an empty string.
  if (HGLOBAL block = GetClipboardData(CF_TEXT)) {
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (bytes != nullptr) {
      // A block without a terminator is read only as far as it goes.
      text.assign(bytes, strnlen(bytes, GlobalSize(block)));
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return true;
}

bool WriteClipboardText(std::string_view text) {
  // One byte more for the terminator: "abc" takes four.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (block == nullptr) return false;
  auto* bytes = static_cast<char*>(GlobalLock(block));
  std::memcpy(bytes, text.data(), text.size());
  bytes[text.size()] = '\0';
  GlobalUnlock(block);
  // Until SetClipboardData takes the block it still belongs to this function, so a failed open has
  // to free it.
  if (!OpenClipboard(nullptr)) {
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  return true;
}

}  // namespace uao::user
