/*
 * Checks the tracker of a sticky note: how MakeTracker sizes the note and maps it to pixels, how
 * resizing differs from moving, and how a new note is placed. The fixture gives the host a mapping
 * and a limit, which MakeTracker asks for; trackers built directly in the tests use neither and
 * work in plain view pixels. Drag installs the press handler and runs the host's loop, and the
 * tracking call inside the handler takes the rest of the drag.
 */
#include "trackers/sticker_tracker.h"

#include <gtest/gtest.h>

#include <memory>

#include "annotations/sticker.h"
#include "platform/display/headless.h"
#include "tests/platform/afx/tracking_host.h"

namespace {

using uao::display::HeadlessDriver;
using uao::test::R;
using uao::test::TrackingHost;

// Page units are half a pixel, with the page's origin at (10, 5) of the view.
void HalfScale(CDC* dc) {
  dc->SetMapMode(MM_ANISOTROPIC);
  dc->SetWindowExt(1, 1);
  dc->SetViewportExt(2, 2);
  dc->SetViewportOrg(10, 5);
}

class StickerTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.prepare = HalfScale;
    host_.limit = {0, 0, 280, 190};
    note_.strText = "Call back";
    // An empty rectangle at (20, 30), so that any size found later comes from fitting the note to
    // its text.
    note_.rcPos = {20, 30, 20, 30};
  }
  // Drags with the left button from `from` to `to` in the host while the handler runs.
  void Drag(POINT from, POINT to, const std::function<void(CPoint)>& handler) {
    host_.onLeftDown = handler;
    HeadlessDriver driver;
    driver.Drag(host_.At(from.x, from.y), host_.At(to.x, to.y), 2);
    TrackingHost::Run();
  }

  TrackingHost host_;
  CUAOSticker note_;
};

TEST_F(StickerTrackerTest, MakeTrackerSizesTheNoteAndAsksTheHostForMappingAndLimit) {
  std::unique_ptr<CUAORectTracker> tracker(note_.MakeTracker(host_.Wnd()));
  ASSERT_NE(dynamic_cast<CStickerTracker*>(tracker.get()), nullptr);
  EXPECT_EQ(host_.prepared, 1);
  EXPECT_EQ(host_.limitsAsked, 1);
  // The note grew to its text with its top-left kept.
  EXPECT_EQ(note_.rcPos.left, 20);
  EXPECT_EQ(note_.rcPos.top, 30);
  EXPECT_GT(note_.rcPos.right, 20 + 6);
  EXPECT_GT(note_.rcPos.bottom, 30 + 6);
  // m_rect is rcPos through the host's mapping: x * 2 + 10, y * 2 + 5.
  EXPECT_EQ(tracker->m_rect, R(50, 65, note_.rcPos.right * 2 + 10, note_.rcPos.bottom * 2 + 5));
  EXPECT_EQ(tracker->m_nStyle, 0x0Au);
  EXPECT_EQ(tracker->pRir, &note_);
  EXPECT_EQ(tracker->pTrackWnd, host_.Wnd());
  EXPECT_EQ(CRect(tracker->rcLimit), R(0, 0, 280, 190));
  // Without a window no tracker is made, so callers must expect null.
  EXPECT_EQ(note_.MakeTracker(nullptr), nullptr);
}

TEST_F(StickerTrackerTest, AResizeFixesTheNotesSizeAndAMoveDoesNot) {
  const struct {
    const char* name;
    POINT from;
    POINT to;
    // The move adds (10, 20) to both corners and leaves the flag at 1. The resize adds (20, 10) to
    // the bottom-right corner alone, giving (80, 70), and clears the flag so that the size the
    // user chose is kept.
    int bAutoAdjust;
    CRect expected;
  } cases[] = {
      {"a move keeps the automatic size", {30, 30}, {40, 50}, 1, R(30, 40, 70, 80)},
      {"a resize by the bottom-right corner", {59, 59}, {79, 69}, 0, R(20, 20, 80, 70)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, since a resize clears it.
    note_.bAutoAdjust = 1;
    CStickerTracker tracker;
    tracker.m_rect = R(20, 20, 60, 60);
    tracker.m_nStyle = 0x0A;
    tracker.pRir = &note_;
    int result = -1;
    Drag(c.from, c.to, [&](CPoint at) { result = tracker.Track(host_.Wnd(), at, 0, nullptr); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(tracker.m_rect, c.expected);
    EXPECT_EQ(note_.bAutoAdjust, c.bAutoAdjust);
    tracker.pRir = nullptr;
  }
}

// With pRir null there is no flag to clear, yet the rectangle must still follow the mouse.
TEST_F(StickerTrackerTest, WithoutANoteAResizeStillTracks) {
  CStickerTracker tracker;
  tracker.m_rect = R(20, 20, 60, 60);
  tracker.m_nStyle = 0x0A;
  int result = -1;
  Drag({59, 59}, {79, 69}, [&](CPoint at) { result = tracker.Track(host_.Wnd(), at, 0, nullptr); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(tracker.m_rect, R(20, 20, 80, 70));
}

TEST_F(StickerTrackerTest, PlacingKeepsTheTopLeftOfTheDragOnly) {
  const struct {
    const char* name;
    POINT to;
    // The result is an empty rectangle at the smaller x and y of press and release: from (200,
    // 150) to (150, 120) it is (150, 120), while a drag down and right keeps the press point. A
    // click counts as placed too.
    CRect expected;
  } cases[] = {
      {"dragged up and left", {150, 120}, R(150, 120, 150, 120)},
      {"dragged down and right", {250, 180}, R(200, 150, 200, 150)},
      {"a click", {200, 150}, R(200, 150, 200, 150)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CStickerTracker tracker;
    const std::vector<uint8_t> before = host_.Snapshot();
    CClientDC dc(host_.Wnd());
    int result = -1;
    Drag({200, 150}, c.to, [&](CPoint at) { result = tracker.RIRTrackRubberBand(&dc, at, 1, nullptr); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(tracker.m_rect, c.expected);
    // The band drawn during the drag must be gone, although the size it showed is thrown away.
    EXPECT_EQ(host_.Snapshot(), before);
  }
}

}  // namespace
