#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/user/controls/control_test_support.h"

namespace uao::test {
namespace {

using uao::display::HeadlessDriver;

class TrackbarTest : public ControlTest {
 protected:
  // 176 pixels wide: the channel runs from 8 to 168, 160 pixels for the range.
  HWND MakeTrackbar(int min = 1, int max = 21) {
    HWND bar = Make(TRACKBAR_CLASSA, "", TBS_AUTOTICKS | WS_TABSTOP, {10, 10, 186, 42}, 2199);
    SendMessageA(bar, TBM_SETRANGE, FALSE, MAKELPARAM(static_cast<WORD>(min), static_cast<WORD>(max)));
    return bar;
  }
  static int Pos(HWND bar) { return static_cast<int>(SendMessageA(bar, TBM_GETPOS, 0, 0)); }
  // The thumb's centre: 8 + (pos - min) * 160 / (max - min).
  static HeadlessDriver::Position Thumb(HWND bar, int offset) { return HeadlessDriver::Client(bar, {offset, 10}); }
};

TEST_F(TrackbarTest, PositionsStayInTheRange) {
  HWND bar = MakeTrackbar(1, 20);
  EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMIN, 0, 0), 1);
  EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMAX, 0, 0), 20);
  EXPECT_EQ(Pos(bar), 1);
  SendMessageA(bar, TBM_SETPOS, TRUE, 25);
  EXPECT_EQ(Pos(bar), 20);
  SendMessageA(bar, TBM_SETPOS, TRUE, 0);
  EXPECT_EQ(Pos(bar), 1);
  SendMessageA(bar, TBM_SETPOS, TRUE, 7);
  EXPECT_EQ(Pos(bar), 7);
  // A narrower range pulls the position in.
  SendMessageA(bar, TBM_SETRANGEMAX, TRUE, 5);
  EXPECT_EQ(Pos(bar), 5);
  // The program's changes are not reported.
  EXPECT_TRUE(Log().scrolls.empty());
  // Tick marks at every position, the ends included.
  EXPECT_EQ(SendMessageA(bar, TBM_GETNUMTICS, 0, 0), 5);
  EXPECT_EQ(SendMessageA(bar, TBM_GETTIC, 0, 0), 2);
}

TEST_F(TrackbarTest, KeysMoveByLineAndPageAndEndTheirTrack) {
  HWND bar = MakeTrackbar(1, 21);
  SetFocus(bar);
  // The page is a fifth of the range: 4.
  EXPECT_EQ(SendMessageA(bar, TBM_GETPAGESIZE, 0, 0), 4);
  HeadlessDriver driver;
  driver.Key(VK_RIGHT).Key(VK_NEXT).Key(VK_LEFT).Key(VK_END).Key(VK_HOME);
  driver.Then([&] { EXPECT_EQ(Pos(bar), 1); });
  Run();
  EXPECT_EQ(Log().scrolls, (std::vector<UINT>{TB_LINEDOWN, TB_ENDTRACK, TB_PAGEDOWN, TB_ENDTRACK, TB_LINEUP,
                                              TB_ENDTRACK, TB_BOTTOM, TB_ENDTRACK, TB_TOP, TB_ENDTRACK}));
  EXPECT_EQ(SendMessageA(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(TrackbarTest, DraggingTheThumbTracksThenSetsThePosition) {
  HWND bar = MakeTrackbar(1, 21);
  // Position 1 has its thumb at 8; position 7 lies at 8 + 6 * 8 = 56.
  HeadlessDriver driver;
  driver.Drag(Thumb(bar, 8), Thumb(bar, 56), 3);
  Run();
  EXPECT_EQ(Pos(bar), 7);
  ASSERT_GE(Log().scrolls.size(), 3u);
  const std::vector<UINT> ends(Log().scrolls.end() - 2, Log().scrolls.end());
  EXPECT_EQ(ends, (std::vector<UINT>{TB_THUMBPOSITION, TB_ENDTRACK}));
  for (size_t i = 0; i + 2 < Log().scrolls.size(); ++i) EXPECT_EQ(Log().scrolls[i], static_cast<UINT>(TB_THUMBTRACK));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TrackbarTest, AClickBesideTheThumbMovesAPage) {
  HWND bar = MakeTrackbar(1, 21);
  SendMessageA(bar, TBM_SETPOS, TRUE, 11);  // The thumb at 88.
  HeadlessDriver driver;
  driver.Click(Thumb(bar, 150)).Click(Thumb(bar, 20));
  Run();
  EXPECT_EQ(Pos(bar), 11);
  EXPECT_EQ(Log().scrolls, (std::vector<UINT>{TB_PAGEDOWN, TB_ENDTRACK, TB_PAGEUP, TB_ENDTRACK}));
}

TEST_F(TrackbarTest, TheThumbIsDrawnAtItsPosition) {
  HWND bar = MakeTrackbar(1, 21);
  SendMessageA(bar, TBM_SETPOS, TRUE, 11);
  RECT thumb{};
  SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  // Eleven pixels wide around 88.
  EXPECT_EQ(thumb.left, 83);
  EXPECT_EQ(thumb.right, 94);
  UpdateWindow(bar);
  EXPECT_EQ(PixelAt(bar, 83, thumb.top), GetSysColor(COLOR_3DHIGHLIGHT));
  EXPECT_EQ(PixelAt(bar, 88, (thumb.top + thumb.bottom) / 2), GetSysColor(COLOR_3DFACE));
  RECT channel{};
  SendMessageA(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  EXPECT_EQ(channel.left, 8);
  EXPECT_EQ(channel.right, 168);
  // Left of the thumb the channel's sunken edge shows.
  EXPECT_EQ(PixelAt(bar, 20, channel.top), GetSysColor(COLOR_3DSHADOW));
}

}  // namespace
}  // namespace uao::test
