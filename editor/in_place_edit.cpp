#include "editor/in_place_edit.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/user/beep.h"
#include "platform/win/code_page.h"

BEGIN_MESSAGE_MAP(CMyEdit, CEdit)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR_REFLECT()
ON_CONTROL_REFLECT(EN_SETFOCUS, OnSetfocus)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillfocus)
ON_WM_CREATE()
ON_WM_CHAR()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_PAINT()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

constexpr UINT kMeasure = DT_CALCRECT | DT_NOPREFIX;
// EM_GETLINE copies into a buffer whose first word holds its size.
constexpr int kLineBuffer = 1023;
// The repaint area reaches this far beyond the changed text, for glyphs that overhang it.
constexpr int kRepaintLeft = 60;
constexpr int kRepaintRight = 20;

std::unique_ptr<CFont> NewFont() {
  try {
    return std::make_unique<CFont>();
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

// Whether text holds more than kMaxChars characters. A text of no more bytes cannot, which
// spares counting the characters of every text a key makes.
bool TooLong(const CString& text) {
  if (text.GetLength() <= CMyEdit::kMaxChars) return false;
  int count = 0;
  for (LPCSTR p = text; *p != '\0' && count <= CMyEdit::kMaxChars; p = CharNextA(p)) ++count;
  return count > CMyEdit::kMaxChars;
}

bool IsControl(UINT nChar) { return nChar < 0x20 || nChar == 0x7F; }

}  // namespace

CMyEdit::CMyEdit() {
  std::unique_ptr<CFont> font = NewFont();
  font->CreatePointFont(120, "System");
  pEditFont = font.release();
}

CMyEdit::CMyEdit(LOGFONTA* font, COLORREF color) : crEditText(color) {
  std::unique_ptr<CFont> created = NewFont();
  if (font != nullptr) created->CreateFontIndirect(font);
  pEditFont = created.release();
}

CMyEdit::~CMyEdit() {
  bTextEmpty = 1;
  // The window goes first, so that it never holds a font that is already deleted.
  DestroyWindow();
  // The measuring context lets go of the font before it is deleted.
  if (measuring_.m_hDC != nullptr) measuring_.SelectObject(::GetStockObject(SYSTEM_FONT));
  delete pEditFont;
}

void CMyEdit::SetLimitRect(CRect rc) {
  if (rc.IsRectEmpty()) {
    CWnd* parent = GetParent();
    if (parent != nullptr) parent->GetClientRect(&rc);
  }
  rcGrowLimit = rc;
  const CSize letter = Letter();
  iMaxLineRight = rc.right - letter.cx;
  iMaxNewLineBottom = rc.bottom - letter.cy;
}

void CMyEdit::SetFont(LOGFONTA* font) {
  std::unique_ptr<CFont> created = NewFont();
  if (font == nullptr || !created->CreateFontIndirect(font)) return;
  // The control takes the new font before the old one is deleted.
  CWnd::SetFont(created.get(), TRUE);
  if (measuring_.m_hDC != nullptr) measuring_.SelectObject(created.get());
  delete std::exchange(pEditFont, created.release());
  DoPlacement();
  if (CWnd* parent = GetParent()) {
    parent->InvalidateRect(nullptr, FALSE);
    parent->UpdateWindow();
  }
}

void CMyEdit::DoPlacement() {
  if (m_hWnd == nullptr) return;
  const CRect placement = Placement();
  CString text;
  GetWindowText(text);
  const CSize letter = Letter();
  const CSize extent =
      extent_.Of(std::string_view(text, static_cast<size_t>(text.GetLength())), letter.cy,
                 [this](std::string_view line) { return Measure(line.data(), static_cast<int>(line.size())).cx; });
  const int width = extent.cx + 2 * letter.cx;
  const int height = text.IsEmpty() ? extent.cy + LineHeight() : extent.cy;
  const int right = std::min<int>(placement.left + width, rcGrowLimit.right);
  const int bottom = std::min<int>(placement.top + height, rcGrowLimit.bottom);
  if (right == placement.right && bottom == placement.bottom) return;
  MoveWindow(placement.left, placement.top, right - placement.left, bottom - placement.top, TRUE);
}

int CMyEdit::IsEmpty() { return bTextEmpty; }

CSize CMyEdit::Letter() {
  const auto font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
  if (font != measuredFont_ || letter_.cy == 0) {
    letter_ = Measure("A", 1);
    measuredFont_ = font;
    extent_.Clear();
  }
  return letter_;
}

CSize CMyEdit::Measure(LPCSTR text, int count) {
  // A memory context over a true-colour pixel measures as a client context of the control
  // does (a monochrome one would take the fonts' monochrome hinting), and is made once
  // instead of for every measurement.
  if (measuring_.m_hDC == nullptr) {
    if (!measuringBitmap_.CreateBitmap(1, 1, 1, 32, nullptr) || !measuring_.CreateCompatibleDC(nullptr)) {
      return CSize(0, 0);
    }
    measuring_.SelectObject(&measuringBitmap_);
  }
  const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
  measuring_.SelectObject(font != nullptr ? font : ::GetStockObject(SYSTEM_FONT));
  CRect extent(0, 0, 0, 0);
  measuring_.DrawText(text, count, &extent, kMeasure);
  return extent.Size();
}

CRect CMyEdit::Placement() const {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(&placement);
  return CRect(placement.rcNormalPosition);
}

CString CMyEdit::LineText(int line) const {
  CString text;
  const int length = GetLine(line, text.GetBuffer(kLineBuffer + 1), kLineBuffer);
  text.ReleaseBuffer(std::max(length, 0));
  return text;
}

CPoint CMyEdit::CaretInParent() const {
  CPoint caret = GetCaretPos();
  ClientToScreen(&caret);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&caret);
  return caret;
}

