// The dialog item helpers: text, numbers and check states of items by identifier.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/user/dialog/dialog.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"

LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // A missing item gives 0, which the caller cannot tell from an item that answered 0.
  const HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item != nullptr ? SendMessageA(item, Msg, wParam, lParam) : 0;
}

BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
  const HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item != nullptr ? SetWindowTextA(item, lpString) : FALSE;
}

UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
  const HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (item == nullptr) {
    // The caller gets a valid empty string even when the item does not exist.
    if (lpString != nullptr && cchMax > 0) lpString[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(item, lpString, cchMax));
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  // The longest text is "-2147483648", 11 characters and a terminator.
  char text[16];
  if (bSigned != FALSE) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(uValue));
  } else {
    std::snprintf(text, sizeof text, "%u", uValue);
  }
  return SetDlgItemTextA(hDlg, nIDDlgItem, text);
}

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  // Failure is recorded first, so every early return below reports it. Only the flag separates a
  // real 0 from a failed translation.
  if (lpTranslated != nullptr) *lpTranslated = FALSE;
  const HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (item == nullptr) return 0;
  // The extra byte is room for the terminator; the resize below trims the string to the characters
  // actually copied.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(item)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(item, text.data(), static_cast<int>(text.size()))));
  size_t first = 0;
  while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
  size_t last = text.size();
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  const std::string number = text.substr(first, last - first);
  if (number.empty()) return 0;
  // Digits only, with a sign only where the caller takes signed numbers.
  size_t digits = 0;
  if (bSigned != FALSE && number[0] == '-') digits = 1;
  // A lone "-" has no digits. A leading "+" fails the digit test below.
  if (digits == number.size()) return 0;
  for (size_t i = digits; i < number.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(number[i])) == 0) return 0;
  }
  // strtoll reports overflow through errno but does not clear it on success, so an old error would
  // reject a good number.
  errno = 0;
  const long long value = std::strtoll(number.c_str(), nullptr, 10);
  const bool inRange = errno == 0 && (bSigned != FALSE ? value >= INT32_MIN && value <= INT32_MAX
                                                       : value >= 0 && value <= static_cast<long long>(UINT32_MAX));
  if (!inRange) return 0;
  if (lpTranslated != nullptr) *lpTranslated = TRUE;
  // A negative value is returned as its unsigned bit pattern: -5 becomes 4294967291, and the
  // caller casts it back to int.
  return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  const HWND item = GetDlgItem(hDlg, nIDButton);
  if (item == nullptr) return FALSE;
  SendMessageA(item, BM_SETCHECK, uCheck, 0);
  // TRUE only says that the item exists; the button's answer is not looked at.
  return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  return static_cast<UINT>(SendDlgItemMessageA(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}
