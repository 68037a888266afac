// Typing into the in-place editor of free text over an A4 page at 100 % zoom (794 x 1123 at
// 96 dpi), one WM_CHAR at a time with a paint after each, against the plain EDIT control
// typing the same text over the same page. The text is "the quick brown fox jumps over the
// lazy dog " over and over with a Return after every 50 characters, in Arial at 16 pixels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "editor/in_place_edit.h"
#include "page/view_device.h"
#include "platform/afx/dc.h"
#include "platform/afx/wnd.h"
#include "platform/user/controls/controls.h"

namespace {

constexpr char kWords[] = "the quick brown fox jumps over the lazy dog ";
constexpr int kLineLength = 50;
constexpr int kPageWidth = 794;
constexpr int kPageHeight = 1123;

// The character typed at position i of the text.
char CharAt(size_t i) {
  if (i % (kLineLength + 1) == kLineLength) return '\r';
  return kWords[i % (sizeof kWords - 1)];
}

// The host's view: it paints its A4 page image from a memory context, as a viewer does.
class CPageView : public CWnd {
 public:
  CPageView() {
    page_.PatBlt(0, 0, kPageWidth, kPageHeight, WHITENESS);
    // Rows of word-like grey ink, as a printed page has.
    for (int y = 80; y + 12 < kPageHeight - 80; y += 24) {
      for (int x = 80; x < kPageWidth - 120; x += 70) page_.FillSolidRect(x, y, 55, 12, RGB(90, 90, 90));
    }
    CreateEx(0, nullptr, "page", WS_POPUP | WS_VISIBLE, CRect(0, 0, kPageWidth, kPageHeight), nullptr, 0);
    UpdateWindow();
  }
  ~CPageView() override { DestroyWindow(); }
  CPageView(const CPageView&) = delete;
  CPageView& operator=(const CPageView&) = delete;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    const CRect& r = *reinterpret_cast<const CRect*>(&dc.m_ps.rcPaint);
    dc.BitBlt(r.left, r.top, r.Width(), r.Height(), &page_, r.left, r.top, SRCCOPY);
  }
  afx_msg BOOL OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  uao::ViewDevice device_{SIZE{kPageWidth, kPageHeight}};
  CDC& page_ = device_.dc;
};

BEGIN_MESSAGE_MAP(CPageView, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

LOGFONTA Arial() {
  LOGFONTA lf{};
  lf.lfHeight = -16;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
  return lf;
}

// Either editor over the page, typed into and painted after every character.
class Typing {
 public:
  explicit Typing(bool inPlace) {
    LOGFONTA font = Arial();
    if (inPlace) {
      auto edit = std::make_unique<CMyEdit>(&font, RGB(255, 0, 0));
      edit->Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, CRect(100, 100, 110, 120),
                   &view_, 100);
      edit->SetLimitRect(CRect(0, 0, kPageWidth, kPageHeight));
      edit->DoPlacement();
      edit_ = std::move(edit);
    } else {
      // The plain control has the room the in-place one grows into.
      font_.CreateFontIndirect(&font);
      auto edit = std::make_unique<CEdit>();
      edit->Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, CRect(100, 100, 694, 1023),
                   &view_, 100);
      edit->SetFont(&font_, FALSE);
      edit->LimitText(0);
      edit_ = std::move(edit);
    }
    edit_->SetFocus();
    view_.UpdateWindow();
  }
  Typing(const Typing&) = delete;
  Typing& operator=(const Typing&) = delete;

  void Type(char c) {
    edit_->SendMessage(WM_CHAR, static_cast<BYTE>(c), 1);
    view_.UpdateWindow();
  }
  void TypeText(size_t count) {
    for (size_t i = 0; i < count; ++i) Type(CharAt(i));
  }
  size_t Length() const { return static_cast<size_t>(edit_->GetWindowTextLength()); }
  // The text set as a program sets it, the caret at its end, everything painted.
  void Reset(const std::string& text) {
    edit_->SetWindowText(text.c_str());
    const int end = static_cast<int>(text.size());
    edit_->SetSel(end, end);
    if (auto* inPlace = dynamic_cast<CMyEdit*>(edit_.get())) inPlace->DoPlacement();
    view_.UpdateWindow();
  }

 private:
  CPageView view_;
  CFont font_;
  std::unique_ptr<CEdit> edit_;
};

// 1,000 characters into an empty editor; the time is per character.
void BM_Type1000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto typing = std::make_unique<Typing>(state.range(0) != 0);
    state.ResumeTiming();
    typing->TypeText(1000);
    state.PauseTiming();
    if (typing->Length() != 1000 + 1000 / (kLineLength + 1)) state.SkipWithError("not every character was taken");
    typing.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Type1000)->ArgName("in_place")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One line of 50 characters and its Return typed after state.range(1) lines already there;
// the time is per character. The text is set back outside the timing.
void BM_TypeLineAfter(benchmark::State& state) {
  Typing typing(state.range(0) != 0);
  const auto lines = static_cast<size_t>(state.range(1));
  std::string before;
  for (size_t i = 0; i < lines * (kLineLength + 1); ++i) {
    before += CharAt(i);
    if (before.back() == '\r') before += '\n';
  }
  for (auto _ : state) {
    state.PauseTiming();
    typing.Reset(before);
    state.ResumeTiming();
    for (size_t i = 0; i <= kLineLength; ++i) typing.Type(CharAt(i));
  }
  state.SetItemsProcessed(state.iterations() * (kLineLength + 1));
}
BENCHMARK(BM_TypeLineAfter)
    ->ArgNames({"in_place", "lines"})
    ->ArgsProduct({{1, 0}, {0, 6, 12, 18}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
