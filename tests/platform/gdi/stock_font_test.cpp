// A program that asks for the stock fonts and calls nothing else of the text code, so a static
// link keeps no text object file on its own account.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi.h"

namespace {

TEST(StockFontTest, StockFontsAreThereWithoutAnyTextCall) {
  struct Case {
    int id;
    const char* face;
    LONG height;
  };
  // At the default 96 dpi the user-interface font is 8 points, -MulDiv(8, 96, 72).
  for (const Case& c : {Case{DEFAULT_GUI_FONT, "MS Shell Dlg", -11}, Case{SYSTEM_FONT, "System", 16}}) {
    HGDIOBJ font = GetStockObject(c.id);
    ASSERT_NE(font, nullptr) << c.face;
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    LOGFONTA lf{};
    ASSERT_EQ(GetObjectA(font, sizeof(lf), &lf), 60);
    EXPECT_STREQ(lf.lfFaceName, c.face);
    EXPECT_EQ(lf.lfHeight, c.height) << c.face;
    EXPECT_EQ(GetStockObject(c.id), font) << "a stock object is made once";
  }
}

}  // namespace
