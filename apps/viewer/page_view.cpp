#include "apps/viewer/page_view.h"

#include <algorithm>
#include <vector>

#include "annotations/arrow_head.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "platform/gdi/gdi.h"
#include "platform/user/input.h"

namespace uao::viewer {
namespace {

// Room around an annotation's rectangle for what it draws beyond it, in client pixels: the
// selection outline and handles.
constexpr int kOutlineRoom = 6;

CRect Normalized(const RECT& r) {
  CRect n(r);
  n.NormalizeRect();
  return n;
}

bool HasArea(const RECT& r) { return r.right != r.left && r.bottom != r.top; }

// The kinds that the library leaves to the host to draw: a highlight tints its area like a
// mark, a bookmark is a flag at its place.
void DrawHostKinds(CDC& dc, CUAO& annotation) {
  CBrush brush;
  if (brush.CreateSolidBrush(annotation.crColor) == FALSE) return;
  CBrush* old = dc.SelectObject(&brush);
  const CRect r = Normalized(annotation.rcPos);
  if (annotation.IsKindOf(RUNTIME_CLASS(CUAOTextHighlight))) {
    dc.PatBlt(r.left, r.top, r.Width(), r.Height(), 0x00A000C9);
  } else {
    const POINT flag[] = {{r.left, r.top},
                          {r.right, r.top},
                          {r.right, r.bottom},
                          {(r.left + r.right) / 2, r.bottom - r.Height() / 4},
                          {r.left, r.bottom}};
    dc.SelectStockObject(BLACK_PEN);
    dc.Polygon(flag, 5);
  }
  dc.SelectObject(old);
}

void DrawAnnotation(CDC& dc, CUAO& annotation, Vemo& page) {
  dc.SaveDC();
  if (annotation.IsKindOf(RUNTIME_CLASS(CUAOTextHighlight)) || annotation.IsKindOf(RUNTIME_CLASS(CUAOBookMark))) {
    DrawHostKinds(dc, annotation);
    dc.RestoreDC(-1);
    return;
  }
  // Lines fill their heads with the brush they find selected.
  CBrush headBrush;
  if (annotation.IsKindOf(RUNTIME_CLASS(CUAOLine)) && headBrush.CreateSolidBrush(annotation.crColor) != FALSE) {
    dc.SelectObject(&headBrush);
  }
  annotation.Draw(&dc, &page);
  dc.RestoreDC(-1);
}

}  // namespace

BEGIN_MESSAGE_MAP(PageView, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MBUTTONDOWN()
ON_WM_MBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_CHAR()
ON_WM_CAPTURECHANGED()
ON_MESSAGE(kPrepareDcMessage, OnPrepareDc)
ON_MESSAGE(kLimitRectMessage, OnLimitRect)
END_MESSAGE_MAP()

PageView::PageView(Session& session, ViewListener& listener) : session_(session), listener_(listener) {
  mapping_.SetPage(SIZE{session_.page.raster.Width(), session_.page.raster.Height()});
}

BOOL PageView::Create(CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 1, 1), parent, id);
}

void PageView::MappingChanged() {
  session_.page.raster.SetZoom(mapping_.Num(), mapping_.Den());
  Invalidate(FALSE);
  listener_.ViewChanged();
}

void PageView::SetTool(Tool tool) {
  tool_ = tool;
  listener_.ViewChanged();
}

void PageView::Prepare(CDC& dc) const {
  // Page coordinates on the window: one page pixel is num / den client pixels, and the page's
  // origin lies at minus the scroll offset.
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowOrg(0, 0);
  dc.SetWindowExt(static_cast<int>(mapping_.Den()), static_cast<int>(mapping_.Den()));
  dc.SetViewportExt(static_cast<int>(mapping_.Num()), static_cast<int>(mapping_.Num()));
  dc.SetViewportOrg(-mapping_.Scroll().x, -mapping_.Scroll().y);
}

RECT PageView::DrawnArea(const CUAO& annotation) const {
  CRect page = Normalized(annotation.rcPos);
  // Pens are centred on the outline, arrow heads reach back from the ends.
  const int pen = std::max(1, annotation.iPenWidth);
  const int room = pen + annotations::ArrowLength(pen) + 2;
  page.InflateRect(room, room);
  CRect client = mapping_.PageToClient(page);
  client.InflateRect(kOutlineRoom, kOutlineRoom);
  return client;
}

void PageView::InvalidateAnnotation(const CUAO& annotation) {
  const RECT area = DrawnArea(annotation);
  InvalidateRect(&area, FALSE);
}

CUAO* PageView::HitTest(CPoint client) {
  const POINT page = mapping_.ClientToPage(client);
  // A few client pixels of slack, so thin annotations can be hit.
  const auto slack = static_cast<LONG>(std::max<int64_t>(1, ScaleRound(4, mapping_.Den(), mapping_.Num())));
  for (POSITION pos = session_.doc.lstRir.GetHeadPosition(); pos != nullptr;) {
    auto* annotation = static_cast<CUAO*>(session_.doc.lstRir.GetNext(pos));
    CRect r = Normalized(annotation->rcPos);
    r.InflateRect(slack, slack);
    if (r.PtInRect(page) != FALSE) return annotation;
  }
  return nullptr;
}

