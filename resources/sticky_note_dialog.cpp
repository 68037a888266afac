// Dialog 4001, "Sticky Note": the texts here are placeholders, which the dialog replaces with
// the string file's texts when it starts.
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog_template.h"
#include "platform/win/messages.h"
#include "resources/dialog_ids.h"
#include "resources/library_resources.h"

namespace {

using uao::resources::kNoteAutoAdjust;
using uao::resources::kNoteBackgroundButton;
using uao::resources::kNoteFontButton;
using uao::resources::kNoteLabel;
using uao::resources::kNoteText;

constexpr DWORD kItem = WS_CHILD | WS_VISIBLE;
// For items that Tab stops at; the "Note :" label uses kItem alone, so Tab passes it by.
constexpr DWORD kTab = kItem | WS_TABSTOP;

// The order here is the tab order, from the note's text through the buttons to the check box.
// ES_WANTRETURN makes Enter start a new line in the text instead of pressing the default button,
// OK.
constexpr uao::user::DialogItem kItems[] = {
    {WC_STATICA, "Note :", SS_LEFT | kItem, 0, 7, 4, 82, 8, kNoteLabel},
    {WC_EDITA, nullptr, ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | kTab, 0, 7, 15, 155, 69, kNoteText},
    {WC_BUTTONA, "OK", BS_DEFPUSHBUTTON | kTab, 0, 170, 7, 65, 14, IDOK},
    {WC_BUTTONA, "Cancel", BS_PUSHBUTTON | kTab, 0, 170, 25, 65, 14, IDCANCEL},
    {WC_BUTTONA, "Font...", BS_PUSHBUTTON | kTab, 0, 170, 61, 65, 14, kNoteFontButton},
    {WC_BUTTONA, "Background...", BS_PUSHBUTTON | kTab, 0, 170, 79, 65, 14, kNoteBackgroundButton},
    {WC_BUTTONA, "Automatically Adjust the Size", BS_AUTOCHECKBOX | kTab, 0, 9, 93, 153, 10, kNoteAutoAdjust},
};

// The size, 239 x 111, is in dialog units, which scale with the font: another face or point size
// would resize the whole dialog. DS_SETFONT is what makes the face and size count.
constexpr uao::user::DialogTemplate kDialog{uao::user::kDialogTemplateSignature,
                                            DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                            0,
                                            0,
                                            0,
                                            239,
                                            111,
                                            "Sticky Note",
                                            "MS Sans Serif",
                                            8,
                                            kItems};

}  // namespace

namespace uao::resources {

// The local object is gone when the function returns, so the registration has to outlast it;
// kDialog and kItems have static storage and stay valid for that.
void RegisterStickyNoteDialog() { const uao::user::DialogResource resource(kStickyNoteDialogId, kDialog); }

}  // namespace uao::resources
