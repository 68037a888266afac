// Everything a host needs, in one include: <uao/uao.h>. It gives every class and function of
// the interface: the annotations, the document and its list, the trackers, the in-place
// editor and the dialogs, the class library under them (the CDC and CGdiObject families,
// windows, files, archives, exceptions), the image object, the DIB and support functions,
// and reading and writing page images (host_bindings/codecs/image_io.h). The high-level page
// API is <uao/page.h>; the SDL2 display driver, which needs SDL2, is
// platform/display/sdl_driver.h in libuao_display_sdl.
//
// Each layer's public headers, bottom up; a layer adds its headers here when it gains them.
// Headers a layer keeps for its own files (font caches, window objects) stay out.
//
// Ownership, as the interface sets it: a document owns its annotations and its current
// tracker; a tracker returned by MakeTracker, an image returned by DrawToMask and a block
// returned by the blob operations are the caller's; a bitmap stamp owns its picture blocks
// and only lends them to image objects; the free text owns its CMyEdit while it is edited.
//
// Process-wide state: CUAO::iResolution (the page resolution), CUAO::iLogPixsY and the sticky
// notes' fit flag are shared by every document and every thread, as the interface has them;
// set them before threads start. Everything else a document needs is its own.
#pragma once

#include "platform/win/windows.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

#include "platform/user/input.h"
#include "platform/user/input_source.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal.h"
#include "platform/user/paint.h"
#include "platform/user/screen.h"
#include "platform/user/window.h"

#include "platform/user/controls/clipboard.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dialog/dialog_template.h"
#include "platform/user/dialog/message_box_dialog.h"

#include "platform/afx/archive.h"
#include "platform/afx/button.h"
#include "platform/afx/cmd_target.h"
#include "platform/afx/color_dialog.h"
#include "platform/afx/combo_box.h"
#include "platform/afx/data_exchange.h"
#include "platform/afx/dc.h"
#include "platform/afx/dialog.h"
#include "platform/afx/edit.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/file.h"
#include "platform/afx/font.h"
#include "platform/afx/font_dialog.h"
#include "platform/afx/gdi_object.h"
#include "platform/afx/geometry.h"
#include "platform/afx/mbstring.h"
#include "platform/afx/message_box.h"
#include "platform/afx/message_box_dialogs.h"
#include "platform/afx/object.h"
#include "platform/afx/oblist.h"
#include "platform/afx/rect_tracker.h"
#include "platform/afx/slider_ctrl.h"
#include "platform/afx/static.h"
#include "platform/afx/string.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"

#include "platform/display/headless.h"

#include "host_bindings/codecs/image_io.h"
#include "host_bindings/image.h"
#include "host_bindings/long_time.h"
#include "host_bindings/support.h"

#include "annotations/base.h"
#include "annotations/bmp_stamp.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/masked_stamp.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "annotations/text.h"
#include "annotations/text_stamp.h"

#include "trackers/bmp_stamp_tracker.h"
#include "trackers/line_tracker.h"
#include "trackers/rect_tracker.h"
#include "trackers/sticker_tracker.h"
#include "trackers/text_stamp_tracker.h"
#include "trackers/text_tracker.h"

#include "editor/in_place_edit.h"

#include "dialogs/line_dialog.h"
#include "dialogs/sticker_dialog.h"

#include "document/doc.h"
#include "document/list.h"

#include "interchange/interchange.h"
