/*
 * Checks the wrappers of GDI objects and device contexts: which wrapper stands for a handle, who
 * deletes the handle, and which pixels drawing leaves behind. Selecting an object returns a
 * wrapper of the one it replaced, which goes back in before the new object is destroyed. Wrappers
 * made for bare handles are temporary and last until DeleteTempMap, so pointers to them must not
 * be used after it. Leaks show as a difference in LiveObjectCount.
 */
#include "platform/afx/dc.h"

#include <gtest/gtest.h>

#include "platform/afx/wnd.h"
#include "platform/gdi/gdi_object.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

// A memory DC with a 4 x 3 colour bitmap, as annotation drawing uses them.
class DcTest : public testing::Test {
 protected:
  void SetUp() override {
    // Read before the first object is made, so TearDown can demand the same number once everything
    // is released.
    live_ = uao::gdi::LiveObjectCount();
    ASSERT_TRUE(dc_.CreateCompatibleDC(nullptr));
    CDC screen;
    screen.Attach(uao::gdi::ScreenDC());
    // Made from the screen because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would have no colours.
    ASSERT_TRUE(bitmap_.CreateCompatibleBitmap(&screen, 4, 3));
    // Gives up the screen's handle, which the destructor of the CDC would otherwise release.
    screen.Detach();
    old_bitmap_ = dc_.SelectObject(&bitmap_);
    dc_.FillSolidRect(0, 0, 4, 3, RGB(255, 255, 255));
  }
  void TearDown() override {
    // A bitmap cannot be deleted while it is selected, so the old one goes back in first. The
    // temporary map is emptied only after this last use of the old wrapper.
    dc_.SelectObject(old_bitmap_);
    bitmap_.DeleteObject();
    dc_.DeleteDC();
    CGdiObject::DeleteTempMap();
    EXPECT_EQ(uao::gdi::LiveObjectCount(), live_);
  }
  size_t live_ = 0;
  CDC dc_;
  CBitmap bitmap_;
  CBitmap* old_bitmap_ = nullptr;
};

TEST_F(DcTest, SelectObjectReturnsThePreviousWrapper) {
  CPen pen(PS_SOLID, 1, kRed);
  CPen* old = dc_.SelectObject(&pen);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->m_hObject, GetStockObject(BLACK_PEN));
  EXPECT_EQ(dc_.SelectObject(old), &pen);
  CGdiObject* stock = dc_.SelectStockObject(NULL_BRUSH);
  EXPECT_EQ(stock->m_hObject, GetStockObject(WHITE_BRUSH));
  dc_.SelectObject(stock);
}

TEST_F(DcTest, DrawsThroughTheWrappedContext) {
  CPen pen(PS_SOLID, 1, kRed);
  CBrush brush(RGB(0, 0, 0));
  CPen* old_pen = dc_.SelectObject(&pen);
  CBrush* old_brush = dc_.SelectObject(&brush);
  // Saved after the pen and brush are selected, so RestoreDC undoes R2_NOT alone. Were that mode
  // still set, the rectangle would invert the white background and pixel (0, 0) would be black,
  // not red.
  int saved = dc_.SaveDC();
  dc_.SetROP2(R2_NOT);
  EXPECT_TRUE(dc_.RestoreDC(saved));
  // The right and bottom bounds are left out: the frame lies on rows and columns 0 and 2, the
  // brush fills only (1, 1), and column 3 stays white.
  dc_.Rectangle(0, 0, 3, 3);
  dc_.SelectObject(old_brush);
  dc_.SelectObject(old_pen);
  EXPECT_EQ(dc_.GetPixel(0, 0), kRed);
  EXPECT_EQ(dc_.GetPixel(1, 1), RGB(0, 0, 0));
  EXPECT_EQ(dc_.GetPixel(3, 1), RGB(255, 255, 255));
}

