/*
 * Checks that a mark places its tracker in the device coordinates of the view it is given.
 * MakeTracker sends the view one message to prepare a device context and then one to ask for the
 * limits. The view's handlers log each message and answer with fixed values, so the test can
 * compare the order of the messages, the mapped rectangle and the limits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "annotations/mark.h"
#include "platform/afx/dc.h"
#include "platform/afx/wnd.h"
#include "trackers/rect_tracker.h"

namespace {

// A host's view: it maps page units to twice as many device pixels from (5, 5) on, and keeps
// trackers inside (0, 0, 400, 300).
class CHostView : public CWnd {
 public:
  std::vector<std::string> messages;

 protected:
  afx_msg LRESULT OnPrepareDc(WPARAM wParam, LPARAM lParam) {
    messages.push_back("prepare " + std::to_string(wParam));
    auto* dc = reinterpret_cast<CDC*>(lParam);
    // The mapping mode has to be set first, because the default mode ignores changes to the
    // extents. Afterwards x = 10 maps to 5 + 2 * 10 = 25.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(1, 1);
    dc->SetViewportExt(2, 2);
    dc->SetViewportOrg(5, 5);
    return 0;
  }
  afx_msg LRESULT OnAskLimit(WPARAM wParam, LPARAM lParam) {
    messages.push_back("limit " + std::to_string(wParam));
    *reinterpret_cast<RECT*>(lParam) = RECT{0, 0, 400, 300};
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHostView, CWnd)
ON_MESSAGE(0x1F59, OnPrepareDc)
ON_MESSAGE(0x1F5B, OnAskLimit)
END_MESSAGE_MAP()

TEST(MakeTrackerTest, PlacesTheTrackerInTheViewsDeviceCoordinates) {
  CHostView view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_POPUP, RECT{0, 0, 500, 400}, nullptr, 0));
  CUAOMark mark;
  mark.rcPos = {10, 20, 30, 40};
  std::unique_ptr<CUAORectTracker> tracker(mark.MakeTracker(&view));
  ASSERT_NE(tracker, nullptr);
  EXPECT_EQ(view.messages, (std::vector<std::string>{"prepare 0", "limit 0"}));
  EXPECT_EQ(tracker->m_rect, CRect(25, 45, 65, 85));  // 5 + 2 x each corner
  EXPECT_EQ(tracker->m_nStyle, 0x0Au);
  EXPECT_EQ(tracker->pRir, &mark);
  EXPECT_EQ(tracker->pTrackWnd, &view);
  EXPECT_EQ(CRect(tracker->rcLimit), CRect(0, 0, 400, 300));
  EXPECT_EQ(CRect(mark.rcPos), CRect(10, 20, 30, 40)) << "the annotation is not moved";
  view.DestroyWindow();
}

}  // namespace
