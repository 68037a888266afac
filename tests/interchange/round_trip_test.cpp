// Annotations exported to PDF and XFDF and imported back are the same annotations.
#include <gtest/gtest.h>

#include <cstdlib>

#include "annotations/bmp_stamp.h"
#include "annotations/line.h"
#include "annotations/masked_stamp.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "annotations/text.h"
#include "annotations/text_stamp.h"
#include "interchange/interchange.h"
#include "interchange/pictures.h"
#include "tests/interchange/every_kind_page.h"

namespace uao::interchange {
namespace {

using testing::EveryKind;
using testing::Pointers;

// Exports annotations, imports the bytes again and compares the result with the originals field by
// field. A helper hides the two formats behind one call, and a parameterised suite runs the same
// comparison for each of them, pairing originals and copies by their position in the list. A
// separate test takes a note with letters of code page 1252 through PDF and imports it under
// another code page, first strictly, then lossily, and last with default options.
enum class Format { kPdf, kXfdf };

// The PDF is imported from its bytes alone, whereas the XFDF import is also told the page's size
// in pixels and its resolution. Both exports start from the same input, so a difference between
// the formats comes from the export and import themselves.
ImportResult RoundTrip(Format format, const std::vector<CUAO*>& annotations, const PageImage& page) {
  ExportPage input;
  input.page.image = &page.Image();
  input.page.dpi = page.Dpi();
  input.annotations = annotations;
  if (format == Format::kPdf) return ImportPdf(ExportPdf({&input, 1}, {}).bytes, {});
  const std::vector<uint8_t> xfdf = ExportXfdf({&input, 1}, {}).bytes;
  return ImportXfdf(xfdf, {page.Width(), page.Height(), page.Dpi(), 1}, {});
}

// Each edge may be off by one pixel on its own: a left edge of 10 may come back as 9 or 11, but
// not as 12.
void ExpectNear(const RECT& got, const RECT& want, const char* what) {
  EXPECT_LE(std::abs(got.left - want.left), 1) << what;
  EXPECT_LE(std::abs(got.top - want.top), 1) << what;
  EXPECT_LE(std::abs(got.right - want.right), 1) << what;
  EXPECT_LE(std::abs(got.bottom - want.bottom), 1) << what;
}

// The casts give character pointers, and the check compares the characters up to the terminating
// zero, not the addresses.
void ExpectSameText(const CString& got, const CString& want) {
  EXPECT_STREQ(static_cast<LPCSTR>(got), static_cast<LPCSTR>(want));
}

class RoundTripTest : public ::testing::TestWithParam<Format> {};

TEST_P(RoundTripTest, GivesBackEveryKindWithItsPlaceColoursWidthsPointsAndTexts) {
  const PageImage page = testing::WhitePage();
  const std::vector<std::unique_ptr<CUAO>> original = EveryKind();
  const ImportResult back = RoundTrip(GetParam(), Pointers(original), page);
  EXPECT_TRUE(back.skipped.empty());
  // This must stop the test on failure, because the loop indexes both lists with the same i.
  ASSERT_EQ(back.annotations.size(), original.size());
  for (size_t i = 0; i < original.size(); ++i) {
    CUAO& want = *original[i];
    CUAO& got = *back.annotations[i];
    const char* kind = want.GetRuntimeClass()->m_lpszClassName;
    SCOPED_TRACE(kind);
    // Also a hard stop: the reference casts below throw std::bad_cast when the copy is of another
    // class.
    ASSERT_STREQ(got.GetRuntimeClass()->m_lpszClassName, kind);
    if (auto* line = dynamic_cast<CUAOLine*>(&want)) {
      auto& gotLine = dynamic_cast<CUAOLine&>(got);
      // The ends keep their order: the rectangle is not normalised.
      ExpectNear(gotLine.rcPos, line->rcPos, "ends");
      EXPECT_EQ(gotLine.iArrowStyle, line->iArrowStyle);
      EXPECT_EQ(gotLine.iPenWidth, line->iPenWidth);
    } else {
      ExpectNear(got.rcPos, want.rcPos, "rectangle");
    }
    // For these four kinds crColor is not compared. The two with text have their text colour
    // checked further down, and the two bitmap kinds their picture.
    if (dynamic_cast<CUAOText*>(&want) == nullptr && dynamic_cast<CUAOTextStamp*>(&want) == nullptr &&
        dynamic_cast<CUAOBmpStamp*>(&want) == nullptr && dynamic_cast<CUAOBmpStampWithMask*>(&want) == nullptr) {
      EXPECT_EQ(got.crColor, want.crColor);
    }
    if (auto* note = dynamic_cast<CUAOSticker*>(&want)) {
      auto& gotNote = dynamic_cast<CUAOSticker&>(got);
      ExpectSameText(gotNote.strText, note->strText);
      EXPECT_EQ(gotNote.crTextColor, note->crTextColor);
      EXPECT_EQ(gotNote.lfFont.lfHeight, note->lfFont.lfHeight);
      EXPECT_STREQ(gotNote.lfFont.lfFaceName, note->lfFont.lfFaceName);
    }
    if (auto* text = dynamic_cast<CUAOText*>(&want)) {
      auto& gotText = dynamic_cast<CUAOText&>(got);
      ExpectSameText(gotText.strText, text->strText);
      EXPECT_EQ(gotText.crTextColor, text->crTextColor);
      // Of the font only the height is compared here; for the sticky note above the face name
      // counts as well.
      EXPECT_EQ(gotText.lfFont.lfHeight, text->lfFont.lfHeight);
    }
    if (auto* stroke = dynamic_cast<CUAOStroke*>(&want)) {
      auto& gotStroke = dynamic_cast<CUAOStroke&>(got);
      EXPECT_EQ(gotStroke.iPenWidth, stroke->iPenWidth);
      // The loop below reads the copy's points by the original's indexes, so the counts must agree
      // first.
      ASSERT_EQ(gotStroke.arrPoint.GetSize(), stroke->arrPoint.GetSize());
      for (INT_PTR p = 0; p < stroke->arrPoint.GetSize(); ++p) {
        // Points get the same one-pixel tolerance as rectangles, on each axis separately, and must
        // come back in their order.
        EXPECT_LE(std::abs(gotStroke.arrPoint[p].x - stroke->arrPoint[p].x), 1);
        EXPECT_LE(std::abs(gotStroke.arrPoint[p].y - stroke->arrPoint[p].y), 1);
      }
    }
    if (auto* stamp = dynamic_cast<CUAOTextStamp*>(&want)) {
      auto& gotStamp = dynamic_cast<CUAOTextStamp&>(got);
      ExpectSameText(gotStamp.strRawText, stamp->strRawText);
      ExpectSameText(gotStamp.strText, stamp->strText);
      EXPECT_EQ(gotStamp.crTextColor, stamp->crTextColor);
    }
    if (auto* bitmap = dynamic_cast<CUAOBmpStamp*>(&want)) {
      auto& gotBitmap = dynamic_cast<CUAOBmpStamp&>(got);
      ExpectSameText(gotBitmap.strName, bitmap->strName);
      // The two pictures sit behind different handles, so what is compared is the samples read
      // from them.
      EXPECT_EQ(PictureSamples(gotBitmap.hDib).samples, PictureSamples(bitmap->hDib).samples);
    }
    if (auto* masked = dynamic_cast<CUAOBmpStampWithMask*>(&want)) {
      auto& gotMasked = dynamic_cast<CUAOBmpStampWithMask&>(got);
      // Picture and mask are read together into one raster, and both its samples and its alpha
      // must match exactly.
      const Raster wantPicture = MaskedPictureSamples(masked->hImage, masked->hMask);
      const Raster gotPicture = MaskedPictureSamples(gotMasked.hImage, gotMasked.hMask);
      EXPECT_EQ(gotPicture.samples, wantPicture.samples);
      EXPECT_EQ(gotPicture.alpha, wantPicture.alpha);
    }
  }
}

// The names given here end the test names, so a failure tells which format broke.
INSTANTIATE_TEST_SUITE_P(Formats, RoundTripTest, ::testing::Values(Format::kPdf, Format::kXfdf),
                         [](const auto& info) { return info.param == Format::kPdf ? "Pdf" : "Xfdf"; });

// Covers three outcomes for the same PDF: an error that names the annotation and page, question
// marks when loss is allowed, and the original text.
TEST(RoundTripTest, TextsOutsideTheCodePageFailUnlessLossy) {
  const PageImage page = testing::WhitePage();
  CUAOSticker note;
  // The literal below is split before its last letter because a hex escape takes in every hex
  // digit that follows, and "e" is one.
  note.rcPos = RECT{10, 10, 60, 40};
  // "Grüße" in code page 1252.
  note.strText =
      "Gr\xFC\xDF"
      "e";
  std::vector<CUAO*> annotations{&note};
  ExportPage input;
  input.page.image = &page.Image();
  input.page.dpi = page.Dpi();
  input.annotations = annotations;
  const std::vector<uint8_t> pdf = ExportPdf({&input, 1}, {}).bytes;

  ImportOptions japanese;
  japanese.codePage = 932;
  EXPECT_THROW(
      {
        try {
          ImportPdf(pdf, japanese);
        } catch (const InterchangeError& e) {
          EXPECT_STREQ(e.what(), "annotation 1 of page 1: its text holds characters that code page 932 cannot hold");
          // The message is checked inside, then the error goes on to EXPECT_THROW, which would
          // fail if nothing reached it.
          throw;
        }
      },
      InterchangeError);
  // The options keep code page 932, so only the lossy flag differs from the failing call. Each of
  // the two letters that do not fit becomes one question mark.
  japanese.lossy = true;
  const ImportResult lossy = ImportPdf(pdf, japanese);
  ASSERT_EQ(lossy.annotations.size(), 1u);
  ExpectSameText(dynamic_cast<CUAOSticker&>(*lossy.annotations[0]).strText, "Gr??e");

  // The default options give the original bytes back, which shows that the export kept the letters
  // and the loss above came from the chosen code page.
  const ImportResult western = ImportPdf(pdf, {});
  ExpectSameText(dynamic_cast<CUAOSticker&>(*western.annotations[0]).strText, note.strText);
}

}  // namespace
}  // namespace uao::interchange
