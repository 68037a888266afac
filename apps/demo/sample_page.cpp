/*
 * Draws a report page with GDI into a 24-bit DIB section and copies its pixels into an image
 * object, from which a two-level copy can be made. Layout runs down the page: text, table and
 * chart helpers return the y where they end, and the next block starts a gap below it. Changing
 * one block's height therefore shifts all that follows except the footer, which is tied to the
 * page's bottom. Every helper puts back the pen or font it replaced, because the device context is
 * shared.
 */
#include "apps/demo/sample_page.h"

#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"

namespace uao::demo {
namespace {

constexpr int kMargin = 236;  // 2 cm
// With a page of 2480 pixels this is 2244, which leaves 2008 for the text.
constexpr int kRight = kPageWidth - kMargin;
// Stated on its own and not derived from kPageDpi, so a change of resolution has to touch both.
constexpr DWORD kDotsPerMetre = 11811;  // 300 dpi

constexpr std::array<const char*, 3> kParagraphs = {
    "Sales in the northern region rose for the third quarter running. The new distribution centre "
    "opened on schedule in the second month and now handles two thirds of all orders, which cut "
    "the average delivery time from four days to a little under three. Returns stayed at the level "
    "of last year, while the share of orders placed on the web site grew to forty-one percent.",
    "Costs grew more slowly than revenue. Freight rates fell after the contract with the new carrier "
    "took effect, and the move to the larger warehouse was completed without closing a single day. "
    "Staff costs rose by six percent, mostly for the second shift at the centre; overtime fell back "
    "to its usual level once the shift was fully staffed.",
    "For the coming quarter the region expects steady demand. The budget below assumes prices as they "
    "stand today. Two risks remain open: the renewal of the lease for the old depot, and the delivery "
    "of the sorting machines that were ordered in spring and are now six weeks late.",
};

// Cells are finished text, printed as they stand; no figure is calculated from another.
struct Row {
  const char* item;
  const char* q1;
  const char* q2;
  const char* q3;
};
// DrawTable sets the first and last rows in bold by position, so new rows belong between them.
constexpr std::array<Row, 5> kTable = {{
    {"Item", "Q1", "Q2", "Q3"},
    {"Revenue", "4,210", "4,655", "5,120"},
    {"Freight", "612", "598", "541"},
    {"Staff", "1,380", "1,402", "1,466"},
    {"Result", "1,018", "1,327", "1,702"},
}};

// Heights in percent of the chart's height, so a value above 100 would rise past the axis.
constexpr std::array<int, 6> kBars = {42, 55, 61, 58, 70, 84};
// One colour per bar, matched by index. COLORREF keeps red in the low byte: 0x00B4783C is red 60,
// green 120, blue 180.
constexpr std::array<COLORREF, 6> kBarColours = {0x00B4783C, 0x00B4783C, 0x00B4783C,
                                                 0x00B4783C, 0x00145ABE, 0x00145ABE};

LOGFONTA Font(int height, int weight, const char* face) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  // Copying one byte less than the field leaves the zero from the initialiser as terminator.
  std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
  return font;
}

// Draws text with a font of its own into rect; returns the bottom of what was drawn.
int Text(CDC& dc, const char* text, CRect rect, const LOGFONTA& description, COLORREF colour, UINT format) {
  CFont font;
  font.CreateFontIndirect(&description);
  CFont* previous = dc.SelectObject(&font);
  dc.SetTextColor(colour);
  // Measuring works on a copy because DT_CALCRECT rewrites the rectangle, and the drawing call
  // still needs the caller's own for alignment. With DT_WORDBREAK the width stays and the bottom
  // moves. Drawing is clipped to rect but the returned bottom is not, so callers pass a rectangle
  // with room to spare.
  CRect measured = rect;
  dc.DrawText(text, -1, &measured, format | DT_CALCRECT);
  dc.DrawText(text, -1, &rect, format);
  dc.SelectObject(previous);
  return measured.bottom;
}

void Line(CDC& dc, int x0, int y0, int x1, int y1, int width, COLORREF colour) {
  CPen pen(PS_SOLID, width, colour);
  CPen* previous = dc.SelectObject(&pen);
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
  // The pen has to be out of the device context before it is destroyed at the end of this scope.
  dc.SelectObject(previous);
}

// FillRect leaves out the right and bottom edges, so a box from 0 to 70 covers rows 0 to 69.
void Box(CDC& dc, const CRect& box, COLORREF colour) {
  CBrush brush(colour);
  dc.FillRect(&box, &brush);
}

int DrawTable(CDC& dc, int top) {
  constexpr int kRowHeight = 70;
  // Five edges bound four columns: the first is 520 wide and the others 340. The loop below reads
  // edge c + 1, so there must be one more edge than cells.
  constexpr std::array<int, 5> kColumns = {kMargin, kMargin + 520, kMargin + 860, kMargin + 1200, kMargin + 1540};
  // The header's shade goes down first so that the text is drawn over it.
  Box(dc, CRect(kColumns.front(), top, kColumns.back(), top + kRowHeight), 0x00EBE1D7);
  const LOGFONTA cell = Font(-42, FW_NORMAL, "Arial");
  const LOGFONTA head = Font(-42, FW_BOLD, "Arial");
  for (size_t r = 0; r < kTable.size(); ++r) {
    const int y = top + static_cast<int>(r) * kRowHeight;
    const std::array<const char*, 4> cells = {kTable[r].item, kTable[r].q1, kTable[r].q2, kTable[r].q3};
    for (size_t c = 0; c < cells.size(); ++c) {
      // Figures are set against the right edge so their last digits line up; the item names stay
      // left.
      const UINT align = c == 0 ? DT_LEFT : DT_RIGHT;
      CRect at(kColumns[c] + 20, y + 12, kColumns[c + 1] - 20, y + kRowHeight);
      Text(dc, cells[c], at, r == 0 || r + 1 == kTable.size() ? head : cell, 0, align | DT_NOPREFIX);
    }
    Line(dc, kColumns.front(), y + kRowHeight, kColumns.back(), y + kRowHeight, r == 0 ? 4 : 2, 0x00505050);
  }
  // Five rows of 70 put the returned bottom 350 below top.
  return top + static_cast<int>(kTable.size()) * kRowHeight;
}

// Draws axes, grid lines, bars and labels in that order, so bars cover the grid. Returns a y just
// below the labels, which end 80 under the base line.
int DrawChart(CDC& dc, int top) {
  constexpr int kHeight = 520;
  constexpr int kBarWidth = 150;
  const int left = kMargin + 100;
  const int base = top + kHeight;
  Line(dc, left, top, left, base, 4, 0);
  Line(dc, left, base, left + 1300, base, 4, 0);
  for (int level = 1; level <= 4; ++level) {
    // Grid lines are 104 pixels apart, each standing for 20 percent. Multiplying before dividing
    // keeps the whole-number result exact.
    const int y = base - level * kHeight / 5;
    Line(dc, left, y, left + 1300, y, 1, 0x00C8C8C8);
  }
  for (size_t i = 0; i < kBars.size(); ++i) {
    // Bars start every 205 pixels; the sixth ends at left + 1235, inside the axis of 1300. More
    // bars would need a longer axis or a smaller step.
    const int x = left + 60 + static_cast<int>(i) * (kBarWidth + 55);
    // Whole-number division rounds down: 42 percent of 520 becomes 218 pixels.
    Box(dc, CRect(x, base - kBars[i] * kHeight / 100, x + kBarWidth, base), kBarColours[i]);
    const std::string label = "M" + std::to_string(i + 1);
    Text(dc, label.c_str(), CRect(x, base + 14, x + kBarWidth, base + 80), Font(-38, FW_NORMAL, "Arial"), 0,
         DT_CENTER | DT_NOPREFIX);
  }
  Text(dc, "Orders per month, thousands", CRect(left + 1380, top + 40, kRight, top + 400),
       Font(-40, FW_NORMAL, "Arial"), 0x00404040, DT_WORDBREAK | DT_NOPREFIX);
  return base + 90;
}

void DrawContent(CDC& dc) {
  // The whole page is whitened first, since everything else is drawn on top.
  dc.PatBlt(0, 0, kPageWidth, kPageHeight, WHITENESS);
  // Keeps text from painting a background box over the table's shaded header.
  dc.SetBkMode(TRANSPARENT);
  int y = Text(dc, "Quarterly Report: Northern Region", CRect(kMargin, 230, kRight, 400), Font(-108, FW_BOLD, "Arial"),
               0x00603010, DT_NOPREFIX);
  y = Text(dc, "Third quarter, prepared for the board. Figures in thousands.", CRect(kMargin, y + 20, kRight, y + 200),
           Font(-46, FW_NORMAL, "Arial"), 0x00606060, DT_NOPREFIX);
  Line(dc, kMargin, y + 30, kRight, y + 30, 6, 0x00603010);
  y += 90;
  const LOGFONTA body = Font(-50, FW_NORMAL, "Times New Roman");
  for (const char* paragraph : kParagraphs) {
    // Each paragraph may use the rest of the page; its measured bottom plus 45 is where the next
    // begins.
    y = Text(dc, paragraph, CRect(kMargin, y, kRight, kPageHeight), body, 0, DT_WORDBREAK | DT_NOPREFIX) + 45;
  }
  y = Text(dc, "Budget", CRect(kMargin, y + 20, kRight, y + 200), Font(-64, FW_BOLD, "Arial"), 0x00603010, DT_NOPREFIX);
  y = DrawTable(dc, y + 30);
  y = Text(dc, "Orders", CRect(kMargin, y + 70, kRight, y + 250), Font(-64, FW_BOLD, "Arial"), 0x00603010, DT_NOPREFIX);
  y = DrawChart(dc, y + 50);
  Text(dc, "Northern Region - internal - page 1 of 1", CRect(kMargin, kPageHeight - 180, kRight, kPageHeight - 100),
       Font(-38, FW_NORMAL, "Arial"), 0x00707070, DT_CENTER | DT_NOPREFIX);
}

}  // namespace

