#include "apps/viewer/page_view.h"

#include <algorithm>
#include <vector>

#include "annotations/arrow_head.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/text.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "platform/gdi/gdi.h"
#include "platform/user/input.h"
#include "trackers/rect_tracker.h"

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

// How far, in page pixels, an annotation may draw beyond its rectangle: pens are centred on
// the outline, arrow heads reach back from the ends.
int PenRoom(const CUAO& annotation) {
  const int pen = std::max(1, annotation.iPenWidth);
  return pen + uao::annotations::ArrowLength(pen) + 2;
}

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
    // A pen of its own type: a stock pen selected as a plain object would later be taken for a
    // CPen by the kinds that select one.
    CPen outline;
    outline.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&outline);
    dc.Polygon(flag, 5);
    dc.SelectObject(oldPen);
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
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_SETCURSOR()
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
  // The tracker is in device pixels: it is made anew for the new mapping.
  if (CUAO* selected = session_.Selected()) Select(selected);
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
  const int room = PenRoom(annotation);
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
  if (CUAORectTracker* tracker = session_.doc.pRirTracker) tracker->Draw(&dc);
}

void PageView::PaintPage(CDC& dc, const RECT& update) {
  const LONG width = update.right - update.left;
  const LONG height = update.bottom - update.top;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  const POINT scroll = mapping_.Scroll();
  const RECT view{update.left + scroll.x, update.top + scroll.y, update.right + scroll.x, update.bottom + scroll.y};
  session_.page.raster.Fill(view, pixels.data(), static_cast<size_t>(width));
  const BITMAPINFO info = RasterInfo(width, height);
  SetDIBitsToDevice(dc.m_hDC, update.left, update.top, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                    static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
}

void PageView::PaintAnnotations(CDC& dc, const RECT& update) {
  dc.SaveDC();
  Prepare(dc);
  // The update rectangle in page coordinates, grown by what an annotation's outline and
  // handles take beyond its drawn area, so each annotation is tested with a few comparisons.
  RECT grown = update;
  InflateRect(&grown, kOutlineRoom + 1, kOutlineRoom + 1);
  const POINT topLeft = mapping_.ClientToPage(POINT{grown.left, grown.top});
  const POINT bottomRight = mapping_.ClientToPage(POINT{grown.right, grown.bottom});
  const CObList& list = session_.doc.lstRir;
  for (POSITION pos = list.GetTailPosition(); pos != nullptr;) {
    auto* annotation = static_cast<CUAO*>(list.GetPrev(pos));
    const RECT& r = annotation->rcPos;
    // An annotation without an area yet sizes itself as it is drawn, so it is always drawn.
    if (HasArea(r)) {
      const int room = PenRoom(*annotation);
      if (std::max(r.left, r.right) + room < topLeft.x || std::min(r.left, r.right) - room > bottomRight.x ||
          std::max(r.top, r.bottom) + room < topLeft.y || std::min(r.top, r.bottom) - room > bottomRight.y) {
        continue;
      }
    }
    DrawAnnotation(dc, *annotation, *session_.page.image);
  }
  dc.RestoreDC(-1);
}

RECT PageView::ToPage(const RECT& device) {
  CClientDC dc(this);
  Prepare(dc);
  RECT page = device;
  dc.DPtoLP(&page);
  return page;
}

void PageView::Select(CUAO* annotation) {
  CUAODoc& doc = session_.doc;
  if (edited_ != nullptr) {
    // A new text left empty goes when its editing ends.
    EndEditing();
    if (annotation != nullptr && !PlaceOf(doc.lstRir, annotation).has_value()) annotation = nullptr;
  }
  if (CUAORectTracker* old = doc.pRirTracker) {
    CRect area;
    old->GetTrueRect(&area);
    InvalidateRect(&area, FALSE);
    doc.pRirTracker = nullptr;
    delete old;
  }
  if (annotation != nullptr) {
    doc.SetRirTracker(annotation->MakeTracker(this));
    InvalidateAnnotation(*annotation);
  }
  listener_.ViewChanged();
}

void PageView::EditText(CUAO* text) {
  if (text == nullptr || !text->IsKindOf(RUNTIME_CLASS(CUAOText))) return;
  Select(text);
  edited_ = text;
  editedBefore_ = StoreAnnotation(*text);
  CClientDC dc(this);
  Prepare(dc);
  text->ToEdit(&dc);
}

void PageView::EndEditing() {
  CUAO* text = edited_;
  if (text == nullptr) return;
  edited_ = nullptr;
  std::optional<Bytes> before = std::move(editedBefore_);
  editedBefore_.reset();
  CUAODoc& doc = session_.doc;
  // Deleting the tracker ends the edit: the text takes the control's text back.
  if (doc.pRirTracker != nullptr && doc.pRirTracker->pRir == text) {
    delete doc.pRirTracker;
    doc.pRirTracker = nullptr;
  }
  InvalidateAnnotation(*text);
  if (!before.has_value()) {
    // A new text: kept when something was typed, else it goes as if it never was.
    if (text->IsEmpty() != 0) {
      POSITION pos = doc.lstRir.Find(text);
      if (pos != nullptr) doc.lstRir.RemoveAt(pos);
      delete text;
    } else {
      session_.Added(1, "new free text");
    }
  } else {
    session_.Changed(text, std::move(*before), "edit text");
  }
  Invalidate(FALSE);
  listener_.ViewChanged();
}

bool PageView::Place(CUAO& annotation, CPoint point, bool normalize) {
  CUAODoc& doc = session_.doc;
  std::unique_ptr<CUAORectTracker> tracker(annotation.MakeTracker(this));
  CClientDC dc(this);
  Prepare(dc);
  const int placed = tracker->RIRTrackRubberBand(&dc, point, TRUE, nullptr);
  RECT device = tracker->m_rect;
  tracker.reset();
  if (placed == 0 || (normalize && (device.left == device.right || device.top == device.bottom))) {
    POSITION pos = doc.lstRir.Find(&annotation);
    if (pos != nullptr) doc.lstRir.RemoveAt(pos);
    delete &annotation;
    Invalidate(FALSE);
    return false;
  }
  RECT page = ToPage(device);
  if (normalize) page = Normalized(page);
  annotation.SetPos(&page);
  return true;
}

void PageView::CreateAt(Tool tool, CPoint point) {
  Select(nullptr);
  CUAODoc& doc = session_.doc;
  const auto head = [&] { return static_cast<CUAO*>(doc.lstRir.GetHead()); };
  switch (tool) {
    case Tool::kMark:
      doc.OnNewMark();
      if (Place(*head(), point, true)) session_.Added(1, "new area mark");
      break;
    case Tool::kHighlight:
      doc.OnNewHighlight(SCCVWPOStag{}, SCCVWPOStag{});
      if (Place(*head(), point, true)) session_.Added(1, "new text highlight");
      break;
    case Tool::kBookmark: {
      // A bookmark is a flag of a fixed size where it is put.
      doc.OnNewBookMark(SCCVWPOStag{});
      const POINT at = mapping_.ClientToPage(point);
      RECT page{at.x, at.y, at.x + std::max(8, session_.page.dpi / 8), at.y + std::max(10, session_.page.dpi / 6)};
      head()->SetPos(&page);
      session_.Added(1, "new bookmark");
      break;
    }
    case Tool::kLine:
      doc.OnNewLine();
      if (Place(*head(), point, false)) session_.Added(1, "new line");
      break;
    case Tool::kSticker: {
      doc.OnNewSticker();
      CUAO* note = head();
      if (!Place(*note, point, false)) break;
      Select(note);
      // A new note gets its text from the note dialog; one left without text goes again.
      if (doc.AnnotationsSticker(0, this) == 0 || note->IsEmpty() != 0) {
        Select(nullptr);
        doc.RemoveEmptyRIR();
        Invalidate(FALSE);
        return;
      }
      session_.Added(1, "new sticky note");
      Invalidate(FALSE);
      break;
    }
    case Tool::kStroke:
      doc.OnNewStroke();
      if (Place(*head(), point, false)) session_.Added(1, "new freehand stroke");
      break;
    case Tool::kTextStamp:
      doc.OnNewTextStamp();
      if (Place(*head(), point, false)) session_.Added(1, "new text stamp");
      break;
    case Tool::kBmpStamp:
    case Tool::kMaskedStamp: {
      // The stamp's picture comes from a file the frame asks for.
      CUAO* stamp = listener_.NewStamp(tool == Tool::kMaskedStamp);
      if (stamp == nullptr) return;
      if (Place(*stamp, point, false)) session_.Added(1, "new bitmap stamp");
      break;
    }
    case Tool::kText: {
      doc.OnNewText();
      CUAO* text = head();
      if (!Place(*text, point, false)) break;
      Select(text);
      edited_ = text;
      editedBefore_.reset();
      CClientDC dc(this);
      Prepare(dc);
      text->ToEdit(&dc);
      listener_.ViewChanged();
      return;
    }
    default:
      return;
  }
  if (doc.lstRir.GetCount() > 0) {
    CUAO* created = head();
    Select(created);
  }
  listener_.ViewChanged();
}

void PageView::TrackSelected(CPoint point, bool right) {
  CUAORectTracker* tracker = session_.doc.pRirTracker;
  CUAO* annotation = tracker->pRir;
  Bytes before = StoreAnnotation(*annotation);
  const int changed =
      right ? tracker->TrackRight(this, point, FALSE, nullptr) : tracker->Track(this, point, FALSE, nullptr);
  if (changed == 0) return;
  InvalidateAnnotation(*annotation);
  RECT page = ToPage(tracker->m_rect);
  annotation->SetPos(&page);
  session_.Changed(annotation, std::move(before), "move");
  Select(annotation);
  Invalidate(FALSE);
}

BOOL PageView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (CUAORectTracker* tracker = session_.doc.pRirTracker; tracker != nullptr && pWnd == this) {
    if (tracker->SetCursor(this, nHitTest) != 0) return TRUE;
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void PageView::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
  SetFocus();
  if (spaceHeld_) {
    panFrom_ = point;
    SetCapture();
    return;
  }
  if (tool_ == Tool::kSelect || (tool_ == Tool::kText && HitTest(point) != nullptr)) {
    CUAORectTracker* tracker = session_.doc.pRirTracker;
    if (tracker != nullptr && tracker->HitTest(point) >= 0 && edited_ == nullptr) {
      TrackSelected(point, false);
      return;
    }
    CUAO* hit = HitTest(point);
    if (tool_ == Tool::kText) return EditText(hit);
    Select(hit);
    // A press on an annotation may go on as a drag of it.
    tracker = session_.doc.pRirTracker;
    if (tracker != nullptr && tracker->HitTest(point) >= 0) TrackSelected(point, false);
    return;
  }
  CreateAt(tool_, point);
}

void PageView::OnLButtonDblClk(UINT /*nFlags*/, CPoint point) { EditText(HitTest(point)); }

void PageView::OnRButtonDown(UINT /*nFlags*/, CPoint point) {
  CUAORectTracker* tracker = session_.doc.pRirTracker;
  if (tracker != nullptr && tracker->HitTest(point) >= 0 && edited_ == nullptr) {
    TrackSelected(point, true);
    return;
  }
  if (CUAO* hit = HitTest(point); hit != nullptr && hit != session_.Selected()) Select(hit);
  listener_.ViewMenu(point);
}

void PageView::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/) {
  if (!panFrom_.has_value()) return;
  panFrom_.reset();
  ReleaseCapture();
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

void PageView::OnCaptureChanged(CWnd* /*pWnd*/) { panFrom_.reset(); }

void PageView::OnMouseMove(UINT /*nFlags*/, CPoint point) {
  const POINT page = mapping_.ClientToPage(point);
  const SIZE size = mapping_.Page();
  const bool inside = page.x >= 0 && page.y >= 0 && page.x < size.cx && page.y < size.cy;
  listener_.MouseAt(inside ? std::optional<POINT>(page) : std::nullopt);
  if (panFrom_.has_value()) {
    mapping_.ScrollBy(panFrom_->x - point.x, panFrom_->y - point.y);
    panFrom_ = point;
    MappingChanged();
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
  if (selected == nullptr || edited_ != nullptr) return;
  // Device pixels become page pixels at the zoom; a held key makes one step.
  if (!repeated) ++nudgeKey_;
  const auto toPage = [&](int d) { return static_cast<LONG>(ScaleRound(d, mapping_.Den(), mapping_.Num())); };
  InvalidateAnnotation(*selected);
  Bytes before = StoreAnnotation(*selected);
  RECT r = selected->rcPos;
  OffsetRect(&r, toPage(dx), toPage(dy));
  selected->SetPos(&r);
  session_.Changed(selected, std::move(before), "move", nudgeKey_ | (uint64_t{1} << 63));
  Select(selected);
  InvalidateAnnotation(*selected);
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
  // A tracker keeps to the page as it lies in the view, within the view.
  const SIZE page = mapping_.Page();
  const RECT shown = mapping_.PageToClient(RECT{0, 0, page.cx, page.cy});
  const SIZE client = mapping_.Client();
  const RECT view{0, 0, client.cx, client.cy};
  IntersectRect(limit, &shown, &view);
  return 0;
}

}  // namespace uao::viewer
