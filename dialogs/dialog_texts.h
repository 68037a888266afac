// The labels of the property dialogs come from the string file, section "VEViz": the texts
// in the templates are placeholders.
#pragma once

#include <span>

class CWnd;

namespace uao::dialogs {

struct ItemText {
  int id;
  const char* key;
};

// Gives each item its key's text, in order, then the dialog its title; a missing key shows
// what the string file answers for it.
void SetTexts(CWnd& dialog, std::span<const ItemText> items, const char* titleKey);

}  // namespace uao::dialogs
