// Standard cursors and the cursor position.
#include <iterator>

#include "platform/user/input_internal.h"
#include "platform/user/window_object.h"

namespace {

// A cursor handle is the address of its entry here, so handles stay valid for the process.
struct StandardCursor {
  WORD id;
};

constexpr StandardCursor kCursors[] = {
    {IDC_ARROW}, {IDC_IBEAM},    {IDC_WAIT},        {IDC_CROSS},  {IDC_UPARROW}, {IDC_SIZE},
    {IDC_ICON},  {IDC_SIZENWSE}, {IDC_SIZENESW},    {IDC_SIZEWE}, {IDC_SIZENS},  {IDC_SIZEALL},
    {IDC_NO},    {IDC_HAND},     {IDC_APPSTARTING}, {IDC_HELP},
};

HCURSOR HandleOf(const StandardCursor& cursor) {
  return reinterpret_cast<HCURSOR>(const_cast<StandardCursor*>(
      &cursor));  // NOLINT(cppcoreguidelines-pro-type-const-cast): handles are opaque addresses
}

}  // namespace

HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  const auto id = reinterpret_cast<uintptr_t>(lpCursorName);
  if (hInstance != nullptr || id > 0xFFFF) return nullptr;
  for (const StandardCursor& cursor : kCursors) {
    if (cursor.id == id) return HandleOf(cursor);
  }
  return nullptr;
}

HCURSOR SetCursor(HCURSOR hCursor) { return std::exchange(uao::user::detail::Input().cursor, hCursor); }

HCURSOR GetCursor() { return uao::user::detail::Input().cursor; }

// Standard cursors are shared and never destroyed.
BOOL DestroyCursor(HCURSOR hCursor) { return uao::user::CursorShape(hCursor) != 0 ? TRUE : FALSE; }

int ShowCursor(BOOL bShow) {
  int& shown = uao::user::detail::Input().cursorShown;
  shown += bShow ? 1 : -1;
  return shown;
}

BOOL GetCursorPos(LPPOINT lpPoint) {
  if (lpPoint == nullptr) return FALSE;
  *lpPoint = uao::user::detail::Input().cursorPos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  uao::user::detail::Input().cursorPos = POINT{x, y};
  return TRUE;
}

namespace uao::user {

UINT CursorShape(HCURSOR hCursor) {
  for (const StandardCursor& cursor : kCursors) {
    if (HandleOf(cursor) == hCursor) return cursor.id;
  }
  return 0;
}

}  // namespace uao::user
