/*
 * Compares the number of live graphics objects before and after each object is drawn on the page
 * and into a mask. Picture makes the image blocks that the bitmap stamps take over, and all
 * objects share one screen and one page image.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "annotations/bmp_stamp.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/masked_stamp.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "annotations/text.h"
#include "annotations/text_stamp.h"
#include "host_bindings/image.h"
#include "platform/gdi/gdi_object.h"
#include "tests/annotations/page_dc.h"

namespace {

using uao::annotations::testing::PageDC;

HGLOBAL Picture(int bits) {
  Vemo image;
  EXPECT_TRUE(image.CreateImage(bits, 6, 4, 0, nullptr, 11811, 11811, 15, 0, 0));
  // Detach hands the block to the caller, so it outlives the local image.
  return image.Detach();
}

// Every kind, drawn on a page and burned into a mask, gives back every graphics object it made.
TEST(DrawingResources, EveryKindLeavesNoGraphicsObjectAlive) {
  CUAOMark mark;
  CUAOSticker sticker;
  sticker.strText = "note";
  CUAOText text;
  text.strText = "text";
  CUAOLine line;
  line.iArrowStyle = 3;
  CUAOStroke stroke;
  stroke.arrPoint.Add(CPoint(0, 0));
  stroke.arrPoint.Add(CPoint(5, 9));
  CUAOTextStamp textStamp;
  textStamp.strText = "stamp";
  CUAOBmpStamp bmpStamp;
  bmpStamp.hDib = Picture(24);
  // Left without a picture, so Draw takes the placeholder path.
  CUAOBmpStamp placeholder;
  CUAOBmpStampWithMask masked;
  masked.hImage = Picture(24);
  masked.hMask = Picture(8);
  CUAO* kinds[] = {&mark, &sticker, &text, &line, &stroke, &textStamp, &bmpStamp, &placeholder, &masked};

  Vemo page;
  ASSERT_TRUE(page.CreateImage(24, 200, 100, 0, nullptr, 11811, 11811, 15, 0, 0));
  PageDC screen(200, 100);
  for (CUAO* kind : kinds) {
    kind->rcPos = {10, 10, 40, 30};
    // Read anew for each kind, after the screen and the page exist, so a leak is reported under
    // the class that caused it.
    const size_t live = uao::gdi::LiveObjectCount();
    kind->Draw(&screen.dc, &page);
    std::unique_ptr<Vemo> mask(kind->DrawToMask(2, &page));
    // The stamps without a mask lend their own block.
    if (kind == &bmpStamp && mask != nullptr) mask->Detach();
    // The mask has to go before the count, or objects it still holds would look like leaks.
    mask.reset();
    EXPECT_EQ(uao::gdi::LiveObjectCount(), live) << kind->GetRuntimeClass()->m_lpszClassName;
  }
}

}  // namespace
