// Our dialog templates: a dialog described in C++ (its style, caption, font and the items with
// their classes, identifiers, styles and rectangles in dialog units), compiled into a binary
// and entered as an RT_DIALOG resource of it, so that the resource functions find it by
// module and name.
//
//   constexpr uao::user::DialogItem kItems[] = {
//       {WC_BUTTONA, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 170, 7, 65, 14, IDOK},
//   };
//   constexpr uao::user::DialogTemplate kDialog = {
//       uao::user::kDialogTemplateSignature, DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION, 0,
//       0, 0, 239, 111, "Caption", "MS Sans Serif", 8, kItems};
//   const uao::user::DialogResource kResource(4001, kDialog);
#pragma once

#include <span>

#include "platform/win/resource.h"
#include "platform/win/types.h"

namespace uao::user {

// Marks the bytes of a resource as one of these templates.
inline constexpr DWORD kDialogTemplateSignature = 0x676C4455;  // "UDlg"

struct DialogItem {
  LPCSTR windowClass;  // A registered class: WC_BUTTONA, WC_EDITA, WC_STATICA, WC_COMBOBOXA, ...
  LPCSTR text;         // Null for none.
  DWORD style;         // WS_CHILD is implied.
  DWORD exStyle;
  short x, y, cx, cy;  // Dialog units.
  int id;
  // Entries given to a combo box once it exists (CB_ADDSTRING each, in this order).
  std::span<const LPCSTR> strings = {};
};

struct DialogTemplate {
  DWORD signature;  // kDialogTemplateSignature
  DWORD style;
  DWORD exStyle;
  // The client area in dialog units, placed in the owner's client coordinates (screen
  // coordinates with DS_ABSALIGN or without an owner); DS_CENTER centres it instead.
  short x, y, cx, cy;
  LPCSTR caption;
  // With DS_SETFONT the dialog and its items use this font, else the system font.
  LPCSTR fontFace;
  WORD pointSize;
  std::span<const DialogItem> items;
};

// Enters a template of static storage as the RT_DIALOG resource `id` of the binary that
// holds it; meant for a namespace-scope constant.
struct DialogResource {
  DialogResource(WORD id, const DialogTemplate& dialog);
};

// The template held by resource bytes, or null when they are not one.
const DialogTemplate* DialogTemplateFromBytes(const void* bytes, DWORD size);
// The template of the RT_DIALOG resource `name` of a module, or null.
const DialogTemplate* FindDialogTemplate(HINSTANCE module, LPCSTR name);

}  // namespace uao::user
