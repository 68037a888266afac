/*
 * Keeps the last fields it was given and paints them as one line of text in columns; Show compares
 * the new fields with the kept ones, so it can be called on every mouse move without flicker.
 */
#include "apps/viewer/status_bar.h"

#include "apps/viewer/gui_font.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"

namespace uao::viewer {

BEGIN_MESSAGE_MAP(StatusBar, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL StatusBar::Create(CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, kStatusBarHeight), parent, id);
}

void StatusBar::Show(const StatusFields& fields) {
  if (fields == fields_) return;
  fields_ = fields;
  Invalidate(FALSE);
}

void StatusBar::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  // A one-pixel line sets the bar off from the view above it.
  dc.FillSolidRect(client.left, client.top, client.Width(), 1, GetSysColor(COLOR_BTNSHADOW));
  SelectGuiFont(dc);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
  // Fixed columns, so the fields do not jump as their numbers change.
  const struct {
    // A reference is enough, as the array does not outlive this paint.
    const std::string& text;
    int width;
  } columns[] = {{fields_.position, 90},
                 {fields_.zoom, 60},
                 {fields_.count, 110},
                 {fields_.selected, 110},
                 {fields_.hint, client.Width()}};
  int x = 6;
  for (const auto& column : columns) {
    // Each cell ends 8 pixels before the next begins: the position runs from 6 to 88 and the zoom
    // starts at 96. The hint's width takes it past the right edge, where the window cuts it off.
    CRect cell(x, client.top + 3, x + column.width - 8, client.bottom);
    dc.DrawText(column.text.c_str(), static_cast<int>(column.text.size()), &cell,
                DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
    x += column.width;
  }
}

}  // namespace uao::viewer