TEST_F(DcTest, SizeConversionUsesAbsoluteExtentsAndRounds) {
  // The extents set below count only in a mode that lets the program choose them; MM_TEXT, the
  // default, ignores them.
  dc_.SetMapMode(MM_ANISOTROPIC);
  dc_.SetWindowExt(3, 2);
  dc_.SetViewportExt(-2, -1);
  CSize size(5, -3);
  dc_.LPtoDP(&size);
  EXPECT_EQ(size.cx, 3);   // 10/3 = 3.33
  EXPECT_EQ(size.cy, -2);  // -1.5 rounds away from zero
  // Corners, unlike sizes, keep the sign of the extents: left is 3 * -2 / 3 = -2 and bottom is 4 *
  // -1 / 2 = -2.
  CRect rect(3, 2, 6, 4);
  dc_.LPtoDP(&rect);
  EXPECT_EQ(rect.left, -2);
  EXPECT_EQ(rect.bottom, -2);
}

TEST_F(DcTest, RegionsAndClipping) {
  CRgn a, b;
  a.CreateRectRgn(0, 0, 2, 3);
  b.CreateRectRgn(1, 0, 4, 1);
  // The union is an L, columns 0 and 1 of every row plus row 0 up to column 3, which no single
  // rectangle can describe.
  EXPECT_EQ(a.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
  dc_.SelectClipRgn(&a);
  dc_.PatBlt(0, 0, 4, 3, BLACKNESS);
  EXPECT_EQ(dc_.GetPixel(3, 0), RGB(0, 0, 0));
  EXPECT_EQ(dc_.GetPixel(3, 2), CLR_INVALID);  // outside the clip
  dc_.SelectClipRgn(nullptr);
  EXPECT_EQ(dc_.GetPixel(3, 2), RGB(255, 255, 255));
  CRect box;
  EXPECT_EQ(dc_.GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, CRect(0, 0, 4, 3));
}

TEST(CGdiObjectTest, AttachDetachAndFromHandle) {
  HBRUSH handle = CreateSolidBrush(kRed);
  {
    CBrush brush;
    brush.Attach(handle);
    EXPECT_EQ(CGdiObject::FromHandle(handle), &brush);
    EXPECT_EQ(brush.Detach(), handle);
  }
  EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_BRUSH));  // detached: not deleted
  LOGBRUSH lb{};
  // No wrapper is attached any more, so FromHandle makes a temporary one, and this pointer is dead
  // after DeleteTempMap.
  CBrush* temporary = CBrush::FromHandle(handle);
  EXPECT_EQ(temporary->GetLogBrush(&lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, kRed);
  CGdiObject::DeleteTempMap();
  EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_BRUSH));  // temporaries own nothing
  {
    CBrush owner;
    // This time the handle stays attached, so the destructor deletes it and its type reads as 0.
    owner.Attach(handle);
  }
  EXPECT_EQ(GetObjectType(handle), 0u);
}

// A wrapper made through the general FromHandle (SelectStockObject hands back the object it
// replaced that way) is of the object's own class, so the class's FromHandle finds it as one.
TEST(CGdiObjectTest, GeneralTemporariesHaveTheirObjectsClass) {
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HBRUSH brush = CreateSolidBrush(kRed);
  HRGN region = CreateRectRgn(0, 0, 2, 2);
  EXPECT_TRUE(CGdiObject::FromHandle(pen)->IsKindOf(RUNTIME_CLASS(CPen)));
  EXPECT_TRUE(CPen::FromHandle(pen)->IsKindOf(RUNTIME_CLASS(CPen)));
  EXPECT_TRUE(CGdiObject::FromHandle(brush)->IsKindOf(RUNTIME_CLASS(CBrush)));
  EXPECT_TRUE(CGdiObject::FromHandle(region)->IsKindOf(RUNTIME_CLASS(CRgn)));
  EXPECT_TRUE(CGdiObject::FromHandle(GetStockObject(DEFAULT_GUI_FONT))->IsKindOf(RUNTIME_CLASS(CFont)));
  CGdiObject::DeleteTempMap();
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(region);
}