BOOL PageView::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void PageView::OnSize(UINT /*nType*/, int cx, int cy) {
  mapping_.SetClient(SIZE{cx, cy});
  MappingChanged();
}

void PageView::OnPaint() {
  CPaintDC dc(this);
  const RECT update = dc.m_ps.rcPaint;
  if (update.right <= update.left || update.bottom <= update.top) return;
  PaintPage(dc, update);
  PaintAnnotations(dc, update);
  PaintSelection(dc);
}

void PageView::PaintPage(CDC& dc, const RECT& update) {
  const LONG width = update.right - update.left;
  const LONG height = update.bottom - update.top;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  const POINT scroll = mapping_.Scroll();
  const RECT view{update.left + scroll.x, update.top + scroll.y, update.right + scroll.x, update.bottom + scroll.y};
  session_.page.raster.Fill(view, pixels.data(), static_cast<size_t>(width));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc.m_hDC, update.left, update.top, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                    static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
}

void PageView::PaintAnnotations(CDC& dc, const RECT& update) {
  dc.SaveDC();
  Prepare(dc);
  for (CUAO* annotation : session_.BottomUp()) {
    // An annotation without an area yet sizes itself as it is drawn, so it is always drawn.
    if (HasArea(annotation->rcPos)) {
      RECT area = DrawnArea(*annotation);
      RECT meet{};
      if (IntersectRect(&meet, &area, &update) == FALSE) continue;
    }
    DrawAnnotation(dc, *annotation, *session_.page.image);
  }
  dc.RestoreDC(-1);
}

void PageView::PaintSelection(CDC& dc) {
  const auto outline = [&](const CRect& r) {
    CPen pen;
    pen.CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&r);
    dc.SelectObject(old);
  };
  if (bandFrom_.has_value()) outline(Normalized(band_));
  if (CUAO* selected = session_.Selected()) {
    CRect r = Normalized(mapping_.PageToClient(Normalized(selected->rcPos)));
    r.InflateRect(2, 2);
    outline(r);
  }
}

void PageView::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
  SetFocus();
  if (spaceHeld_) {
    panFrom_ = point;
    SetCapture();
    return;
  }
  switch (tool_) {
    case Tool::kSelect: {
      CUAO* previous = session_.Selected();
      CUAO* hit = HitTest(point);
      if (previous != nullptr) InvalidateAnnotation(*previous);
      session_.Select(hit);
      if (hit != nullptr) InvalidateAnnotation(*hit);
      listener_.ViewChanged();
      return;
    }
    case Tool::kMark:
    case Tool::kHighlight:
    case Tool::kLine:
      StartBand(point);
      return;
    case Tool::kBookmark: {
      const POINT at = mapping_.ClientToPage(point);
      const int w = std::max(8, session_.page.dpi / 8);
      const int h = std::max(10, session_.page.dpi / 6);
      CreateAt(RECT{at.x, at.y, at.x + w, at.y + h});
      return;
    }
    default:
      return;
  }
}

void PageView::StartBand(CPoint point) {
  bandFrom_ = point;
  band_ = CRect(point, point);
  SetCapture();
}

void PageView::FinishBand(CPoint point) {
  const CPoint from = *bandFrom_;
  bandFrom_.reset();
  CRect old = Normalized(band_);
  old.InflateRect(2, 2);
  InvalidateRect(&old, FALSE);
  if (from == point) return;
  const POINT a = mapping_.ClientToPage(from);
  const POINT b = mapping_.ClientToPage(point);
  // A line keeps its direction; the other kinds get a normal rectangle.
  RECT page{a.x, a.y, b.x, b.y};
  if (tool_ != Tool::kLine) page = Normalized(page);
  CreateAt(page);
}

void PageView::CreateAt(const RECT& page) {
  CUAODoc& doc = session_.doc;
  const char* what = "";
  switch (tool_) {
    case Tool::kMark:
      doc.OnNewMark();
      what = "new area mark";
      break;
    case Tool::kHighlight:
      doc.OnNewHighlight(SCCVWPOStag{}, SCCVWPOStag{});
      what = "new text highlight";
      break;
    case Tool::kBookmark:
      doc.OnNewBookMark(SCCVWPOStag{});
      what = "new bookmark";
      break;
    case Tool::kLine:
      doc.OnNewLine();
      what = "new line";
      break;
    default:
      return;
  }
  auto* annotation = static_cast<CUAO*>(doc.lstRir.GetHead());
  RECT placed = page;
  annotation->SetPos(&placed);
  session_.Added(1, what);
  session_.Select(annotation);
  InvalidateAnnotation(*annotation);
  listener_.ViewChanged();
}

