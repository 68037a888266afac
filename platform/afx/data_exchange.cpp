/*
 * Moves values between a dialog's variables and its controls in the direction m_bSaveAndValidate
 * gives, and checks the values read back. A DDX_ function finds its control through PrepareCtrl or
 * PrepareEditCtrl, which leaves it recorded in the CDataExchange. The DDV_ checks take no control
 * identifier, so each has to follow the DDX_ call for its value directly, or a failure would point
 * at another control. A refusal goes through Refuse, Fail and AfxThrowUserException, so the
 * exception skips the rest of the exchange.
 */
#include "platform/afx/data_exchange.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/afx/message_box.h"
#include "platform/user/controls/controls.h"

const char* CUserException::what() const noexcept { return "the user was told of a failed check"; }

void AfxThrowUserException() { throw CUserException(); }

namespace {

// Does not return, because Fail throws. Callers rely on that: the assignment after a Refuse is
// reached only with a valid value. The message box comes first so that the focus is set after it
// has closed.
void Refuse(CDataExchange* pDX, const std::string& message) {
  AfxMessageBox(message.c_str(), MB_ICONEXCLAMATION);
  pDX->Fail();
}

std::string WindowText(HWND hWnd) {
  // The extra byte is for the terminator, which GetWindowTextA counts in the buffer size but not
  // in its result. For "abc" the buffer is 4 bytes, 3 are reported and the string is cut to 3.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(hWnd)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(hWnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Only sets a text that differs, so that an unchanged control is neither redrawn nor told.
void SetText(HWND hWnd, const char* text) {
  if (WindowText(hWnd) != text) SetWindowTextA(hWnd, text);
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  // Text of blanks alone must leave here, since substr with npos as its start would throw
  // std::out_of_range.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The whole text as a number, else nothing: digits with an optional sign, blanks around.
bool ParseInteger(const std::string& text, bool allowSign, long long& out) {
  const std::string number = Trimmed(text);
  if (number.empty()) return false;
  size_t pos = 0;
  if (number[0] == '-' || number[0] == '+') {
    // Without allowSign only a minus is refused; "+5" is still accepted.
    if (!allowSign && number[0] == '-') return false;
    pos = 1;
  }
  // A sign with no digits after it is not a number.
  if (pos == number.size()) return false;
  for (size_t i = pos; i < number.size(); ++i) {
    // strtoll would stop quietly at the first other character and take "12abc" as 12, so each
    // character is checked beforehand.
    if (number[i] < '0' || number[i] > '9') return false;
  }
  // strtoll sets errno only on overflow and does not clear it, so an older error would otherwise
  // look like a failure of this text.
  errno = 0;
  out = std::strtoll(number.c_str(), nullptr, 10);
  return errno == 0;
}

}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  const HWND hWnd = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
  if (hWnd == nullptr) throw std::invalid_argument("data exchange with a control the dialog does not have");
  m_hWndLastControl = hWnd;
  // Cleared for each control, so that a combo box prepared after an edit is not sent edit messages
  // by Fail or DDV_MaxChars.
  m_bEditLastControl = FALSE;
  return hWnd;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  const HWND hWnd = PrepareCtrl(nIDC);
  // Has to come after PrepareCtrl, which resets the flag.
  m_bEditLastControl = TRUE;
  return hWnd;
}

void CDataExchange::Fail() {
  // The focus moves only when values are being read and a control has been prepared; the exception
  // is thrown in either case.
  if (m_bSaveAndValidate != FALSE && m_hWndLastControl != nullptr) {
    ::SetFocus(m_hWndLastControl);
    // The range 0 to -1 selects the whole text, so the user's next typing replaces it.
    if (m_bEditLastControl != FALSE) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

// NOLINTBEGIN(readability-identifier-naming): the class library's names of the exchange functions
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  const HWND hWnd = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate != FALSE) {
    value = WindowText(hWnd).c_str();
  } else {
    SetText(hWnd, value);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  const HWND hWnd = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate != FALSE) {
    long long parsed = 0;
    // The parse is done in 64 bits so that the range test can see values an int cannot hold:
    // "2147483648" parses but is refused as one above INT32_MAX. On refusal the variable keeps its
    // old value.
    if (!ParseInteger(WindowText(hWnd), true, parsed) || parsed < INT32_MIN || parsed > INT32_MAX) {
      Refuse(pDX, "Please enter an integer.");
    }
    value = static_cast<int>(parsed);
  } else {
    SetText(hWnd, std::to_string(value).c_str());
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
  const HWND hWnd = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate != FALSE) {
    long long parsed = 0;
    // A minus sign already fails the parse, so "-1" is refused instead of wrapping to 4294967295,
    // which is the largest value accepted.
    if (!ParseInteger(WindowText(hWnd), false, parsed) || parsed < 0 || parsed > UINT32_MAX) {
      Refuse(pDX, "Please enter a positive integer.");
    }
    value = static_cast<UINT>(parsed);
  } else {
    SetText(hWnd, std::to_string(value).c_str());
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  const HWND hWnd = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate != FALSE) {
    const std::string text = Trimmed(WindowText(hWnd));
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    // Comparing end with the end of the text refuses trailing characters, as in "1.5x". Empty text
    // needs its own test because there end equals the start, and isfinite refuses "inf" and "nan",
    // which strtod accepts.
    if (text.empty() || end != text.c_str() + text.size() || errno != 0 || !std::isfinite(parsed)) {
      Refuse(pDX, "Please enter a number.");
    }
    value = parsed;
  } else {
    char text[32];
    // Fifteen significant digits show 0.1 as "0.1" without binary rounding noise; a value that
    // needs 17 digits reads back slightly rounded.
    std::snprintf(text, sizeof text, "%.15g", value);
    SetText(hWnd, text);
  }
}

// On the way in, a value outside 0 to 2 is shown as unchecked, so 5 is sent as 0 while the
// variable itself stays 5.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  const HWND hWnd = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate != FALSE) {
    value = static_cast<int>(::SendMessageA(hWnd, BM_GETCHECK, 0, 0));
  } else {
    ::SendMessageA(hWnd, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
  }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // DoDataExchange runs for every transfer, so later passes find the object bound and leave. The
  // last recorded control is then not changed either.
  if (rControl.GetSafeHwnd() != nullptr) return;
  const HWND hWnd = pDX->PrepareCtrl(nIDC);
  // This is reported as a programming error with std::invalid_argument, not as the CUserException
  // of a refused input.
  if (!rControl.SubclassWindow(hWnd)) throw std::invalid_argument("the control already has its own object");
}