void CMyEdit::RepaintParent(const CRect& area, bool bNow) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  parent->InvalidateRect(&area, FALSE);
  if (bNow) parent->UpdateWindow();
}

BOOL CMyEdit::OnEraseBkgnd(CDC* /*pDC*/) { return 0; }

HBRUSH CMyEdit::CtlColor(CDC* pDC, UINT /*nCtlColor*/) {
  pDC->SetTextColor(crEditText);
  pDC->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CMyEdit::OnSetfocus() { bLostFocus = 0; }

void CMyEdit::OnKillfocus() {
  bLostFocus = 1;
  bTextEmpty = GetWindowTextLength() == 0 ? 1 : 0;
}

int CMyEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEdit::OnCreate(lpCreateStruct) == -1) return -1;
  CWnd::SetFont(pEditFont, TRUE);
  LimitText(kMaxChars);
  return 0;
}

bool CMyEdit::TakeInsert(UINT nChar, UINT nRepCnt, CString& insert) {
  const auto byte = static_cast<BYTE>(nChar);
  if (GetACP() != CP_UTF8 && IsDBCSLeadByte(byte)) {
    // The trail byte is the next character message, already waiting when the pair was
    // typed. Without it the lead byte alone, or repeated, would store bytes that pair with
    // whatever is typed next, so it is refused.
    MSG next{};
    const char pair[2] = {static_cast<char>(byte), 0};
    if (nRepCnt == 1 && ::PeekMessageA(&next, m_hWnd, WM_CHAR, WM_CHAR, PM_NOREMOVE | PM_NOYIELD) &&
        next.wParam <= 0xFF) {
      const char whole[2] = {pair[0], static_cast<char>(next.wParam)};
      if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, whole, 2, nullptr, 0) == 1) {
        ::PeekMessageA(&next, m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE | PM_NOYIELD);
        insert = CString(whole, 2);
        return true;
      }
    }
    return false;
  }
  if (nChar == 13) {
    insert = "\r\n";
  } else {
    insert = CString(static_cast<char>(byte), static_cast<int>(nRepCnt));
  }
  return true;
}

