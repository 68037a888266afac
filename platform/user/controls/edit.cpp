// The EDIT control's window procedure.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/clipboard.h"
#include "platform/user/controls/control_draw.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls/controls.h"
#include "platform/user/controls/edit_text.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/win/code_page.h"
#include "platform/win/rect.h"
#include "platform/win/resource.h"

namespace uao::user::controls {
namespace {

constexpr int kDefaultLimit = 30000;

// Lets EditText measure its lines through GDI, with whatever font is selected into the DC at that
// moment. It only borrows the DC, so it is cheap to build on the stack for one layout.
class DcMeasure final : public TextMeasure {
 public:
  explicit DcMeasure(HDC dc) : dc_(dc) {}
  int Width(std::string_view run) override {
    SIZE size{};
    GetTextExtentPoint32A(dc_, run.data(), static_cast<int>(run.size()), &size);
    return size.cx;
  }
  // Answers how many leading bytes of run fit into maxWidth pixels; the measured size itself is
  // not needed.
  size_t Fit(std::string_view run, int maxWidth) override {
    INT fit = 0;
    SIZE size{};
    GetTextExtentExPointA(dc_, run.data(), static_cast<int>(run.size()), maxWidth, &fit, nullptr, &size);
    return static_cast<size_t>(fit);
  }

