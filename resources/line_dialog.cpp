// Dialog 4002, "Line Property": the texts here are placeholders, which the dialog replaces
// with the string file's texts when it starts. The list is owner-drawn: entry i shows a
// sample line of arrow style i, so the entries keep the order given here.
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog_template.h"
#include "platform/win/messages.h"
#include "resources/dialog_ids.h"
#include "resources/library_resources.h"

namespace {

using uao::resources::kLineStyleGroup;
using uao::resources::kLineStyleList;
using uao::resources::kLineThickerLabel;
using uao::resources::kLineThinnerLabel;
using uao::resources::kLineWidthGroup;
using uao::resources::kLineWidthSlider;

constexpr LPCSTR kArrowStyles[] = {"plain", "head arrow", "tail arrow", "head And tail arrow"};

// The styles spelled out: child and visible items; the list is a drop-down list, owner-drawn
// with fixed heights, sorted, with a vertical scroll bar.
constexpr uao::user::DialogItem kItems[] = {
    {WC_BUTTONA, "OK", 0x50010001, 0, 144, 10, 54, 14, IDOK},
    {WC_BUTTONA, "Cancel", 0x50010000, 0, 144, 29, 54, 14, IDCANCEL},
    {WC_BUTTONA, "Width", 0x50000007, 0, 7, 6, 126, 52, kLineWidthGroup},
    {TRACKBAR_CLASSA, "Slider1", 0x50010001, 0, 14, 29, 112, 20, kLineWidthSlider},
    {WC_COMBOBOXA, nullptr, 0x50210113, 0, 15, 79, 110, 61, kLineStyleList, kArrowStyles},
    {WC_BUTTONA, "Style", 0x50000007, 0, 7, 66, 126, 35, kLineStyleGroup},
    {WC_STATICA, "Thinner", 0x50020000, 0, 14, 19, 35, 8, kLineThinnerLabel},
    {WC_STATICA, "Thicker", 0x50020000, 0, 98, 19, 32, 8, kLineThickerLabel},
};

constexpr uao::user::DialogTemplate kDialog{
    uao::user::kDialogTemplateSignature, 0x80C800C0, 0, 0, 0, 207, 107, "Line Property", "MS Sans Serif", 8, kItems};

}  // namespace

namespace uao::resources {

void RegisterLineDialog() { const uao::user::DialogResource resource(kLineDialogId, kDialog); }

}  // namespace uao::resources