// On the way in, the cast through INT_PTR keeps -1 negative at pointer width, and CB_SETCURSEL
// with -1 clears the selection.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  const HWND hWnd = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate != FALSE) {
    index = static_cast<int>(::SendMessageA(hWnd, CB_GETCURSEL, 0, 0));
  } else {
    ::SendMessageA(hWnd, CB_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(index)), 0);
  }
}

// On the way in, CB_SELECTSTRING searches from the top and matches the beginning of an item
// without regard to case, so "Re" selects the first item starting with "re". If nothing matches,
// the selection stays as it was.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  const HWND hWnd = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate != FALSE) {
    value = WindowText(hWnd).c_str();
  } else {
    ::SendMessageA(hWnd, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value)));
  }
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
  const HWND hWnd = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate != FALSE) {
    value = static_cast<int>(::SendMessageA(hWnd, TBM_GETPOS, 0, 0));
  } else {
    ::SendMessageA(hWnd, TBM_SETPOS, TRUE, value);
  }
}

// The limit is sent only when the last control was prepared as an edit, because EM_LIMITTEXT is an
// edit control message. On the way out a text of exactly nChars passes.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (pDX->m_bSaveAndValidate != FALSE) {
    if (value.GetLength() > nChars) {
      Refuse(pDX, "Please enter no more than " + std::to_string(nChars) + " characters.");
    }
  } else if (pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl != FALSE) {
    ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
  }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  // Both bounds are allowed values, and a value on its way into the control is not checked.
  if (pDX->m_bSaveAndValidate == FALSE || (value >= minVal && value <= maxVal)) return;
  Refuse(pDX, "Please enter an integer between " + std::to_string(minVal) + " and " + std::to_string(maxVal) + ".");
}

// Comparing as unsigned keeps values above INT32_MAX, such as 3000000000, in their proper order.
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (pDX->m_bSaveAndValidate == FALSE || (value >= minVal && value <= maxVal)) return;
  Refuse(pDX, "Please enter an integer between " + std::to_string(minVal) + " and " + std::to_string(maxVal) + ".");
}
// NOLINTEND(readability-identifier-naming)
