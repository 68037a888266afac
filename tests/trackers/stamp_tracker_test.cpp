/*
 * Checks how text and bitmap stamps are placed by a click and how MakeTracker builds their
 * trackers. Placement goes through RIRTrackRubberBand, which finds the stamp through pRir, takes
 * the top-left from the clicked point and the size from the stamp, and leaves the result in m_rect
 * in pixels. MakeTracker works the other way, from the stamp's rcPos through the host's mapping to
 * m_rect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "annotations/bmp_stamp.h"
#include "annotations/masked_stamp.h"
#include "annotations/text_font.h"
#include "annotations/text_stamp.h"
#include "platform/win/global_memory.h"
#include "tests/platform/afx/tracking_host.h"
#include "trackers/bmp_stamp_tracker.h"
#include "trackers/text_stamp_tracker.h"

namespace {

using uao::test::DoubleScale;
using uao::test::R;
using uao::test::TrackingHost;

// A block standing for a picture; the stamp owns and frees it.
HGLOBAL Block() { return GlobalAlloc(GMEM_MOVEABLE, 64); }

class StampTrackerTest : public ::testing::Test {
 protected:
  TrackingHost host_;
};

TEST_F(StampTrackerTest, PlacingATextStampFormatsItAndTakesTheTextsSize) {
  CUAOTextStamp stamp;
  stamp.SetText("at %t");
  CTextStampTracker tracker;
  tracker.pRir = &stamp;
  CClientDC dc(host_.Wnd());
  DoubleScale(&dc);
  // The clip is in device pixels, so GetClipBox, which answers in page units, later gives half of
  // each number.
  CRect clip = R(20, 30, 250, 180);
  EXPECT_EQ(tracker.RIRTrackRubberBand(&dc, CPoint(100, 60), 1, &clip), 1);
  // The time of the click, hours, minutes and seconds without leading zeros.
  EXPECT_TRUE(
      std::regex_match(std::string(static_cast<LPCSTR>(stamp.strText)), std::regex("at \\d{1,2}:\\d{1,2}:\\d{1,2}")))
      << static_cast<LPCSTR>(stamp.strText);
  // The clicked pixel (100, 60) is (50, 30) in units. Measuring has to wait until after the
  // placement, which replaces %t in strText and so changes the text's size; doubling the measured
  // corner gives pixels again.
  RECT text{50, 30, 50, 30};
  uao::annotations::MeasureText(&dc, stamp.lfFont, stamp.strText, &text);
  EXPECT_EQ(tracker.m_rect, R(100, 60, text.right * 2, text.bottom * 2));
  // The clip region stays selected in the host's context.
  RECT box{};
  dc.GetClipBox(&box);
  EXPECT_EQ(CRect(box), R(10, 15, 125, 90));
  tracker.pRir = nullptr;
}

TEST_F(StampTrackerTest, MakeTrackerFitsATextStampToItsText) {
  host_.prepare = DoubleScale;
  CUAOTextStamp stamp;
  stamp.SetText("Paid");
  // The rectangle starts empty, so whatever size it has afterwards was set by MakeTracker from the
  // text.
  stamp.rcPos = {10, 20, 10, 20};
  std::unique_ptr<CUAORectTracker> tracker(stamp.MakeTracker(host_.Wnd()));
  ASSERT_NE(dynamic_cast<CTextStampTracker*>(tracker.get()), nullptr);
  EXPECT_GT(stamp.rcPos.right, 10);
  EXPECT_GT(stamp.rcPos.bottom, 20);
  EXPECT_EQ(tracker->m_rect, R(20, 40, stamp.rcPos.right * 2, stamp.rcPos.bottom * 2));
  EXPECT_EQ(tracker->m_nStyle, 0x02u);
  EXPECT_EQ(host_.limitsAsked, 1);
}

TEST_F(StampTrackerTest, BitmapStampsArePlacedAtTheirOwnSizeAndSayWhetherTheyHoldAPicture) {
  CClientDC dc(host_.Wnd());
  // Attaches the stamp for one placement and detaches it again, so that one tracker can be tried
  // with several stamps and its destructor has no annotation to call.
  auto place = [&](CUAORectTracker& tracker, CUAO& stamp) {
    tracker.pRir = &stamp;
    int result = tracker.RIRTrackRubberBand(&dc, CPoint(300, 400), 1, nullptr);
    tracker.pRir = nullptr;
    return result;
  };
  CUAOBmpStamp plain;
  plain.rcPos = {10, 10, 110, 60};
  CUAOBmpStampWithMask masked;
  masked.rcPos = {10, 10, 110, 60};
  CBmpStampTracker plainTracker;
  CBmpStampTrackerMask maskedTracker;

  EXPECT_EQ(place(plainTracker, plain), 0);
  // Only the size of rcPos, 100 by 50, is used: the click at (300, 400) gives (400, 450) as the
  // far corner. The rectangle is set even though the result is 0 for want of a picture.
  EXPECT_EQ(plainTracker.m_rect, R(300, 400, 400, 450));
  plain.hDib = Block();
  EXPECT_EQ(place(plainTracker, plain), 1);

  // A mask alone does not count as a picture; the result turns to 1 once hImage is set.
  masked.hMask = Block();
  EXPECT_EQ(place(maskedTracker, masked), 0);
  EXPECT_EQ(maskedTracker.m_rect, R(300, 400, 400, 450));
  masked.hImage = Block();
  EXPECT_EQ(place(maskedTracker, masked), 1);

  // Each tracker takes only its own kind; a masked stamp is not a bitmap stamp.
  plainTracker.m_rect = R(1, 2, 3, 4);
  EXPECT_EQ(place(plainTracker, masked), 0);
  EXPECT_EQ(plainTracker.m_rect, R(1, 2, 3, 4));
  CUAOTextStamp text;
  CTextStampTracker textTracker;
  EXPECT_EQ(place(textTracker, plain), 0);
  EXPECT_EQ(place(maskedTracker, text), 0);
  // A tracker made without an annotation places nothing.
  for (CUAORectTracker* lone :
       {static_cast<CUAORectTracker*>(&plainTracker), static_cast<CUAORectTracker*>(&maskedTracker),
        static_cast<CUAORectTracker*>(&textTracker)}) {
    EXPECT_EQ(lone->RIRTrackRubberBand(&dc, CPoint(5, 5), 1, nullptr), 0);
  }

  // In a mapping of two pixels a unit, the stamp is twice as large.
  DoubleScale(&dc);
  EXPECT_EQ(place(plainTracker, plain), 1);
  // The 100 by 50 units become 200 by 100 pixels, while the clicked point is already in pixels and
  // is not scaled.
  EXPECT_EQ(plainTracker.m_rect, R(300, 400, 500, 500));
}

TEST_F(StampTrackerTest, MakeTrackerGivesEachBitmapStampItsTracker) {
  CUAOBmpStamp plain;
  plain.hDib = nullptr;
  CUAOBmpStampWithMask masked;
  // Declared after the stamps, so the trackers are destroyed first, while any annotation their
  // destructors call still exists.
  std::unique_ptr<CUAORectTracker> a(plain.MakeTracker(host_.Wnd()));
  std::unique_ptr<CUAORectTracker> b(masked.MakeTracker(host_.Wnd()));
  EXPECT_NE(dynamic_cast<CBmpStampTracker*>(a.get()), nullptr);
  EXPECT_NE(dynamic_cast<CBmpStampTrackerMask*>(b.get()), nullptr);
  EXPECT_EQ(a->m_nStyle, 0x0Au);
  EXPECT_EQ(b->m_nStyle, 0x0Au);
  EXPECT_EQ(host_.prepared, 2);
  EXPECT_EQ(host_.limitsAsked, 2);
}

}  // namespace