std::unique_ptr<Vemo> DrawSamplePage() {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kPageWidth;
  // A positive height makes the rows bottom-up, which the plain copy further down relies on.
  info.bmiHeader.biHeight = kPageHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  // The bitmap owns the memory behind bits, so the pixels must be copied out before it is deleted.
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  CDC dc;
  if (bitmap == nullptr || !dc.CreateCompatibleDC(nullptr)) throw std::runtime_error("cannot draw the page");
  HGDIOBJ previous = ::SelectObject(dc.m_hDC, bitmap);
  DrawContent(dc);
  ::SelectObject(dc.m_hDC, previous);

  auto page = std::make_unique<Vemo>();
  if (!page->CreateImage(24, kPageWidth, kPageHeight, 0, nullptr, kDotsPerMetre, kDotsPerMetre, 15, 0, 0)) {
    // A raw handle is not released by the exception, so it is deleted by hand first.
    DeleteObject(bitmap);
    throw std::runtime_error("cannot make the page image");
  }
  // Both are bottom-up 24-bit rows of the same stride.
  const size_t stride = (size_t{kPageWidth} * 3 + 3) & ~size_t{3};
  // At 24 bits the pixels follow the header directly, with no colour table between. A row is 7440
  // bytes, already a multiple of four.
  std::memcpy(reinterpret_cast<uint8_t*>(page->GetBI()) + sizeof(BITMAPINFOHEADER), bits, stride * kPageHeight);
  DeleteObject(bitmap);
  return page;
}

std::unique_ptr<Vemo> TwoLevelCopy(Vemo& page) {
  auto copy = std::make_unique<Vemo>();
  // The copy takes size and resolution from the source. Conversion runs only if creation
  // succeeded, and on either failure the unique_ptr frees the copy.
  if (!copy->CreateImage(1, page.GetImageWidth(), page.GetImageHeight(), 0, nullptr, page.GetDpmX(), page.GetDpmY(), 15,
                         0, 0) ||
      !VEM_UConvertImage(&page, copy.get(), 0, 128, 0)) {
    throw std::runtime_error("cannot make the two-level page");
  }
  return copy;
}

}  // namespace uao::demo
