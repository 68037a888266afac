/*
 * Checks fonts made through CFont and the text members of CDC on a 32-bit memory surface. Each
 * test starts with a fresh device context from SetUp. TearDown deletes that context and the
 * temporary wrappers, then compares the count of live GDI objects with the one taken at the start,
 * so a font that is not deleted fails its test. Tests that select a font put the old one back
 * before their own font goes out of scope.
 */
#include "platform/afx/font.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/afx/dc.h"
#include "platform/gdi/gdi_object.h"

namespace {

class FontTest : public testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the context is made, so that the context is part of what TearDown expects
    // to be gone.
    live_ = uao::gdi::LiveObjectCount();
    surface_ = uao::gdi::Surface::Create(120, 60, 32);
    ASSERT_TRUE(dc_.Attach(uao::gdi::CreateSurfaceDC(surface_.get())));
  }
  void TearDown() override {
    dc_.DeleteDC();
    CGdiObject::DeleteTempMap();
    EXPECT_EQ(uao::gdi::LiveObjectCount(), live_) << "every font made was deleted";
  }
  size_t live_ = 0;
  std::unique_ptr<uao::gdi::Surface> surface_;
  CDC dc_;
};

TEST_F(FontTest, PointFontHeightFollowsTheDotsPerInch) {
  // 12 points are 12/72 inch: 16 pixels at 96 dpi and 50 at 300 dpi.
  CFont screen_font;
  // The size is in tenths of a point, so 120 means 12 points. Without a device context the
  // screen's 96 dpi apply.
  ASSERT_TRUE(screen_font.CreatePointFont(120, "Arial"));
  LOGFONTA lf{};
  ASSERT_EQ(screen_font.GetLogFont(&lf), 60);
  // A negative height asks for the character height, a positive one for the cell height.
  EXPECT_EQ(lf.lfHeight, -16);
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);

  auto page = uao::gdi::Surface::Create(10, 10, 24);
  CDC printer;
  ASSERT_TRUE(printer.Attach(uao::gdi::CreatePrinterDC(page.get(), 300)));
  CFont printer_font;
  ASSERT_TRUE(printer_font.CreatePointFont(120, "Arial", &printer));
  ASSERT_EQ(printer_font.GetLogFont(&lf), 60);
  EXPECT_EQ(lf.lfHeight, -50);

  // Under MM_LOENGLISH a logical unit is 0.01 inch: 12 points are 16.67 of them, 17 after the
  // pixels (50) are mapped back.
  printer.SetMapMode(MM_LOENGLISH);
  CFont mapped_font;
  ASSERT_TRUE(mapped_font.CreatePointFont(120, "Arial", &printer));
  ASSERT_EQ(mapped_font.GetLogFont(&lf), 60);
  EXPECT_EQ(lf.lfHeight, -17);
  printer.DeleteDC();
}

TEST_F(FontTest, LogFontRoundTripsAllSixtyBytes) {
  LOGFONTA in{};
  in.lfHeight = -23;
  in.lfWidth = 7;
  in.lfEscapement = 900;
  in.lfOrientation = 450;
  in.lfWeight = FW_BOLD;
  in.lfItalic = 1;
  in.lfUnderline = 1;
  in.lfStrikeOut = 1;
  in.lfCharSet = 128;
  in.lfOutPrecision = 4;
  in.lfClipPrecision = 0x20;
  in.lfQuality = 2;
  in.lfPitchAndFamily = 0x36;
  // Fills 31 of the 32 characters; the last stays zero from the initialisation and ends the
  // longest name that fits.
  std::memset(in.lfFaceName, 'x', LF_FACESIZE - 1);
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&in));
  LOGFONTA out;
  // The pattern makes any byte that GetLogFont leaves unwritten show up in the comparison.
  std::memset(&out, 0xAB, sizeof(out));
  ASSERT_EQ(font.GetLogFont(&out), 60);
  EXPECT_EQ(std::memcmp(&in, &out, sizeof(LOGFONTA)), 0);

  CFont same;
  // The arguments follow the order of the LOGFONTA fields, so the same values must give the same
  // 60 bytes.
  ASSERT_TRUE(same.CreateFont(-23, 7, 900, 450, FW_BOLD, 1, 1, 1, 128, 4, 0x20, 2, 0x36, in.lfFaceName));
  ASSERT_EQ(same.GetLogFont(&out), 60);
  EXPECT_EQ(std::memcmp(&in, &out, sizeof(LOGFONTA)), 0);
  EXPECT_EQ(CFont::FromHandle(font), &font);
}

