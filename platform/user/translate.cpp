// TranslateMessage: the characters of key presses, on a US keyboard layout.
#include <optional>

#include "platform/user/beep.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/win/code_page.h"

namespace {

// The high bit of the key state means held down; the low bit, used for Caps Lock below, means
// toggled on.
bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// The character of a key other than VK_PACKET, if it makes one.
std::optional<char> CharacterOf(WPARAM vk) {
  const bool shift = Down(VK_SHIFT);
  // Control together with Alt does not count as control: Ctrl+Alt+A gives a plain letter.
  const bool control = Down(VK_CONTROL) && !Down(VK_MENU);
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl+C gives 3, whatever Shift and Caps Lock say.
    if (control) return static_cast<char>(vk - 'A' + 1);
    const bool caps = (GetKeyState(VK_CAPITAL) & 0x0001) != 0;
    // Shift and Caps Lock cancel each other, so both together give a small letter.
    return static_cast<char>(shift != caps ? vk : vk - 'A' + 'a');
  }
  if (control) {
    switch (vk) {
      case VK_RETURN:
        return '\n';
      case VK_BACK:
        return '\x7F';
      case VK_ESCAPE:
        return '\x1B';
      default:
        return std::nullopt;
    }
  }
  if (vk >= '0' && vk <= '9') {
    static constexpr char kShifted[] = ")!@#$%^&*(";
    // The digit is the index into the shifted row: Shift+2 picks entry 2, the @ sign.
    return shift ? kShifted[vk - '0'] : static_cast<char>(vk);
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char>('0' + (vk - VK_NUMPAD0));
  struct Pair {
    WPARAM vk;
    char plain;
    char shifted;
  };
  static constexpr Pair kKeys[] = {
      {VK_SPACE, ' ', ' '},        {VK_RETURN, '\r', '\r'},   {VK_BACK, '\b', '\b'},   {VK_TAB, '\t', '\t'},
      {VK_ESCAPE, '\x1B', '\x1B'}, {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
      {VK_OEM_MINUS, '-', '_'},    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},
      {VK_OEM_4, '[', '{'},        {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
      {VK_MULTIPLY, '*', '*'},     {VK_ADD, '+', '+'},        {VK_SUBTRACT, '-', '-'}, {VK_DECIMAL, '.', '.'},
      {VK_DIVIDE, '/', '/'},
  };
  for (const Pair& p : kKeys) {
    if (p.vk == vk) return shift ? p.shifted : p.plain;
  }
  return std::nullopt;
}

}  // namespace

BOOL TranslateMessage(const MSG* lpMsg) {
  if (lpMsg == nullptr) return FALSE;
  const UINT m = lpMsg->message;
  if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP) return FALSE;
  if (m == WM_KEYUP || m == WM_SYSKEYUP) return TRUE;
  const UINT charMessage = m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  if (lpMsg->wParam == VK_PACKET) {
    const auto unit = static_cast<WCHAR>(HIWORD(static_cast<uintptr_t>(lpMsg->lParam)));
    char bytes[4] = {};
    // A character the code page cannot hold would arrive as the default character, and half
    // a surrogate pair as U+FFFD, neither of which was typed: both are refused with a beep.
    BOOL lost = FALSE;
    const bool utf8 = GetACP() == CP_UTF8;
    const int count = WideCharToMultiByte(CP_ACP, utf8 ? WC_ERR_INVALID_CHARS : 0, &unit, 1, bytes, sizeof bytes,
                                          nullptr, utf8 ? nullptr : &lost);
    if (count <= 0 || lost != FALSE) {
      MessageBeep(MB_OK);
      return TRUE;
    }
    // Each byte of a double-byte character is a character message of its own, one press each.
    const LPARAM single = (lpMsg->lParam & ~LPARAM{0xFFFF}) | 1;
    for (int i = 0; i < count; ++i) {
      PostMessageA(lpMsg->hwnd, charMessage, static_cast<BYTE>(bytes[i]), single);
    }
    return TRUE;
  }
  if (const std::optional<char> c = CharacterOf(lpMsg->wParam)) {
    PostMessageA(lpMsg->hwnd, charMessage, static_cast<BYTE>(*c), lpMsg->lParam);
  }
  return TRUE;
}