 private:
  HDC dc_;
};

// The state of one control. WM_NCCREATE allocates it and stores its address in the window's extra
// bytes, and WM_NCDESTROY frees it. Positions are byte offsets into the text, and anchor may lie
// after caret, so code that needs an ordered range goes through SelStart and SelEnd.
struct Edit {
  HWND hwnd = nullptr;
  EditText text;
  int anchor = 0;  // The fixed end of the selection.
  int caret = 0;   // The moving end, where the caret is.
  int limit = kDefaultLimit;
  HFONT font = nullptr;
  int leftMargin = 0;
  int rightMargin = 0;
  std::optional<RECT> formatRect;  // Set by EM_SETRECT; else derived from the client area.
  int firstLine = 0;
  int scrollX = 0;
  int desiredX = -1;  // Kept while moving up and down.
  bool modified = false;
  bool focused = false;
  bool tracking = false;
  BYTE pendingLead = 0;
  HDC dc = nullptr;  // Measures in the control's font.
  int lineHeight = 0;
  int aveCharWidth = 0;
};

// Null before WM_NCCREATE has stored the pointer and again once WM_NCDESTROY has cleared it.
Edit* EditOf(HWND hwnd) { return reinterpret_cast<Edit*>(GetWindowLongPtrA(hwnd, 0)); }

DWORD Style(const Edit& e) { return static_cast<DWORD>(GetWindowLongA(e.hwnd, GWL_STYLE)); }
bool Multiline(const Edit& e) { return (Style(e) & ES_MULTILINE) != 0; }
bool ReadOnly(const Edit& e) { return (Style(e) & ES_READONLY) != 0; }
// Wrapping and horizontal scrolling exclude each other: a multi-line control wraps exactly when
// neither horizontal scroll style is set.
bool Wraps(const Edit& e) {
  const DWORD style = Style(e);
  return (style & ES_MULTILINE) != 0 && (style & (ES_AUTOHSCROLL | WS_HSCROLL)) == 0;
}

int SelStart(const Edit& e) { return std::min(e.anchor, e.caret); }
int SelEnd(const Edit& e) { return std::max(e.anchor, e.caret); }

// A rectangle set by the program is used as it stands, without the margins. Otherwise the margins
// narrow the client area, and the right side is kept from passing the left when they are wider
// than the window.
RECT FormatRect(const Edit& e) {
  if (e.formatRect) return *e.formatRect;
  RECT r{};
  GetClientRect(e.hwnd, &r);
  r.left += e.leftMargin;
  r.right = std::max(r.left, r.right - e.rightMargin);
  return r;
}

int FormatWidth(const Edit& e) {
  const RECT r = FormatRect(e);
  return r.right - r.left;
}

// Counts whole lines only: a height of 50 with lines of 16 gives 3. The answer is at least 1, so
// paging and scrolling still move in a control lower than one line.
int VisibleLines(const Edit& e) {
  const RECT r = FormatRect(e);
  return e.lineHeight > 0 ? std::max(1, static_cast<int>((r.bottom - r.top) / e.lineHeight)) : 1;
}

// Must run before anything is measured or placed: e.dc carries the font for all measuring, and
// lineHeight is a divisor in PointToPos, which is why it is held at 1 or more.
void SelectFont(Edit& e) {
  SelectObject(e.dc, e.font != nullptr ? static_cast<HGDIOBJ>(e.font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA tm{};
  GetTextMetricsA(e.dc, &tm);
  e.lineHeight = std::max<LONG>(1, tm.tmHeight);
  e.aveCharWidth = std::max<LONG>(1, tm.tmAveCharWidth);
}

int Width(Edit& e, std::string_view run) { return DcMeasure(e.dc).Width(run); }

// A wrap width of 0 stands for no wrapping, so a wrapping control that has no room passes 1
// instead. When the width is unchanged the lines are still measured again, because a new font
// moves the breaks too.
void Layout(Edit& e) {
  DcMeasure measure(e.dc);
  const int wrap = Wraps(e) ? std::max(1, FormatWidth(e)) : 0;
  if (wrap != e.text.WrapWidth()) {
    e.text.SetWrapWidth(wrap, measure);
  } else {
    e.text.Relayout(measure);
  }
}

// Left end of a line's text in client coordinates, after alignment and scrolling.
int LineX(Edit& e, int line) {
  const RECT r = FormatRect(e);
  const DWORD align = Style(e) & (ES_CENTER | ES_RIGHT);
  int x = r.left - e.scrollX;
  if (align != ES_LEFT) {
    // With 100 pixels of room and a line of 40, room is 60: right alignment adds 60 and centring
    // adds 30. A line wider than the rectangle stays at the left edge.
    const int room = (r.right - r.left) - Width(e, e.text.LineText(line));
    if (room > 0) x += (align & ES_RIGHT) != 0 ? room : room / 2;
  }
  return x;
}

// Lines above firstLine get coordinates above the format rectangle, so callers clip or clamp the
// result.
int LineY(const Edit& e, int line) { return FormatRect(e).top + (line - e.firstLine) * e.lineHeight; }

POINT PosToPoint(Edit& e, int pos) {
  const int line = e.text.LineFromChar(pos);
  const EditLine& l = e.text.Line(line);
  // A position inside the line break is drawn at the end of the line's visible text.
  const int inLine = std::min(pos, l.End()) - l.start;
  const std::string_view prefix = e.text.LineText(line).substr(0, static_cast<size_t>(inLine));
  return POINT{LineX(e, line) + Width(e, prefix), LineY(e, line)};
}

int PointToPos(Edit& e, POINT pt) {
  const RECT r = FormatRect(e);
  // A point above the rectangle counts as the line just before the first visible one, so dragging
  // the mouse upwards scrolls the text a line at a time.
  int line = e.firstLine + (pt.y >= r.top ? (pt.y - r.top) / e.lineHeight : -1);
  line = std::clamp(line, 0, e.text.LineCount() - 1);
  const EditLine& l = e.text.Line(line);
  const std::string_view text = e.text.LineText(line);
  const int x = pt.x - LineX(e, line);
  int best = 0;
  if (!text.empty() && x > 0) {
    // One extent per byte, measured from the start of the line. The right edge of a double-byte
    // character is therefore read at its last byte.
    std::vector<INT> extents(text.size());
    INT fit = 0;
    SIZE size{};
    GetTextExtentExPointA(e.dc, text.data(), static_cast<int>(text.size()), INT_MAX, &fit, extents.data(), &size);
    // The caret goes to the nearer edge of the character under the point.
    int left = 0;
    for (size_t i = 0; i < text.size();) {
      const int length = CharLengthAt(text, i);
      const int right = extents[i + static_cast<size_t>(length) - 1];
      // For a character from 0 to 7 the middle is (0 + 7 + 1) / 2 = 4: x = 3 leaves the caret
      // before it, x = 4 puts it after.
      if (x < (left + right + 1) / 2) break;
      i += static_cast<size_t>(length);
      best = static_cast<int>(i);
      left = right;
    }
  }
  // The end of a wrapped line is the start of the next one: stay before its last character.
  if (best == l.length && l.breakLength == 0 && line + 1 < e.text.LineCount() && best > 0) {
    best = e.text.PrevChar(l.start + best) - l.start;
  }
  return l.start + best;
}

// Without the focus the thread's caret may belong to another window, so it must not be moved from
// here.
void UpdateCaret(Edit& e) {
  if (!e.focused) return;
  const POINT p = PosToPoint(e, e.caret);
  SetCaretPos(p.x, p.y);
}

// No erase is asked for, since OnPaint fills the background itself.
void Invalidate(const Edit& e) { InvalidateRect(e.hwnd, nullptr, FALSE); }

// Only the lines an edit laid out anew are painted again, or all below them when lines moved.
void InvalidateLines(const Edit& e, const EditText::Change& change) {
  RECT r{};
  GetClientRect(e.hwnd, &r);
  r.top = std::max(r.top, static_cast<LONG>(LineY(e, change.first)));
  // change.last is one past the last line laid out anew, so the top of that line bounds the area
  // from below.
  if (!change.linesMoved) r.bottom = std::min(r.bottom, static_cast<LONG>(LineY(e, change.last)));
  if (r.bottom > r.top) InvalidateRect(e.hwnd, &r, FALSE);
}

// Scrolls so that the caret is inside the format rectangle.
void ScrollCaretIntoView(Edit& e) {
  const int line = e.text.LineFromChar(e.caret);
  const int visible = VisibleLines(e);
  int first = e.firstLine;
  if (line < first) first = line;
  if (line >= first + visible) first = line - visible + 1;
  int scrollX = e.scrollX;
  if (!Wraps(e)) {
    const int width = FormatWidth(e);
    const EditLine& l = e.text.Line(line);
    const int x = Width(e, e.text.LineText(line).substr(0, static_cast<size_t>(std::min(e.caret, l.End()) - l.start)));
    // Jumps of a third of the width, so that typing does not scroll at every character.
    if (x < scrollX) scrollX = std::max(0, x - width / 3);
    // With a width of 90, no scrolling yet and the caret at 100, scrollX becomes 100 - 90 + 30 =
    // 40, and the caret then stands at 60 with room to type on.
    if (x > scrollX + width) scrollX = x - width + width / 3;
  } else {
    scrollX = 0;
  }
  if (first != e.firstLine || scrollX != e.scrollX) {
    e.firstLine = first;
    e.scrollX = scrollX;
    Invalidate(e);
  }
  // Comes last because the caret's place is computed from firstLine and scrollX.
  UpdateCaret(e);
}

// Sets both ends without scrolling; MoveCaret is the variant that also brings the caret into view.
// Both ends are moved to character boundaries, so a selection cannot split a double-byte
// character.
void SetSelection(Edit& e, int anchor, int caret) {
  anchor = e.text.SnapToChar(anchor);
  caret = e.text.SnapToChar(caret);
  if (anchor == e.anchor && caret == e.caret) return;
  // Only a selection shows in the pixels; the caret is laid over them by the screen.
  const bool shown = e.anchor != e.caret || anchor != caret;
  e.anchor = anchor;
  e.caret = caret;
  if (shown) Invalidate(e);
  UpdateCaret(e);
}

// Sends a notification to the parent. The parent may destroy the control, so callers must
// not touch the control afterwards unless it still exists.
void Notify(HWND hwnd, WORD code) { NotifyParent(hwnd, code); }

// Whether the text after an edit still fits where the control cannot scroll.
bool Fits(Edit& e) {
  const DWORD style = Style(e);
  if ((style & ES_MULTILINE) != 0) {
    if ((style & (ES_AUTOVSCROLL | WS_VSCROLL)) != 0) return true;
    return e.text.LineCount() <= VisibleLines(e);
  }
  if ((style & (ES_AUTOHSCROLL | WS_HSCROLL)) != 0) return true;
  return Width(e, e.text.LineText(0)) <= FormatWidth(e);
}

// The longest prefix of text, in whole characters, of at most `room` bytes.
std::string_view FitBytes(std::string_view text, int room) {
  size_t end = 0;
  while (end < text.size()) {
    const auto length = static_cast<size_t>(CharLengthAt(text, end));
    // Room is negative when WM_SETTEXT has stored more than the limit; without the max the cast
    // would turn it into a huge size. With room for 3 bytes and two double-byte characters, only
    // the first is taken.
    if (end + length > static_cast<size_t>(std::max(room, 0))) break;
    end += length;
  }
  return text.substr(0, end);
}

// Brings inserted text into the form the style allows, before its length is held against the
// limit. A single-line control keeps what stands before the first line break: "ab\r\ncd" becomes
// "ab".
std::string Filter(const Edit& e, std::string_view insert) {
  const DWORD style = Style(e);
  std::string out(insert);
  if ((style & ES_MULTILINE) == 0) {
    const size_t lineEnd = out.find_first_of("\r\n");
    if (lineEnd != std::string::npos) out.resize(lineEnd);
  }
  if ((style & (ES_UPPERCASE | ES_LOWERCASE)) != 0) {
    for (size_t i = 0; i < out.size();) {
      const int length = CharLengthAt(out, i);
      // Only single bytes change case. The trail byte of a double-byte character can have the
      // value of a letter, and changing it would make another character.
      if (length == 1) {
        const auto c = static_cast<unsigned char>(out[i]);
        out[i] = static_cast<char>((style & ES_UPPERCASE) != 0 ? std::toupper(c) : std::tolower(c));
      }
      i += static_cast<size_t>(length);
    }
  }
  return out;
}

// Tells who asks for an edit: ES_READONLY stops the user's edits, while EM_REPLACESEL passes
// kProgram and goes through.
enum class Source { kUser, kProgram };

// Replaces the selection; false when nothing changed. Sends EN_MAXTEXT, EN_UPDATE and
// EN_CHANGE as it goes; the control may be gone when it returns.
bool ReplaceSelection(Edit& e, std::string_view insertText, Source source) {
  // Copied because e may be freed during a notification; after that only the handle can be tested.
  const HWND hwnd = e.hwnd;
  if (source == Source::kUser && ReadOnly(e)) return false;
  std::string insert = Filter(e, insertText);
  const int start = SelStart(e);
  const int end = SelEnd(e);
  // The selected bytes will go, so they count as free: with a limit of 10, a text of 9 and 2
  // selected, there is room for 10 - (9 - 2) = 3.
  const int room = e.limit - (e.text.Length() - (end - start));
  bool overflow = false;
  if (static_cast<int>(insert.size()) > room) {
    insert.resize(FitBytes(insert, room).size());
    overflow = true;
  }
  if (insert.empty() && start == end) {
    if (overflow) Notify(hwnd, EN_MAXTEXT);
    return false;
  }
  // A copy, not a view, as the text it comes from is about to change and may have to be restored.
  const std::string removed = e.text.Text().substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  DcMeasure measure(e.dc);
  const EditText::Change change = e.text.Replace(start, end, insert, measure);
  // The edit is made first and judged afterwards. When it does not fit, the old bytes go back in;
  // anchor and caret have not been touched yet, so the selection stands as before. The parent
  // hears of it only once the text is whole again.
  if (!Fits(e)) {
    e.text.Replace(start, start + static_cast<int>(insert.size()), removed, measure);
    Notify(hwnd, EN_MAXTEXT);
    return false;
  }
  e.anchor = e.caret = start + static_cast<int>(insert.size());
  e.modified = true;
  e.desiredX = -1;
  // Uses the scroll position from before the edit. If the next call scrolls, it invalidates the
  // whole control anyway.
  InvalidateLines(e, change);
  ScrollCaretIntoView(e);
  if (overflow) Notify(hwnd, EN_MAXTEXT);
  // From here on e must not be read: the parent may have destroyed the control while handling
  // EN_MAXTEXT.
  if (!IsWindow(hwnd)) return true;
  Notify(hwnd, EN_UPDATE);
  if (IsWindow(hwnd)) Notify(hwnd, EN_CHANGE);
  return true;
}

// False when nothing is selected or the clipboard could not be written. Cutting depends on this
// answer, so that text is not deleted unless a copy of it exists.
bool CopySelection(const Edit& e) {
  const int start = SelStart(e);
  const int end = SelEnd(e);
  if (start == end) return false;
  return uao::user::WriteClipboardText(
      std::string_view(e.text.Text()).substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

void Paste(Edit& e) {
  std::string text;
  // An empty clipboard text is ignored; passing it on would delete the selection.
  if (uao::user::ReadClipboardText(text) && !text.empty()) ReplaceSelection(e, text, Source::kUser);
}

void DeleteChar(Edit& e, bool forward) {
  if (SelStart(e) == SelEnd(e)) {
    if (forward) {
      e.caret = e.text.NextChar(e.caret);
    } else {
      e.anchor = e.text.PrevChar(e.anchor);
    }
  }
  ReplaceSelection(e, "", Source::kUser);
}

void MoveCaret(Edit& e, int pos, bool extend) {
  // Without extend both ends land on pos, which drops any selection; with it only the caret end
  // moves.
  SetSelection(e, extend ? e.anchor : pos, pos);
  ScrollCaretIntoView(e);
}

// Moves by lines, keeping the caret's horizontal position as it was when the moves began.
void MoveVertically(Edit& e, int lines, bool extend) {
  const POINT p = PosToPoint(e, e.caret);
  // A caret that starts at x = 120 and passes a line only 30 pixels long still aims at 120 on the
  // next long line. Other keys, clicks and edits set the value back to -1.
  if (e.desiredX < 0) e.desiredX = p.x;
  const int line = std::clamp(e.text.LineFromChar(e.caret) + lines, 0, e.text.LineCount() - 1);
  const int desired = e.desiredX;
  MoveCaret(e, PointToPos(e, POINT{desired, LineY(e, line)}), extend);
  e.desiredX = desired;
}

void OnKeyDown(Edit& e, UINT key) {
  // GetKeyState sets the high bit of a SHORT while the key is down, which makes the value
  // negative.
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const int line = e.text.LineFromChar(e.caret);
  const EditLine& l = e.text.Line(line);
  const bool vertical = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
  if (!vertical) e.desiredX = -1;
  switch (key) {
    case VK_LEFT:
      // An arrow key without Shift first collapses a selection to its edge on that side and does
      // not step any further.
      if (!shift && SelStart(e) != SelEnd(e)) {
        MoveCaret(e, SelStart(e), false);
      } else {
        MoveCaret(e, control ? e.text.PrevWord(e.caret) : e.text.PrevChar(e.caret), shift);
      }
      break;
    case VK_RIGHT:
      if (!shift && SelStart(e) != SelEnd(e)) {
        MoveCaret(e, SelEnd(e), false);
      } else {
        MoveCaret(e, control ? e.text.NextWord(e.caret) : e.text.NextChar(e.caret), shift);
      }
      break;
    case VK_UP:
    case VK_DOWN:
      if (Multiline(e)) MoveVertically(e, key == VK_UP ? -1 : 1, shift);
      break;
    case VK_PRIOR:
    case VK_NEXT:
      if (Multiline(e)) MoveVertically(e, key == VK_PRIOR ? -VisibleLines(e) : VisibleLines(e), shift);
      break;
    case VK_HOME:
      // Home and End work on the displayed line, so in wrapped text they stop at the wrap and not
      // at the paragraph's ends; Ctrl widens them to the whole text.
      MoveCaret(e, control ? 0 : l.start, shift);
      break;
    case VK_END:
      MoveCaret(e, control ? e.text.Length() : l.End(), shift);
      break;
    case VK_DELETE:
      if (shift) {
        // Shift+Delete cuts. On a read-only control the copy is still made, and ReplaceSelection
        // then refuses the deletion.
        if (CopySelection(e)) ReplaceSelection(e, "", Source::kUser);
      } else {
        DeleteChar(e, true);
      }
      break;
    case VK_INSERT:
      if (control) {
        CopySelection(e);
      } else if (shift) {
        Paste(e);
      }
      break;
    default:
      break;
  }
}

void OnChar(Edit& e, UINT ch) {
  const BYTE byte = static_cast<BYTE>(ch);
  // A double-byte character arrives as its lead byte, then its trail byte.
  if (e.pendingLead != 0) {
    const char pair[2] = {static_cast<char>(e.pendingLead), static_cast<char>(byte)};
    // Cleared before the insertion, which may end with the control destroyed. A second byte below
    // 0x20 cannot complete the pair, so both bytes are dropped.
    e.pendingLead = 0;
    if (byte >= 0x20) ReplaceSelection(e, std::string_view(pair, 2), Source::kUser);
    return;
  }
  switch (byte) {
    case 1:  // Ctrl+A
      SetSelection(e, 0, e.text.Length());
      return;
    case 3:  // Ctrl+C
      CopySelection(e);
      return;
    case 22:  // Ctrl+V
      Paste(e);
      return;
    case 24:  // Ctrl+X
      // Read-only is asked first, so Ctrl+X on such a control leaves the clipboard alone.
      if (!ReadOnly(e) && CopySelection(e)) ReplaceSelection(e, "", Source::kUser);
      return;
    case 8:
      DeleteChar(e, false);
      return;
    case 13:
      // A line break is stored as two bytes and takes two from the text limit.
      if (Multiline(e)) ReplaceSelection(e, "\r\n", Source::kUser);
      return;
    case 9:
      if (Multiline(e)) ReplaceSelection(e, "\t", Source::kUser);
      return;
    default:
      break;
  }
  // Reached by control codes without a case above, which must not end up in the text.
  if (byte < 0x20 || byte == 0x7F) return;
  if ((Style(e) & ES_NUMBER) != 0 && (byte < '0' || byte > '9')) return;
  if (GetACP() != CP_UTF8 && IsDBCSLeadByte(byte)) {
    // Held until the next WM_CHAR brings the trail byte, so that the text does not contain half a
    // character in the meantime.
    e.pendingLead = byte;
    return;
  }
  const char c = static_cast<char>(byte);
  ReplaceSelection(e, std::string_view(&c, 1), Source::kUser);
}

void OnPaint(Edit& e) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(e.hwnd, &ps);
  if (dc == nullptr) return;
  const bool enabled = IsWindowEnabled(e.hwnd) != FALSE;
  // A read-only or disabled control asks its parent for colours as a static text would, and so
  // looks different from one that accepts input.
  const HBRUSH brush = ControlColor(e.hwnd, dc, ReadOnly(e) || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  RECT client{};
  GetClientRect(e.hwnd, &client);
  FillBackground(dc, client, brush);
  // Must follow ControlColor, which sets the text colour on the same DC.
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const HGDIOBJ oldFont =
      SelectObject(dc, e.font != nullptr ? static_cast<HGDIOBJ>(e.font) : GetStockObject(SYSTEM_FONT));
  const RECT format = FormatRect(e);
  // Set after the background fill, so that the margins are painted too while scrolled text is cut
  // off at the format rectangle.
  IntersectClipRect(dc, format.left, format.top, format.right, format.bottom);

  // When the selection is hidden both ends become 0, and each line then falls entirely outside the
  // highlighted run.
  const bool showSelection = e.focused || (Style(e) & ES_NOHIDESEL) != 0;
  const int selStart = showSelection ? SelStart(e) : 0;
  const int selEnd = showSelection ? SelEnd(e) : 0;
  // One line more than the whole ones, for the line that is cut off at the bottom.
  const int last = std::min(e.text.LineCount(), e.firstLine + VisibleLines(e) + 1);
  for (int line = e.firstLine; line < last; ++line) {
    const int y = LineY(e, line);
    // Lines outside the area being painted cost their layout for nothing.
    if (y >= ps.rcPaint.bottom || y + e.lineHeight <= ps.rcPaint.top) continue;
    const EditLine& l = e.text.Line(line);
    const std::string_view text = e.text.LineText(line);
    int x = LineX(e, line);
    // Three runs: before, inside and after the selection.
    const int cuts[4] = {l.start, std::clamp(selStart, l.start, l.End()), std::clamp(selEnd, l.start, l.End()),
                         l.End()};
    // For a line from 10 to 20 and a selection from 5 to 14 the cuts are 10, 10, 14, 20: nothing
    // before, 10 to 14 highlighted, 14 to 20 plain.
    for (int run = 0; run < 3; ++run) {
      const int from = cuts[run];
      const int to = std::max(from, cuts[run + 1]);
      if (to == from) continue;
      const std::string_view piece = text.substr(static_cast<size_t>(from - l.start), static_cast<size_t>(to - from));
      if (run == 1) {
        // The opaque mode paints the highlight colour behind the glyphs. All three settings are
        // put back because the next run uses the colours the parent chose.
        const int savedMode = SetBkMode(dc, OPAQUE);
        const COLORREF savedBk = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        const COLORREF savedText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOutA(dc, x, y, piece.data(), static_cast<int>(piece.size()));
        SetBkMode(dc, savedMode);
        SetBkColor(dc, savedBk);
        SetTextColor(dc, savedText);
      } else {
        TextOutA(dc, x, y, piece.data(), static_cast<int>(piece.size()));
      }
      x += Width(e, piece);
    }
  }
  SelectObject(dc, oldFont);
  EndPaint(e.hwnd, &ps);
}

// A new text lays out and repaints only what differs from the old one, so that a program
// that sets the whole text after every key costs what the key's change costs.
void SetWholeText(Edit& e, std::string_view next) {
  // Refers to the live text, so it must not be read after Replace below has changed that text.
  const std::string& old = e.text.Text();
  const size_t common = std::min(old.size(), next.size());
  size_t prefix = static_cast<size_t>(
      std::mismatch(old.begin(), old.begin() + static_cast<ptrdiff_t>(common), next.begin()).first - old.begin());
  // The first differing byte may be a trail byte, so the prefix is moved to a character boundary.
  prefix = static_cast<size_t>(e.text.SnapToChar(static_cast<int>(prefix)));
  size_t suffix = 0;
  // From "abcd" to "abXd" the prefix is 2 and the suffix 1, so only "c" is replaced by "X".
  // Stopping at the prefix keeps bytes from being counted twice: from "aa" to "aaa" the prefix is
  // 2, the suffix 0, and one "a" is inserted.
  while (suffix < old.size() - prefix && suffix < next.size() - prefix &&
         old[old.size() - 1 - suffix] == next[next.size() - 1 - suffix]) {
    ++suffix;
  }
  // The old text's part that goes must be whole characters.
  auto end = static_cast<int>(old.size() - suffix);
  while (end < static_cast<int>(old.size()) && e.text.SnapToChar(end) != end) ++end;
  suffix = old.size() - static_cast<size_t>(end);
  // Noted before the reset below: a selection or scroll position that vanishes changes pixels
  // outside the edited lines, so the whole control is painted again in that case.
  const bool selected = e.anchor != e.caret;
  const bool scrolled = e.firstLine != 0 || e.scrollX != 0;
  e.anchor = e.caret = 0;
  e.firstLine = 0;
  e.scrollX = 0;
  e.modified = false;
  if (prefix != old.size() || prefix != next.size()) {
    DcMeasure measure(e.dc);
    const EditText::Change change =
        e.text.Replace(static_cast<int>(prefix), end, next.substr(prefix, next.size() - suffix - prefix), measure);
    if (!selected && !scrolled) InvalidateLines(e, change);
  }
  if (selected || scrolled) Invalidate(e);
  UpdateCaret(e);
}

// The font must be selected before Layout measures with it. The control keeps the handle for
// painting and WM_GETFONT but does not delete it, so the font has to outlive its use here.
void OnSetFont(Edit& e, HFONT font, bool redraw) {
  e.font = font;
  SelectFont(e);
  Layout(e);
  if (e.focused) {
    // The caret's height follows the font, so it is made anew. A new caret starts hidden, hence
    // the ShowCaret.
    CreateCaret(e.hwnd, nullptr, 1, e.lineHeight);
    ShowCaret(e.hwnd);
  }
  ScrollCaretIntoView(e);
  if (redraw) Invalidate(e);
}

void SetMargins(Edit& e, WPARAM which, LPARAM values) {
  // Tested first, because the value EC_USEFONTINFO also contains both margin flags.
  if (which == EC_USEFONTINFO) {
    // A narrow margin from the font: a third of its average character.
    e.leftMargin = e.rightMargin = e.aveCharWidth / 3;
  } else {
    if ((which & EC_LEFTMARGIN) != 0) e.leftMargin = LOWORD(static_cast<uintptr_t>(values));
    if ((which & EC_RIGHTMARGIN) != 0) e.rightMargin = HIWORD(static_cast<uintptr_t>(values));
  }
  // A rectangle set by EM_SETRECT ignores the margins, so nothing moves; the stored values count
  // again once that rectangle is reset.
  if (!e.formatRect) {
    Layout(e);
    ScrollCaretIntoView(e);
    Invalidate(e);
  }
}

// A negative index asks about the selection: on a single line of 10 bytes with 3 to 7 selected the
// answer is 3 + 3 = 6.
int LineLengthAt(Edit& e, int index) {
  if (!Multiline(e)) return e.text.Length();
  if (index >= 0) {
    if (index > e.text.Length()) return 0;
    return e.text.Line(e.text.LineFromChar(index)).length;
  }
  // The characters left unselected on the lines that the selection touches.
  const int start = SelStart(e);
  const int end = SelEnd(e);
  const EditLine& first = e.text.Line(e.text.LineFromChar(start));
  const EditLine& last = e.text.Line(e.text.LineFromChar(end));
  return (start - first.start) + std::max(0, last.End() - end);
}

LRESULT GetLine(Edit& e, int line, LPSTR buffer) {
  if (buffer == nullptr) return 0;
  if (!Multiline(e)) line = 0;
  if (line < 0 || line >= e.text.LineCount()) return 0;
  WORD capacity = 0;
  // The caller passes the buffer's size in its first two bytes. It is read before the text
  // overwrites it, and by memcpy because a char buffer need not be aligned for a WORD. No NUL is
  // added after the text.
  std::memcpy(&capacity, buffer, sizeof capacity);
  const std::string_view text = e.text.LineText(line);
  const size_t count = std::min<size_t>(capacity, text.size());
  std::memcpy(buffer, text.data(), count);
  return static_cast<LRESULT>(count);
}

LRESULT PackSelection(int start, int end) {
  // Each end has 16 bits in the result. For longer texts EM_GETSEL still delivers the full values
  // through its two pointers.
  if (start > 0xFFFF || end > 0xFFFF) return -1;
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
}

// Moves the view and leaves the caret's text position alone, so the caret may go out of sight. The
// last line can be scrolled up to the top.
void ScrollLines(Edit& e, int lines) {
  const int first = std::clamp(e.firstLine + lines, 0, std::max(0, e.text.LineCount() - 1));
  if (first == e.firstLine) return;
  e.firstLine = first;
  Invalidate(e);
  UpdateCaret(e);
}

void OnFocus(Edit& e, bool gained) {
  e.focused = gained;
  const HWND hwnd = e.hwnd;
  if (gained) {
    CreateCaret(hwnd, nullptr, 1, e.lineHeight);
    // Placed while the new caret is still hidden, so it does not appear at its starting point
    // first.
    UpdateCaret(e);
    ShowCaret(hwnd);
  } else {
    e.tracking = false;
    // A lead byte without its trail byte is forgotten, or the first key after the focus returns
    // would be joined to it.
    e.pendingLead = 0;
    DestroyCaret();
  }
  if ((Style(e) & ES_NOHIDESEL) == 0 && SelStart(e) != SelEnd(e)) Invalidate(e);
  // The last step, since the parent may destroy the control here.
  Notify(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

UINT DialogCode(const Edit& e, const MSG* msg) {
  UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  // In a dialog, Return goes to the default button unless the control asks for it.
  if (msg != nullptr && Multiline(e) && (Style(e) & ES_WANTRETURN) != 0 &&
      (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_RETURN) {
    code |= DLGC_WANTMESSAGE;
  }
  return code;
}

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    // The default handling comes first, so a window that fails at this point has nothing allocated
    // for it.
    if (DefWindowProcA(hwnd, msg, wParam, lParam) == FALSE) return FALSE;
    auto* e = new Edit;
    e->hwnd = hwnd;
    e->dc = CreateCompatibleDC(nullptr);
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(e));
    SelectFont(*e);
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    DcMeasure measure(e->dc);
    e->text.SetText(cs != nullptr && cs->lpszName != nullptr ? cs->lpszName : "", measure);
    return TRUE;
  }
  Edit* e = EditOf(hwnd);
  // Messages can arrive before WM_NCCREATE or after the state is gone; they get the default
  // treatment.
  if (e == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCDESTROY:
      // Cleared before the delete, so that EditOf cannot hand out a freed pointer.
      SetWindowLongPtrA(hwnd, 0, 0);
      DeleteDC(e->dc);
      delete e;
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CREATE:
      // Sets the wrap width for the text that WM_NCCREATE stored.
      Layout(*e);
      return 0;
    case WM_DESTROY:
      if (e->focused) DestroyCaret();
      return 0;
    case WM_SIZE: {
      // Only a new wrap or an alignment moves the text; the area a resize uncovers is
      // invalidated by the move itself.
      bool moved = (Style(*e) & (ES_CENTER | ES_RIGHT)) != 0;
      if (!e->formatRect) {
        DcMeasure measure(e->dc);
        // The call stands to the left of the || so that it runs even when moved is already true.
        moved = e->text.SetWrapWidth(Wraps(*e) ? std::max(1, FormatWidth(*e)) : 0, measure) || moved;
      }
      ScrollCaretIntoView(*e);
      if (moved) Invalidate(*e);
      return 0;
    }
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<LPCSTR>(lParam);
      SetWholeText(*e, text != nullptr ? text : "");
      // Only a single-line control reports a text set by its program.
      if (!Multiline(*e)) {
        Notify(hwnd, EN_UPDATE);
        if (IsWindow(hwnd)) Notify(hwnd, EN_CHANGE);
      }
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPSTR>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      // wParam counts the final NUL: a buffer of 4 receives 3 bytes of "abcdef" and the NUL. The
      // test for 0 above keeps the subtraction from wrapping around.
      const size_t count = std::min(e->text.Text().size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(buffer, e->text.Text().data(), count);
      buffer[count] = '\0';
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
      return e->text.Length();
    case WM_SETFONT:
      OnSetFont(*e, reinterpret_cast<HFONT>(wParam), LOWORD(static_cast<uintptr_t>(lParam)) != 0);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(e->font);
    case WM_PAINT:
      OnPaint(*e);
      return 0;
    case WM_ERASEBKGND:
      // WM_PAINT fills the background with the brush of WM_CTLCOLOREDIT.
      return 1;
    case WM_ENABLE:
      Invalidate(*e);
      return 0;
    case WM_SETFOCUS:
      OnFocus(*e, true);
      return 0;
    case WM_KILLFOCUS:
      OnFocus(*e, false);
      return 0;
    case WM_GETDLGCODE:
      return DialogCode(*e, reinterpret_cast<const MSG*>(lParam));
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus leads to EN_SETFOCUS, and the parent may destroy the control or move the focus
      // on, so the pointer is fetched again and the focus checked.
      e = EditOf(hwnd);
      if (e == nullptr || !e->focused) return 0;
      const int pos = PointToPos(*e, PointFromLParam(lParam));
      e->desiredX = -1;
      SetSelection(*e, (wParam & MK_SHIFT) != 0 ? e->anchor : pos, pos);
      e->tracking = true;
      // With the mouse captured, moves outside the window still arrive and extend the selection,
      // scrolling as MoveCaret follows them.
      SetCapture(hwnd);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      const auto [first, last] = e->text.WordAt(PointToPos(*e, PointFromLParam(lParam)));
      SetSelection(*e, first, last);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (e->tracking) MoveCaret(*e, PointToPos(*e, PointFromLParam(lParam)), true);
      return 0;
    case WM_LBUTTONUP:
      if (e->tracking) {
        // Cleared before the release, which itself sends WM_CAPTURECHANGED to this procedure.
        e->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      e->tracking = false;
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(*e, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      OnChar(*e, static_cast<UINT>(wParam));
      return 0;
    case WM_CUT:
      if (!ReadOnly(*e) && CopySelection(*e)) ReplaceSelection(*e, "", Source::kUser);
      return 0;
    case WM_COPY:
      CopySelection(*e);
      return 0;
    case WM_PASTE:
      Paste(*e);
      return 0;
    case WM_CLEAR:
      if (!ReadOnly(*e)) ReplaceSelection(*e, "", Source::kUser);
      return 0;
    case EM_GETSEL: {
      // Both pointers are optional; a caller may rely on the packed return value alone.
      if (auto* start = reinterpret_cast<DWORD*>(wParam)) *start = static_cast<DWORD>(SelStart(*e));
      if (auto* end = reinterpret_cast<DWORD*>(lParam)) *end = static_cast<DWORD>(SelEnd(*e));
      return PackSelection(SelStart(*e), SelEnd(*e));
    }
    case EM_SETSEL: {
      const auto start = static_cast<int>(static_cast<INT_PTR>(wParam));
      const auto end = static_cast<int>(lParam);
      if (start == -1) {
        SetSelection(*e, e->caret, e->caret);
      } else {
        const int length = e->text.Length();
        // Start 0 with end -1 selects the whole text. Larger values are cut to its length, and the
        // view does not scroll until EM_SCROLLCARET.
        SetSelection(*e, std::min(start, length), end < 0 ? length : std::min(end, length));
      }
      e->desiredX = -1;
      return 0;
    }
    case EM_REPLACESEL:
      ReplaceSelection(*e, lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "", Source::kProgram);
      return 0;
    case EM_SCROLLCARET:
      ScrollCaretIntoView(*e);
      return TRUE;
    case EM_GETRECT:
      if (auto* r = reinterpret_cast<RECT*>(lParam)) *r = FormatRect(*e);
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      if (lParam != 0) {
        e->formatRect = *reinterpret_cast<const RECT*>(lParam);
      } else {
        e->formatRect.reset();
      }
      Layout(*e);
      ScrollCaretIntoView(*e);
      if (msg == EM_SETRECT) Invalidate(*e);
      return 0;
    case EM_SETMARGINS:
      SetMargins(*e, wParam, lParam);
      return 0;
    case EM_GETMARGINS:
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(e->leftMargin), static_cast<WORD>(e->rightMargin)));
    case EM_LIMITTEXT:
      // A value of 0 asks for the largest limit. Text already longer than a new limit is not
      // shortened.
      e->limit =
          wParam != 0 ? static_cast<int>(std::min<WPARAM>(wParam, INT_MAX)) : (Multiline(*e) ? INT_MAX : 0x7FFFFFFE);
      return 0;
    case EM_GETLIMITTEXT:
      return e->limit;
    case EM_GETLINECOUNT:
      return Multiline(*e) ? e->text.LineCount() : 1;
    case EM_LINEFROMCHAR: {
      if (!Multiline(*e)) return 0;
      const auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
      // A negative index means the line where the selection starts.
      return e->text.LineFromChar(index < 0 ? SelStart(*e) : std::min(index, e->text.Length()));
    }
    case EM_LINEINDEX: {
      auto line = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (line < 0) line = e->text.LineFromChar(e->caret);
      if (!Multiline(*e)) return line == 0 ? 0 : -1;
      return line < e->text.LineCount() ? e->text.Line(line).start : -1;
    }
    case EM_LINELENGTH:
      return LineLengthAt(*e, static_cast<int>(static_cast<INT_PTR>(wParam)));
    case EM_GETLINE:
      return GetLine(*e, static_cast<int>(wParam), reinterpret_cast<LPSTR>(lParam));
    case EM_GETFIRSTVISIBLELINE:
      // A single-line control answers with the position of the character at the left edge of the
      // view instead of a line number.
      return Multiline(*e) ? e->firstLine : PointToPos(*e, POINT{FormatRect(*e).left, FormatRect(*e).top});
    case EM_LINESCROLL:
      if (!Multiline(*e)) return FALSE;
      e->scrollX = Wraps(*e) ? 0 : std::max(0, e->scrollX + static_cast<int>(wParam) * e->aveCharWidth);
      ScrollLines(*e, static_cast<int>(lParam));
      // Needed for a purely horizontal scroll, where ScrollLines returns early because the first
      // line stays the same.
      Invalidate(*e);
      return TRUE;
    case EM_SCROLL: {
      if (!Multiline(*e)) return 0;
      const int page = VisibleLines(*e);
      const int lines = wParam == SB_LINEUP ? -1 : wParam == SB_LINEDOWN ? 1 : wParam == SB_PAGEUP ? -page : page;
      const int before = e->firstLine;
      ScrollLines(*e, lines);
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(e->firstLine - before), TRUE));
    }
    case EM_GETMODIFY:
      return e->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      e->modified = wParam != 0;
      return 0;
    case EM_SETREADONLY: {
      const DWORD style = Style(*e);
      // The flag lives only in the window style, which ReadOnly reads afresh each time, so the
      // change takes effect at once.
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(wParam != 0 ? style | ES_READONLY : style & ~ES_READONLY));
      Invalidate(*e);
      return TRUE;
    }
    case EM_CANUNDO:
      return FALSE;
    case EM_POSFROMCHAR: {
      const auto index = static_cast<int>(wParam);
      if (index < 0 || index >= e->text.Length()) return -1;
      const POINT p = PosToPoint(*e, index);
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    }
    case EM_CHARFROMPOS: {
      const POINT pt = PointFromLParam(lParam);
      RECT client{};
      GetClientRect(hwnd, &client);
      if (PtInRect(&client, pt) == FALSE) return -1;
      const int pos = PointToPos(*e, pt);
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(pos), static_cast<WORD>(e->text.LineFromChar(pos))));
    }
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

// The extra bytes hold the pointer to the Edit state, and without CS_DBLCLKS the window would
// receive no WM_LBUTTONDBLCLK, which selects a word.
void RegisterEditClass() {
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = EditProc;
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
  wc.lpszClassName = WC_EDITA;
  RegisterClassA(&wc);
}

}  // namespace uao::user::controls
