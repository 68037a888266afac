// The caret: one per thread, drawn when the screen is composed.
#include "platform/user/input_internal.h"
#include "platform/user/window_object.h"

using uao::user::detail::Caret;
using uao::user::detail::FindWindowObject;

namespace {

constexpr UINT kDefaultBlinkTime = 530;
UINT g_blinkTime = kDefaultBlinkTime;

Caret& TheCaret() { return uao::user::detail::Input().caret; }

// Tells the display that the caret's window looks different now.
void Touch() {
  if (TheCaret().window != nullptr) uao::user::detail::NotifyChanged(TheCaret().window);
}

}  // namespace

namespace uao::user::detail {

bool ShownCaret(HWND& window, RECT& rect) {
  const Caret& caret = TheCaret();
  if (caret.window == nullptr || caret.hidden > 0 || !IsWindowVisible(caret.window)) return false;
  window = caret.window;
  rect = RECT{caret.pos.x, caret.pos.y, caret.pos.x + caret.width, caret.pos.y + caret.height};
  return true;
}

}  // namespace uao::user::detail

BOOL CreateCaret(HWND hWnd, HBITMAP /*hBitmap*/, int nWidth, int nHeight) {
  if (FindWindowObject(hWnd) == nullptr) return FALSE;
  DestroyCaret();
  // A thin caret of the platform is one pixel wide; a default height of one line of the
  // system font is what a zero height stands for.
  constexpr int kLineHeight = 16;
  TheCaret() = Caret{hWnd, nWidth > 0 ? nWidth : 1, nHeight > 0 ? nHeight : kLineHeight, POINT{}, 1};
  return TRUE;
}

BOOL DestroyCaret() {
  if (TheCaret().window == nullptr) return FALSE;
  Touch();
  TheCaret() = Caret{};
  return TRUE;
}

BOOL ShowCaret(HWND hWnd) {
  Caret& caret = TheCaret();
  if (caret.window == nullptr || (hWnd != nullptr && hWnd != caret.window) || caret.hidden == 0) return FALSE;
  if (--caret.hidden == 0) Touch();
  return TRUE;
}

BOOL HideCaret(HWND hWnd) {
  Caret& caret = TheCaret();
  if (caret.window == nullptr || (hWnd != nullptr && hWnd != caret.window)) return FALSE;
  if (caret.hidden++ == 0) Touch();
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  Caret& caret = TheCaret();
  if (caret.window == nullptr) return FALSE;
  caret.pos = POINT{x, y};
  if (caret.hidden == 0) Touch();
  return TRUE;
}

BOOL GetCaretPos(LPPOINT lpPoint) {
  if (lpPoint == nullptr || TheCaret().window == nullptr) return FALSE;
  *lpPoint = TheCaret().pos;
  return TRUE;
}

UINT GetCaretBlinkTime() { return g_blinkTime; }

BOOL SetCaretBlinkTime(UINT uMSeconds) {
  g_blinkTime = uMSeconds;
  return TRUE;
}