TEST_F(FontTest, SelectObjectReturnsThePreviousFontWrapper) {
  CFont first;
  CFont second;
  ASSERT_TRUE(first.CreatePointFont(100, "Arial"));
  ASSERT_TRUE(second.CreatePointFont(140, "Times New Roman"));
  // The test made no CFont for the font the context starts with, so SelectObject has to supply a
  // wrapper for the stock handle.
  CFont* stock = dc_.SelectObject(&first);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->m_hObject, GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(dc_.SelectObject(&second), &first);
  EXPECT_EQ(dc_.GetCurrentFont(), &second);
  CString face;
  dc_.GetTextFace(face);
  EXPECT_EQ(face, CString("Times New Roman"));
  // Puts the stock font back, so that second is no longer selected when its destructor deletes it.
  EXPECT_EQ(dc_.SelectObject(stock), &second);
}

TEST_F(FontTest, TextMembersGiveWhatTheHandleCallsGive) {
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(120, "Arial"));
  CFont* old = dc_.SelectObject(&font);
  // The line break makes two lines to measure, and the ampersand would be taken as a shortcut mark
  // without DT_NOPREFIX.
  const CString text("Line one\r\nsecond & line");

  // Starts empty at (5, 7): DT_CALCRECT draws nothing and moves only the right and bottom sides.
  RECT ours{5, 7, 5, 7};
  RECT theirs = ours;
  const int height = dc_.DrawText(text, &ours, DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(height, DrawTextA(dc_, text, -1, &theirs, DT_CALCRECT | DT_NOPREFIX));
  EXPECT_EQ(ours.left, 5);
  EXPECT_EQ(ours.top, 7);
  EXPECT_EQ(ours.right, theirs.right);
  EXPECT_EQ(ours.bottom, theirs.bottom);
  EXPECT_GT(ours.bottom - ours.top, 0);

  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc_, "Line one", 8, &size));
  EXPECT_EQ(dc_.GetTextExtent(CString("Line one")), CSize(size));
  EXPECT_EQ(dc_.GetOutputTextExtent("Line one", 8), CSize(size));
  TEXTMETRICA metrics{};
  ASSERT_TRUE(dc_.GetTextMetrics(&metrics));
  EXPECT_EQ(metrics.tmHeight, size.cy);

  // SetTextAlign returns the setting it replaces, here the default.
  EXPECT_EQ(dc_.SetTextAlign(TA_BASELINE), static_cast<UINT>(TA_TOP));
  EXPECT_EQ(dc_.GetTextAlign(), static_cast<UINT>(TA_BASELINE));
  dc_.SelectObject(old);
}

TEST_F(FontTest, TextOutDrawsInkInTheTextColour) {
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(200, "Arial"));
  CFont* old = dc_.SelectObject(&font);
  // On a white ground every pixel of another colour must come from the text.
  dc_.FillSolidRect(0, 0, 120, 60, RGB(255, 255, 255));
  dc_.SetTextColor(RGB(0, 0, 255));
  // Keeps the text call from filling its cell with the background colour, which could pass for
  // ink.
  dc_.SetBkMode(TRANSPARENT);
  const CSize extent = dc_.GetTextExtent(CString("HI"));
  ASSERT_TRUE(dc_.TextOut(2, 3, CString("HI")));
  int ink = 0;
  int outside = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 120; ++x) {
      const COLORREF c = dc_.GetPixel(x, y);
      if (c == RGB(255, 255, 255)) continue;
      // The text starts at (2, 3), and its box excludes the right and bottom sides. Pixels that
      // only partly take the text colour, as at smoothed edges, count as well.
      const bool inside = x >= 2 && x < 2 + extent.cx && y >= 3 && y < 3 + extent.cy;
      (inside ? ink : outside)++;
      if (c == RGB(0, 0, 255)) {
        EXPECT_TRUE(inside);
      }
    }
  }
  EXPECT_GT(ink, 20);
  EXPECT_EQ(outside, 0);
  dc_.SelectObject(old);
}

}  // namespace
