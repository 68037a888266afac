/*
 * Copies strings from one fixed section of the string file into controls found by id, so the
 * dialog's windows must exist before the call.
 */
#include "dialogs/dialog_texts.h"

#include "host_bindings/support.h"
#include "platform/afx/wnd.h"

namespace uao::dialogs {

namespace {

constexpr char kSection[] = "VEViz";

}  // namespace

void SetTexts(CWnd& dialog, std::span<const ItemText> items, const char* titleKey) {
  for (const ItemText& item : items) dialog.SetDlgItemText(item.id, LoadStringFromFile(kSection, item.key, ""));
  dialog.SetWindowText(LoadStringFromFile(kSection, titleKey, ""));
}

}  // namespace uao::dialogs
