#include "trackers/text_tracker.h"

#include <gtest/gtest.h>

#include <memory>

#include "annotations/text.h"
#include "platform/afx/font.h"
#include "tests/platform/afx/tracking_host.h"

namespace {

using uao::test::DoubleScale;
using uao::test::R;
using uao::test::TrackingHost;

// The size of text in the annotation's font on a context of the host, in page units.
CSize Measured(TrackingHost& host, const CUAOText& text, const char* s) {
  CClientDC dc(host.Wnd());
  DoubleScale(&dc);
  LOGFONTA font = text.lfFont;
  CFont f;
  f.CreateFontIndirect(&font);
  CFont* old = dc.SelectObject(&f);
  CSize size = dc.GetTextExtent(s, static_cast<int>(strlen(s)));
  dc.SelectObject(old);
  return size;
}

class TextTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override { host_.prepare = DoubleScale; }
  TrackingHost host_;
  CUAOText text_;
};

TEST_F(TextTrackerTest, MakeTrackerFitsTheTextAndMakesAMovingTracker) {
  text_.strText = "A";
  text_.rcPos = {30, 20, 30, 20};
  std::unique_ptr<CUAORectTracker> tracker(text_.MakeTracker(host_.Wnd()));
  ASSERT_NE(dynamic_cast<CTextTracker*>(tracker.get()), nullptr);
  CSize letter = Measured(host_, text_, "A");
  EXPECT_EQ(CRect(text_.rcPos), R(30, 20, 30 + letter.cx, 20 + letter.cy));
  EXPECT_EQ(tracker->m_rect, R(60, 40, (30 + letter.cx) * 2, (20 + letter.cy) * 2));
  EXPECT_EQ(tracker->m_nStyle, 0x02u);
  EXPECT_EQ(tracker->pRir, &text_);
  EXPECT_EQ(host_.prepared, 1);
  EXPECT_EQ(host_.limitsAsked, 1);
}

TEST_F(TextTrackerTest, PlacingTakesTheSizeOfOneLetterInDeviceUnits) {
  CTextTracker tracker;
  tracker.pRir = &text_;
  CClientDC dc(host_.Wnd());
  DoubleScale(&dc);
  CSize letter = Measured(host_, text_, "A");
  EXPECT_EQ(tracker.RIRTrackRubberBand(&dc, CPoint(100, 50), 1, nullptr), 1);
  EXPECT_EQ(tracker.m_rect, R(100, 50, 100 + 2 * letter.cx, 50 + 2 * letter.cy));
  // The caller's context keeps its state.
  EXPECT_EQ(dc.GetViewportExt(), CSize(2, 2));
  tracker.pRir = nullptr;
  // Without a text annotation there is no font to place by.
  tracker.m_rect = R(1, 2, 3, 4);
  EXPECT_EQ(tracker.RIRTrackRubberBand(&dc, CPoint(100, 50), 1, nullptr), 0);
  EXPECT_EQ(tracker.m_rect, R(1, 2, 3, 4));
}

TEST_F(TextTrackerTest, DrawsNothingForAnEmptyText) {
  CTextTracker tracker;
  tracker.m_rect = R(20, 20, 60, 40);
  tracker.m_nStyle = 0x01;  // a solid outline, one pixel outside: column 19
  const COLORREF before = host_.PixelAt(19, 30);
  CClientDC dc(host_.Wnd());
  tracker.pRir = &text_;
  tracker.Draw(&dc);
  EXPECT_EQ(host_.PixelAt(19, 30), before);
  text_.strText = "x";
  tracker.Draw(&dc);
  EXPECT_EQ(host_.PixelAt(19, 30), RGB(0, 0, 0));
  // A tracker of no text annotation draws as the base tracker.
  host_.PaintPattern();
  tracker.pRir = nullptr;
  tracker.Draw(&dc);
  EXPECT_EQ(host_.PixelAt(19, 30), RGB(0, 0, 0));
}

// A text annotation that counts how often its tracker tells it that it is gone.
class CountingText : public CUAOText {
 public:
  void RemoveTracker(CWnd* pWnd) override {
    ++removed;
    CUAOText::RemoveTracker(pWnd);
  }
  int removed = 0;
};

TEST_F(TextTrackerTest, WhileTheTextIsEditedNothingIsDrawnAndDestroyingTheTrackerEndsTheEditingOnce) {
  host_.limit = {0, 0, 300, 200};
  for (bool exactClass : {true, false}) {
    SCOPED_TRACE(exactClass ? "a free text" : "a class derived from it");
    CountingText counting;
    CUAOText plain;
    CUAOText& text = exactClass ? plain : counting;
    text.strText = "x";
    text.rcPos = {10, 10, 10, 10};
    std::unique_ptr<CUAORectTracker> tracker(text.MakeTracker(host_.Wnd()));
    CClientDC dc(host_.Wnd());
    host_.Wnd()->SendMessage(TrackingHost::kPrepare, 0, reinterpret_cast<LPARAM>(&dc));
    text.ToEdit(&dc);
    ASSERT_NE(text.pEdit, nullptr);
    if (exactClass) {
      // The outline would lie one pixel left of the tracker rectangle.
      const POINT outline{tracker->m_rect.left - 1, tracker->m_rect.top + 1};
      const COLORREF before = host_.PixelAt(outline.x, outline.y);
      tracker->Draw(&dc);
      EXPECT_EQ(host_.PixelAt(outline.x, outline.y), before);
    }
    tracker.reset();
    EXPECT_EQ(text.pEdit, nullptr);
    EXPECT_EQ(text.GetText(), "x");
    EXPECT_EQ(counting.removed, exactClass ? 0 : 1);
  }
}

}  // namespace
