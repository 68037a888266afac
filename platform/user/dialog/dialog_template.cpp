/*
 * Enters dialog templates as resources of the binary that contains them and finds them again by
 * module and name, accepting the bytes only after a check of size and signature.
 */
#include "platform/user/dialog/dialog_template.h"

namespace uao::user {

DialogResource::DialogResource(WORD id, const DialogTemplate& dialog) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&dialog);
  // Only the struct's own bytes are registered; the strings and items it points to must stay
  // alive.
  uao::win::RegisterResource(uao::win::ModuleOfAddress(bytes), RT_DIALOG, MAKEINTRESOURCEA(id),
                             std::span<const BYTE>(bytes, sizeof dialog));
}

const DialogTemplate* DialogTemplateFromBytes(const void* bytes, DWORD size) {
  // The size is checked first, so the signature is never read past the end of the bytes.
  if (bytes == nullptr || size != sizeof(DialogTemplate)) return nullptr;
  const auto* dialog = static_cast<const DialogTemplate*>(bytes);
  return dialog->signature == kDialogTemplateSignature ? dialog : nullptr;
}

const DialogTemplate* FindDialogTemplate(HINSTANCE module, LPCSTR name) {
  HRSRC found = FindResourceA(module, name, RT_DIALOG);
  if (found == nullptr) return nullptr;
  HGLOBAL loaded = LoadResource(module, found);
  return loaded != nullptr ? DialogTemplateFromBytes(LockResource(loaded), SizeofResource(module, found)) : nullptr;
}

}  // namespace uao::user