void CMyEdit::OnChar(UINT nChar, UINT nRepCnt, UINT /*nFlags*/) {
  if (nChar == 9) return;
  DoPlacement();
  CRect placement = Placement();
  const bool isReturn = nChar == 13;
  const bool isBackspace = nChar == 8;

  if (placement.right >= rcGrowLimit.right && !isReturn && !isBackspace) {
    int start = 0;
    int end = 0;
    GetSel(start, end);
    if (Measure(LineText(LineFromChar(start))).cx > iMaxLineRight - placement.left) return;
  }
  if (placement.bottom >= iMaxNewLineBottom && isReturn) return;
  if (placement.bottom >= rcGrowLimit.bottom && !isBackspace) return;

  CRect repaint = placement;
  if (IsControl(nChar) && !isReturn) {
    Default();
  } else {
    CString insert;
    if (nChar > 0xFF || !TakeInsert(nChar, nRepCnt, insert)) {
      MessageBeep(MB_OK);
      return;
    }
    int start = 0;
    int end = 0;
    GetSel(start, end);
    CString text;
    GetWindowText(text);
    const CString changed = text.Left(start) + insert + text.Mid(end);
    if (TooLong(changed)) return;
    SetWindowText(changed);

    const int lineHeight = LineHeight();
    int caret = start + insert.GetLength();
    if (isReturn) {
      DoPlacement();
      placement = Placement();
      const int line = LineFromChar(start);
      repaint = CRect(placement.left, placement.top + line * lineHeight, placement.right, placement.bottom);
      caret = start + 2;
    } else {
      placement = Placement();
      const int line = LineFromChar(start);
      const int lineStart = LineIndex(line);
      const CString lineText = LineText(line);
      const int whole = Measure(lineText).cx;
      const int prefix = Measure(lineText, std::clamp(start - lineStart, 0, lineText.GetLength())).cx;
      const int top = placement.top + line * lineHeight;
      repaint = CRect(placement.left + prefix, top, placement.left + whole, top + lineHeight);
    }
    SetSel(caret, caret);
  }
  repaint.left -= kRepaintLeft;
  repaint.right += kRepaintRight;
  RepaintParent(repaint, true);
}

void CMyEdit::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/) {
  Default();
  // A selection made by dragging does not survive the release.
  SetSel(-1, 0);
  DoPlacement();
  RepaintParent(Placement(), false);
}

void CMyEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_TAB) return;
  DoPlacement();
  const bool watchesCaret = nChar == VK_BACK || nChar == VK_LEFT;
  const CPoint before = watchesCaret ? CaretInParent() : CPoint();
  if (nChar == VK_DELETE) {
    // The default processing inside OnChar works on this key-down, which deletes forward.
    OnChar(8, nRepCnt, nFlags);
    return;
  }
  if (nChar != VK_RETURN) Default();
  if (watchesCaret) {
    const CPoint after = CaretInParent();
    const int d = (before.x - after.x) / 2;
    const CRect placement = Placement();
    RepaintParent(CRect(after.x + d, placement.top, before.x + d, placement.bottom), false);
  }
}

void CMyEdit::OnPaint() {
  // Lines are a line height apart from the top, so each line is drawn only where the update
  // region meets its text; everywhere else the clip would take its glyphs away again. Growing
  // the window exposes a strip down its whole height, beyond the end of every line.
  CRgn update;
  update.CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(&update, FALSE);
  CString text;
  GetWindowText(text);
  const std::string_view all(text, static_cast<size_t>(text.GetLength()));
  const int lineHeight = LineHeight();
  extent_.Of(all, lineHeight,
             [this](std::string_view line) { return Measure(line.data(), static_cast<int>(line.size())).cx; });
  CPaintDC dc(this);
  CFont* font = GetFont();
  if (font != nullptr) dc.SelectObject(font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(crEditText);
  CRect client;
  GetClientRect(&client);
  const CRect& area = *reinterpret_cast<const CRect*>(&dc.m_ps.rcPaint);
  int top = client.top;
  for (size_t start = 0, index = 0; top < area.bottom; ++index) {
    const size_t end = all.find("\r\n", start);
    const size_t length = (end == std::string_view::npos ? all.size() : end) - start;
    const CRect ink(client.left - kRepaintLeft, top, client.left + extent_.LineWidth(index) + kRepaintRight,
                    top + lineHeight);
    if (ink.bottom > area.top && update.RectInRegion(&ink)) {
      CRect line(client.left, top, client.right, client.bottom);
      dc.DrawText(all.data() + start, static_cast<int>(length), &line, DT_NOPREFIX);
    }
    if (end == std::string_view::npos) break;
    start = end + 2;
    top += lineHeight;
  }
}

void CMyEdit::OnRButtonDown(UINT /*nFlags*/, CPoint /*point*/) {}
