// A minimal interactive host on the SDL2 display driver: one window showing a page at half its
// size with its annotations; a click selects the annotation under the mouse with its kind's
// tracker, and dragging moves it. S saves the annotation file, closing the window ends.
//   host_window PAGE ANNOTATIONS [--drag X0 Y0 X1 Y1 OUT.rir]
// With --drag the program makes that drag itself (client pixels) as a user would, through
// SDL's event queue, saves the moved annotations to OUT.rir and ends: a run without a user.
//
// The host's side of the library's two messages is all the library needs of a view: 0x1F59
// asks it to prepare a device context with the view's mapping, 0x1F5B for the area a tracker
// keeps to. Trackers work in client pixels; after tracking the host converts the tracker's
// rectangle back to page coordinates and gives it to the annotation.
#include <SDL.h>
#include <uao/page.h>
#include <uao/uao.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/display/sdl_driver.h"

namespace {

// One page pixel is kNum / kDen client pixels: the page at half its size.
constexpr int kNum = 1;
constexpr int kDen = 2;

class PageWindow : public CWnd {
 public:
  PageWindow(CUAODoc& doc, uao::PageImage& page, std::string path) : doc_(doc), page_(page), path_(std::move(path)) {}

  BOOL Open() {
    const int width = page_.Width() * kNum / kDen;
    const int height = page_.Height() * kNum / kDen;
    return CreateEx(0, nullptr, "host_window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, width + 16, height + 40,
                    nullptr, nullptr);
  }

  void Prepare(CDC& dc) const {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(kDen, kDen);
    dc.SetViewportExt(kNum, kNum);
  }

  // A tracker goes before its window: its destructor tells the annotation with the window.
  void Close() {
    Select(nullptr);
    if (m_hWnd != nullptr) DestroyWindow();
  }

  bool Save() const {
    const uao::Status saved = uao::SaveDocument(doc_, path_);
    if (!saved) std::fprintf(stderr, "host_window: %s\n", saved.GetError().Message().c_str());
    return saved.Ok();
  }

  // Set by --drag: where the result of the first drag is saved before the run ends.
  std::optional<std::string> saveAfterDrag;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    dc.SaveDC();
    Prepare(dc);
    // Shrinking keeps the thin dark strokes of text pages.
    StretchDibBlt(dc.m_hDC, 0, 0, page_.Width(), page_.Height(), page_.Image().GetHandle(), 0, 0, page_.Width(),
                  page_.Height(), SRCCOPY);
    for (POSITION at = doc_.lstRir.GetTailPosition(); at != nullptr;) {
      auto* annotation = static_cast<CUAO*>(doc_.lstRir.GetPrev(at));
      dc.SaveDC();
      // A line fills its arrow heads with the brush the host has selected.
      CBrush heads;
      heads.CreateSolidBrush(annotation->crColor);
      dc.SelectObject(&heads);
      annotation->Draw(&dc, &page_.Image());
      dc.RestoreDC(-1);
    }
    dc.RestoreDC(-1);
    // Trackers draw in client pixels.
    if (CUAORectTracker* tracker = doc_.GetRirTracker()) tracker->Draw(&dc);
  }

  afx_msg void OnLButtonDown(UINT /*nFlags*/, CPoint point) {
    CUAORectTracker* tracker = doc_.GetRirTracker();
    if (tracker == nullptr || tracker->HitTest(point) < 0) {
      Select(AnnotationAt(point));
      tracker = doc_.GetRirTracker();
    }
    if (tracker != nullptr && tracker->Track(this, point, FALSE, nullptr) != 0) {
      CClientDC dc(this);
      Prepare(dc);
      CRect place = tracker->m_rect;
      dc.DPtoLP(&place);
      tracker->pRir->SetPos(&place);
      doc_.bModified = 1;
    }
    Invalidate();
    if (saveAfterDrag) {
      path_ = *saveAfterDrag;
      Save();
      PostQuitMessage(0);
    }
  }

