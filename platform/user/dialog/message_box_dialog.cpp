/*
 * Builds a dialog template in memory for a message box and runs it modally. The type selects the
 * buttons, the text is measured in pixels and converted to dialog units, and the buttons are laid
 * out in a centred row below it. The Box with the button list lives on the stack of
 * MessageBoxDialog and reaches BoxProc through the init parameter, so that commands can be checked
 * against the buttons. An outcome that matches no button is turned into the box's dismissal
 * answer.
 */
#include "platform/user/dialog/message_box_dialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace uao::user {
namespace {

struct ButtonLayout {
  int id;
  LPCSTR text;
};

std::vector<ButtonLayout> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return {{IDOK, "OK"}};
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    // The empty list makes MessageBoxDialog return 0 before anything calls front() on it.
    default:
      return {};
  }
}

struct Box {
  std::vector<ButtonLayout> buttons;
  int defaultId = IDOK;
  bool HasCancel() const {
    return std::any_of(buttons.begin(), buttons.end(), [](const ButtonLayout& b) { return b.id == IDCANCEL; });
  }
  // What a box ends with when nobody answers it.
  int Dismissed() const {
    if (HasCancel()) return IDCANCEL;
    // Needs at least one button. The first one stands for dismissal, except that a Yes/No box
    // answers No.
    return buttons.front().id == IDYES ? IDNO : buttons.front().id;
  }
};

INT_PTR BoxProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    const auto* box = reinterpret_cast<const Box*>(lParam);
    // Only WM_INITDIALOG carries the pointer, so it is stored for the commands that follow.
    SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
    if (const HWND button = GetDlgItem(hDlg, box->defaultId)) SetDialogFocus(hDlg, button);
    // FALSE keeps the dialog manager from choosing a focus of its own over the one just set.
    return FALSE;
  }
  if (msg != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
  const auto* box = reinterpret_cast<const Box*>(GetWindowLongPtrA(hDlg, DWLP_USER));
  if (box == nullptr) return FALSE;
  const int id = LOWORD(wParam);
  const bool isButton =
      std::any_of(box->buttons.begin(), box->buttons.end(), [id](const ButtonLayout& b) { return b.id == id; });
  if (isButton) {
    EndDialog(hDlg, id);
  } else if (id == IDCANCEL && box->buttons.front().id == IDOK && box->buttons.size() == 1) {
    EndDialog(hDlg, IDOK);
  }
  // An IDCANCEL in a Yes/No or Abort/Retry/Ignore box gets here without EndDialog: the command is
  // used up and the box stays open.
  return TRUE;
}

// Dialog units that hold a length in pixels.
short Units(LONG pixels, LONG base, LONG perBase) {
  // Rounds up so the text is not cut off: 100 pixels at base 6 with 4 units per base give (400 +
  // 5) / 6 = 67 units, while 66 would cover just 99 pixels. The lower limit of 1 avoids a division
  // by zero.
  return static_cast<short>((pixels * perBase + base - 1) / std::max<LONG>(1, base));
}

}  // namespace

int MessageBoxDialog(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  Box box{ButtonsOf(type), IDOK};
  if (box.buttons.empty()) return 0;
  // The default button's index is in bits 8 to 11 and is limited to the buttons present:
  // MB_DEFBUTTON3 gives 2, which becomes 1 in an OK/Cancel box.
  const size_t defaultIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, box.buttons.size() - 1);
  box.defaultId = box.buttons[defaultIndex].id;
  RegisterControlClasses();

  // The text is measured in the dialog's font, wrapped at 280 pixels.
  constexpr int kFontPoints = 8;
  constexpr char kFace[] = "MS Sans Serif";
  // A negative height asks for the character height, here points * DPI / 72 rounded to nearest: 8
  // points at 96 DPI give -(1536 + 72) / 144 = -11.
  HFONT font = CreateFontA(-(2 * kFontPoints * uao::gdi::ScreenDpi() + 72) / 144, 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                           FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, kFace);
  const SIZE units = DialogBaseUnits(font);
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  RECT extent{0, 0, 280, 0};
  const char* body = text != nullptr ? text : "";
  // DT_CALCRECT draws nothing and writes the needed size into extent. DT_NOPREFIX matches the
  // SS_NOPREFIX of the text item, so ampersands are measured as they are shown.
  DrawTextA(dc, body, -1, &extent, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  // The font has to be out of the device context before it is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);

  constexpr short kMargin = 7;
  constexpr short kButtonWidth = 50;
  constexpr short kButtonHeight = 14;
  constexpr short kGap = 4;
  const short textWidth = std::max<short>(Units(extent.right, units.cx, 4), 1);
  // A dialog unit is a quarter of the base width and an eighth of the base height, so the minimum
  // of 8 keeps one line even for empty text.
  const short textHeight = std::max<short>(Units(extent.bottom, units.cy, 8), 8);
  const auto count = static_cast<short>(box.buttons.size());
  const auto buttonsWidth = static_cast<short>(count * kButtonWidth + (count - 1) * kGap);
  const auto width = static_cast<short>(std::max(textWidth, buttonsWidth) + 2 * kMargin);
  const auto buttonsTop = static_cast<short>(kMargin + textHeight + 8);

  std::vector<DialogItem> items;
  items.push_back(
      {WC_STATICA, body, SS_LEFT | SS_NOPREFIX | WS_VISIBLE, 0, kMargin, kMargin, textWidth, textHeight, IDC_STATIC});
  // Three buttons take 3 * 50 + 2 * 4 = 158 units; with short text the width is 172, and the row
  // starts at (172 - 158) / 2 = 7, right at the margin.
  auto x = static_cast<short>((width - buttonsWidth) / 2);
  for (const ButtonLayout& b : box.buttons) {
    const DWORD kind = b.id == box.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    items.push_back(
        {WC_BUTTONA, b.text, kind | WS_VISIBLE | WS_TABSTOP, 0, x, buttonsTop, kButtonWidth, kButtonHeight, b.id});
    x = static_cast<short>(x + kButtonWidth + kGap);
  }
  const DialogTemplate dialog{kDialogTemplateSignature,
                              DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                              0,
                              0,
                              0,
                              width,
                              static_cast<short>(buttonsTop + kButtonHeight + kMargin),
                              caption != nullptr ? caption : "Error",
                              kFace,
                              kFontPoints,
                              items};
  // The template, its items and the box are locals, which is enough because this call returns only
  // after the dialog has ended.
  const INT_PTR result = DialogBoxIndirectParamA(nullptr, &dialog, owner, BoxProc, reinterpret_cast<LPARAM>(&box));
  // A box without a Cancel button that was cancelled anyway (input ran out) is dismissed.
  if (result == IDCANCEL && !box.HasCancel()) return box.Dismissed();
  // A dialog that could not be created gives -1 and is answered as dismissed.
  return result > 0 ? static_cast<int>(result) : box.Dismissed();
}

}  // namespace uao::user
