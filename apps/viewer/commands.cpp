/*
 * Finds tools in kTools, by enumerator as the index, so both orders must match, or by key in
 * either case.
 */
#include "apps/viewer/commands.h"

namespace uao::viewer {

const ToolInfo& InfoOf(Tool tool) { return kTools[static_cast<size_t>(tool)]; }

std::optional<Tool> ToolOfKey(char key) {
  if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
  for (const ToolInfo& info : kTools) {
    if (info.key == key) return info.tool;
  }
  return std::nullopt;
}

}  // namespace uao::viewer
