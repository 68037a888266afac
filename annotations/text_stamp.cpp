/*
 * Keeps a stamp's template in strRawText and its formatted result in strText, and stores both.
 * SetText replaces the template and runs FormatText, which fills in the current date and time;
 * copying, assigning and serializing carry the finished text along without formatting it again.
 */
#include "annotations/text_stamp.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "annotations/record.h"
#include "annotations/text_search.h"
#include "platform/afx/archive.h"
#include "platform/win/date_format.h"

using uao::annotations::Family;
using uao::annotations::SerializeField;
using uao::annotations::SerializeString;

namespace {

constexpr DWORD kDefaultStampValue = 0x00008080;

// Every `placeholder` in `text` replaced by `value`, scanning left to right; what is inserted
// is not scanned again.
std::string ReplaceAll(std::string_view text, std::string_view placeholder, std::string_view value) {
  std::string out;
  size_t from = 0;
  // For "On %d!" the first match is at 3: "On " and the value are appended, from becomes 5, and
  // the tail "!" is added after the loop. The placeholder must not be empty, or from would stop
  // advancing.
  for (size_t at = text.find(placeholder); at != std::string_view::npos; at = text.find(placeholder, from)) {
    out.append(text.substr(from, at - from));
    out.append(value);
    from = at + placeholder.size();
  }
  out.append(text.substr(from));
  return out;
}

std::string DateText(const CLongTime& now) {
  SYSTEMTIME date{};
  date.wYear = static_cast<WORD>(now.GetYear());
  date.wMonth = static_cast<WORD>(now.GetMonth());
  date.wDay = static_cast<WORD>(now.GetDay());
  date.wHour = static_cast<WORD>(now.GetHour());
  date.wMinute = static_cast<WORD>(now.GetMinute());
  date.wSecond = static_cast<WORD>(now.GetSecond());
  char buffer[40] = {};
  // The quoted slashes are literal text. A result of 0 means failure and becomes an empty string.
  const int written =
      GetDateFormatA(LOCALE_USER_DEFAULT, 0, &date, "M'/'d'/'yyyy", buffer, static_cast<int>(sizeof buffer));
  return written > 0 ? std::string(buffer) : std::string();
}

std::string TimeText(const CLongTime& now) {
  char buffer[40] = {};
  // No zero padding: five minutes and seven seconds past nine gives "9:5:7".
  const int written = std::snprintf(buffer, sizeof buffer, "%u:%u:%u", static_cast<unsigned>(now.GetHour()),
                                    static_cast<unsigned>(now.GetMinute()), static_cast<unsigned>(now.GetSecond()));
  return written > 0 ? std::string(buffer) : std::string();
}

// Borrows the CString's buffer, so the view is valid only while that string lives unchanged. The
// explicit length keeps embedded NULs.
std::string_view View(const CString& text) {
  return {static_cast<LPCSTR>(text), static_cast<size_t>(text.GetLength())};
}

}  // namespace

IMPLEMENT_SERIAL(CUAOTextStamp, CObject, Family("CUAOTextStamp").schema)

CUAOTextStamp::CUAOTextStamp() : iStampState(1), dwStampValue(kDefaultStampValue) {
  crTextColor = 0x000000FF;
  MakeDefaultLogFont(&lfFont);
  iType = Family("CUAOTextStamp").kind;
}

CUAOTextStamp::CUAOTextStamp(LOGFONTA* pFont, CString* pText, DWORD crText, DWORD dwValue)
    : iStampState(1), strRawText(*pText), dwStampValue(dwValue) {
  lfFont = *pFont;
  crTextColor = crText;
  iType = Family("CUAOTextStamp").kind;
}

CUAOTextStamp::CUAOTextStamp(CUAOTextStamp& src) : CUAOTextStamp() {
  CUAO::operator=(src);
  iType = 0;
  iStampState = src.iStampState;
  strRawText = src.strRawText;
  strText = src.strText;
  dwStampValue = src.dwStampValue;
}

CUAOTextStamp::~CUAOTextStamp() = default;

CUAOTextStamp& CUAOTextStamp::operator=(CUAOTextStamp& src) {
  CUAO::operator=(src);
  strRawText = src.strRawText;
  // Copied, not formatted anew, so the target shows the source's date and time.
  strText = src.strText;
  lfFont = src.lfFont;
  crTextColor = src.crTextColor;
  dwStampValue = src.dwStampValue;
  iType = src.iType;
  return *this;
}

int CUAOTextStamp::operator==(CUAOTextStamp& other) {
  return CUAO::operator==(other) != 0 && uao::annotations::SameText(strRawText, other.strRawText) &&
                 uao::annotations::SameText(strText, other.strText) && crTextColor == other.crTextColor &&
                 dwStampValue == other.dwStampValue
             ? 1
             : 0;
}

void CUAOTextStamp::SetText(const char* text) {
  strRawText = text != nullptr ? text : "";
  FormatText(0);
}

void CUAOTextStamp::GetRawText(CString& out) { out = strRawText; }

void CUAOTextStamp::GetText(CString& out) { out = strText; }

void CUAOTextStamp::FormatText(int /*reason*/) {
  // One reading serves both date and time, so the two cannot fall on different sides of midnight.
  const CLongTime now = CLongTime::GetTickCount();
  const std::string dated = ReplaceAll(View(strRawText), "%d", DateText(now));
  // This pass also runs over the inserted date, which holds only digits and slashes and so cannot
  // contain "%t".
  const std::string timed = ReplaceAll(dated, "%t", TimeText(now));
  strText = CString(timed.data(), static_cast<int>(timed.size()));
}

// The order of the calls is the file layout for both directions. Since strText is stored as well,
// a loaded stamp keeps the moment it was formatted.
void CUAOTextStamp::Serialize(CArchive& ar) {
  CUAO::Serialize(ar);
  SerializeString(ar, strRawText);
  SerializeString(ar, strText);
  SerializeField(ar, lfFont);
  SerializeField(ar, crTextColor);
  SerializeField(ar, dwStampValue);
}

int CUAOTextStamp::AskCapability(int code) {
  return uao::annotations::HasCapability(Family("CUAOTextStamp").kind, code);
}