void PageView::OnLButtonUp(UINT /*nFlags*/, CPoint point) {
  if (bandFrom_.has_value()) {
    ReleaseCapture();
    FinishBand(point);
  } else if (panFrom_.has_value()) {
    panFrom_.reset();
    ReleaseCapture();
  }
}

void PageView::OnMButtonDown(UINT /*nFlags*/, CPoint point) {
  panFrom_ = point;
  SetCapture();
}

void PageView::OnMButtonUp(UINT /*nFlags*/, CPoint /*point*/) {
  if (!panFrom_.has_value()) return;
  panFrom_.reset();
  ReleaseCapture();
}

void PageView::OnCaptureChanged(CWnd* /*pWnd*/) {
  panFrom_.reset();
  if (bandFrom_.has_value()) {
    bandFrom_.reset();
    Invalidate(FALSE);
  }
}

void PageView::OnMouseMove(UINT /*nFlags*/, CPoint point) {
  const POINT page = mapping_.ClientToPage(point);
  const SIZE size = mapping_.Page();
  const bool inside = page.x >= 0 && page.y >= 0 && page.x < size.cx && page.y < size.cy;
  listener_.MouseAt(inside ? std::optional<POINT>(page) : std::nullopt);
  if (panFrom_.has_value()) {
    mapping_.ScrollBy(panFrom_->x - point.x, panFrom_->y - point.y);
    panFrom_ = point;
    MappingChanged();
    return;
  }
  if (bandFrom_.has_value()) {
    CRect old = Normalized(band_);
    old.InflateRect(2, 2);
    InvalidateRect(&old, FALSE);
    band_ = CRect(*bandFrom_, point);
    CRect now = Normalized(band_);
    now.InflateRect(2, 2);
    InvalidateRect(&now, FALSE);
  }
}

BOOL PageView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  // The wheel's point is on the screen.
  ScreenToClient(&pt);
  if ((nFlags & MK_CONTROL) != 0) {
    mapping_.StepZoom(zDelta > 0 ? 1 : -1, pt);
  } else {
    // A notch of the wheel (120) scrolls 48 pixels.
    const int step = -zDelta * 48 / 120;
    if ((nFlags & MK_SHIFT) != 0) {
      mapping_.ScrollBy(step, 0);
    } else {
      mapping_.ScrollBy(0, step);
    }
  }
  MappingChanged();
  return TRUE;
}

void PageView::Nudge(int dx, int dy, bool repeated) {
  CUAO* selected = session_.Selected();
  if (selected == nullptr) return;
  // Device pixels become page pixels at the zoom; a held key makes one step.
  if (!repeated) ++nudgeKey_;
  const auto toPage = [&](int d) { return static_cast<LONG>(ScaleRound(d, mapping_.Den(), mapping_.Num())); };
  const LONG px = toPage(dx);
  const LONG py = toPage(dy);
  InvalidateAnnotation(*selected);
  session_.Change(
      selected, "move",
      [&] {
        RECT r = selected->rcPos;
        OffsetRect(&r, px, py);
        selected->SetPos(&r);
      },
      nudgeKey_ | (uint64_t{1} << 63));
  InvalidateAnnotation(*selected);
  listener_.ViewChanged();
}

void PageView::OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT nFlags) {
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  // Bit 14 of the flags: the key was down already (a repeat).
  const bool repeated = (nFlags & 0x4000) != 0;
  const int step = shift ? 10 : 1;
  switch (nChar) {
    case VK_SPACE:
      spaceHeld_ = true;
      return;
    case VK_LEFT:
      return Nudge(-step, 0, repeated);
    case VK_RIGHT:
      return Nudge(step, 0, repeated);
    case VK_UP:
      return Nudge(0, -step, repeated);
    case VK_DOWN:
      return Nudge(0, step, repeated);
    default:
      listener_.ViewKey(nChar, ctrl, shift);
      return;
  }
}

void PageView::OnKeyUp(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) {
  if (nChar == VK_SPACE) spaceHeld_ = false;
}

void PageView::OnChar(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) {
  if (nChar >= 0x20) listener_.ViewChar(nChar);
}

LRESULT PageView::OnPrepareDc(WPARAM /*wParam*/, LPARAM lParam) {
  auto* dc = reinterpret_cast<CDC*>(lParam);
  if (dc != nullptr) Prepare(*dc);
  return 0;
}

LRESULT PageView::OnLimitRect(WPARAM /*wParam*/, LPARAM lParam) {
  auto* limit = reinterpret_cast<RECT*>(lParam);
  if (limit == nullptr) return 0;
  // A tracker keeps to the page as it lies in the view.
  const SIZE page = mapping_.Page();
  *limit = mapping_.PageToClient(RECT{0, 0, page.cx, page.cy});
  return 0;
}

}  // namespace uao::viewer