  afx_msg void OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) {
    if (nChar == 'S') Save();
  }

  afx_msg void OnClose() {
    Close();
    PostQuitMessage(0);
  }

  afx_msg LRESULT OnPrepareDc(WPARAM /*wParam*/, LPARAM lParam) {
    Prepare(*reinterpret_cast<CDC*>(lParam));
    return 0;
  }

  // A tracker keeps to the page as the window shows it.
  afx_msg LRESULT OnLimitRect(WPARAM /*wParam*/, LPARAM lParam) {
    *reinterpret_cast<RECT*>(lParam) = CRect(0, 0, page_.Width() * kNum / kDen, page_.Height() * kNum / kDen);
    return 0;
  }

  DECLARE_MESSAGE_MAP()

 private:
  // The newest annotation whose rectangle holds the point.
  CUAO* AnnotationAt(CPoint client) {
    CClientDC dc(this);
    Prepare(dc);
    CPoint page = client;
    dc.DPtoLP(&page);
    for (POSITION at = doc_.lstRir.GetHeadPosition(); at != nullptr;) {
      auto* annotation = static_cast<CUAO*>(doc_.lstRir.GetNext(at));
      CRect place(annotation->rcPos);
      place.NormalizeRect();
      if (place.PtInRect(page) != FALSE) return annotation;
    }
    return nullptr;
  }

  // The tracker the document holds is the host's to replace: the old one is deleted first.
  void Select(CUAO* annotation) {
    delete doc_.GetRirTracker();
    doc_.SetRirTracker(annotation != nullptr ? annotation->MakeTracker(this) : nullptr);
  }

  CUAODoc& doc_;
  uao::PageImage& page_;
  std::string path_;
};

BEGIN_MESSAGE_MAP(PageWindow, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_CLOSE()
ON_MESSAGE(uao::annotations::kPrepareDeviceContext, OnPrepareDc)
ON_MESSAGE(uao::annotations::kAskTrackerLimit, OnLimitRect)
END_MESSAGE_MAP()

// A left-button drag between two client points, pushed into SDL's queue as a user makes it.
void PushDrag(uao::display::SdlDriver& driver, CWnd& window, CPoint from, CPoint to) {
  driver.Present();
  const Uint32 id = driver.WindowId(window.m_hWnd);
  CRect frame;
  window.GetWindowRect(&frame);
  auto push = [&](Uint32 type, CPoint client) {
    CPoint screen = client;
    window.ClientToScreen(&screen);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = id;
      e.motion.x = screen.x - frame.left;
      e.motion.y = screen.y - frame.top;
    } else {
      e.button.windowID = id;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = screen.x - frame.left;
      e.button.y = screen.y - frame.top;
    }
    SDL_PushEvent(&e);
  };
  push(SDL_MOUSEMOTION, from);
  push(SDL_MOUSEBUTTONDOWN, from);
  for (int step = 1; step <= 4; ++step) {
    push(SDL_MOUSEMOTION, CPoint(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4));
  }
  push(SDL_MOUSEBUTTONUP, to);
}

}  // namespace

int main(int argc, char** argv) {
  const bool drag = argc == 9 && std::string(argv[3]) == "--drag";
  if (argc != 3 && !drag) {
    std::fprintf(stderr, "usage: host_window PAGE ANNOTATIONS [--drag X0 Y0 X1 Y1 OUT.rir]\n");
    return 2;
  }
  auto page = uao::PageImage::Read(argv[1]);
  auto opened = uao::OpenDocument(argv[2]);
  if (!page || !opened) {
    std::fprintf(stderr, "host_window: %s\n", (!page ? page.GetError() : opened.GetError()).Message().c_str());
    return 1;
  }
  CWinApp app("host_window");
  uao::display::SdlDriver driver;
  PageWindow window(*opened->doc, *page, argv[2]);
  if (window.Open() == FALSE) {
    std::fprintf(stderr, "host_window: cannot make a window\n");
    return 1;
  }
  app.m_pMainWnd = &window;
  if (drag) {
    window.saveAfterDrag = argv[8];
    PushDrag(driver, window, CPoint(std::atoi(argv[4]), std::atoi(argv[5])),
             CPoint(std::atoi(argv[6]), std::atoi(argv[7])));
  }
  const int code = app.Run();
  window.Close();
  return code;
}