// The sequence a line's mask takes: memory DC, monochrome bitmap, a geometric pen made from a
// brush's description, a font for a label, everything selected back and deleted. The counter
// of live objects is back where it started, and a pen left undeleted shows in it.
TEST(GdiResources, MaskDrawingLeavesNoObjectAlive) {
  const size_t live = uao::gdi::LiveObjectCount();
  {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(40, 20, 1, 1, nullptr));
    CBitmap* old_bitmap = dc.SelectObject(&bitmap);
    dc.SetBkColor(RGB(255, 255, 255));
    CRect all(0, 0, 41, 21);
    dc.FillRect(&all, CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
    CBrush black(RGB(0, 0, 0));
    LOGBRUSH lb{};
    black.GetObject(sizeof lb, &lb);
    CPen pen(PS_SOLID | PS_GEOMETRIC | PS_ENDCAP_FLAT, 3, &lb);
    CPen* old_pen = dc.SelectObject(&pen);
    CBrush* old_brush = dc.SelectObject(&black);
    dc.MoveTo(2, 10);
    dc.LineTo(30, 10);
    const POINT head[3] = {{38, 10}, {30, 4}, {30, 16}};
    dc.Polygon(head, 3);
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(10, 12), RGB(255, 255, 255));  // three pixels wide: rows 9 to 11
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(80, "Arial"));
    CFont* old_font = dc.SelectObject(&font);
    CRect box(0, 0, 0, 0);
    dc.DrawText("x", 1, &box, DT_CALCRECT | DT_NOPREFIX);
    // Locals are destroyed in reverse order, font, pen, brush and bitmap before the DC, so each
    // must be out of the DC by the end of the block.
    dc.SelectObject(old_font);
    dc.SelectObject(old_brush);
    dc.SelectObject(old_pen);
    dc.SelectObject(old_bitmap);
  }
  CGdiObject::DeleteTempMap();
  EXPECT_EQ(uao::gdi::LiveObjectCount(), live);

  HPEN forgotten = CreatePen(PS_SOLID, 1, kRed);
  EXPECT_EQ(uao::gdi::LiveObjectCount(), live + 1);
  DeleteObject(forgotten);
  EXPECT_EQ(uao::gdi::LiveObjectCount(), live);
}

// A client DC draws on the window and goes back at destruction; a paint DC takes the update
// region and validates it.
TEST(WindowDcTest, ClientAndPaintDcsHoldTheWindowsDcForTheirLifetime) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 20, 10}, nullptr, 0));
  // Counted once the window exists, so that the window's own creation does not enter the
  // comparison.
  const size_t live = uao::gdi::LiveObjectCount();
  {
    CClientDC dc(&wnd);
    ASSERT_NE(dc.GetSafeHdc(), nullptr);
    EXPECT_EQ(::WindowFromDC(dc), wnd.m_hWnd);
    // Covers columns 2 to 5 and rows 3 to 7, so (6, 3) is the first pixel to the right of it.
    dc.FillSolidRect(2, 3, 4, 5, kRed);
  }
  EXPECT_EQ(uao::gdi::LiveObjectCount(), live);
  {
    CClientDC dc(&wnd);
    EXPECT_EQ(dc.GetPixel(2, 3), kRed);
    EXPECT_EQ(dc.GetPixel(6, 3), ::GetPixel(dc, 6, 3));
    EXPECT_NE(dc.GetPixel(6, 3), kRed);
  }
  CClientDC screen(nullptr);
  EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSX), 96);

  ::ValidateRect(wnd.m_hWnd, nullptr);
  // With the whole window validated first, the update region is exactly this area, which the paint
  // DC must report as rcPaint.
  const RECT area{1, 2, 5, 6};
  wnd.InvalidateRect(&area, FALSE);
  {
    CPaintDC dc(&wnd);
    EXPECT_EQ(CRect(dc.m_ps.rcPaint), CRect(area));
    EXPECT_EQ(::WindowFromDC(dc), wnd.m_hWnd);
  }
  RECT update{};
  EXPECT_FALSE(wnd.GetUpdateRect(&update));
  EXPECT_EQ(uao::gdi::LiveObjectCount(), live);
  CDC::DeleteTempMap();
}

}  // namespace
