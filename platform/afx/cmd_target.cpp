/*
 * Finds the handler for a message by walking an object's chain of message maps, and runs command
 * handlers through their thunks. CCmdTarget's own empty map ends the chain.
 */
#include "platform/afx/cmd_target.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {

template <class Match>
const AFX_MSGMAP_ENTRY* Find(const AFX_MSGMAP* map, Match matches) {
  for (; map != nullptr; map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
    // A null pfn marks the end of a table, so a real entry must never have one.
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn != nullptr; ++entry) {
      if (matches(*entry)) return entry;
    }
  }
  return nullptr;
}

}  // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage) const {
  // Commands also need an identifier and a code to match, which OnCmdMsg compares.
  if (nMessage == WM_COMMAND) return nullptr;
  return Find(GetMessageMap(), [nMessage](const AFX_MSGMAP_ENTRY& e) { return e.nMessage == nMessage; });
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode) const {
  // Cutting both sides to a word lets a negative code match: -1 and 0xFFFF compare equal.
  const auto code = static_cast<WORD>(nCode);
  return Find(GetMessageMap(),
              [&](const AFX_MSGMAP_ENTRY& e) { return e.nMessage == nMessage && static_cast<WORD>(e.nCode) == code; });
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* /*pExtra*/, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Notification codes travel in a word of wParam, so only that word is compared.
  const auto code = static_cast<WORD>(nCode);
  const AFX_MSGMAP_ENTRY* entry = Find(GetMessageMap(), [&](const AFX_MSGMAP_ENTRY& e) {
    return e.nMessage == WM_COMMAND && static_cast<WORD>(e.nCode) == code && nID >= e.nID && nID <= e.nLastID;
  });
  if (entry == nullptr) return FALSE;
  if (pHandlerInfo != nullptr) {
    *pHandlerInfo = {this, entry->pfn};
    return TRUE;
  }
  // wParam is rebuilt because range thunks take the identifier from its low word.
  entry->pfn(*this, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), code), 0);
  return TRUE;
}
