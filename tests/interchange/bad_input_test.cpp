// Broken and hostile inputs give a clear error, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "interchange/interchange.h"

namespace uao::interchange {
namespace {

// The span borrows the string's bytes, so the string must outlive it. A temporary passed within a
// call to an importer lasts until that call returns.
std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// The annotations go in unescaped, as markup. The first element in them is the one messages call
// annotation 1.
std::string XfdfWith(const std::string& annots) {
  return "<?xml version=\"1.0\"?><xfdf xmlns=\"http://ns.adobe.com/xfdf/\"><annots>" + annots + "</annots></xfdf>";
}

// The name becomes part of the test's name, so gtest wants it unique and made of letters, digits
// and underscores. The message is the whole text of the error, not a part of it.
struct XfdfCase {
  const char* name;
  std::string xfdf;
  std::string message;
};

class BadXfdfTest : public ::testing::TestWithParam<XfdfCase> {};

TEST_P(BadXfdfTest, SaysWhatIsWrong) {
  try {
    ImportXfdf(Bytes(GetParam().xfdf), {600, 450, 150, 1}, {});
    FAIL() << "no error";
  } catch (const InterchangeError& e) {
    // The message is a std::string, so this compares the characters and not two pointers. An
    // exception of another type is not caught here and fails the test.
    EXPECT_EQ(e.what(), GetParam().message);
  }
}

// The loop includes its upper bound and so writes 1,000,001 points, one more than the limit named
// in the expected message. At 4 bytes a point that is 4,000,004 bytes, within what is reserved, so
// the string does not have to grow on the way.
std::string ManyInkPoints() {
  std::string points;
  points.reserve(5'000'020);
  for (int i = 0; i <= 1'000'000; ++i) points += "1,2;";
  return XfdfWith("<ink page=\"0\" rect=\"0,0,10,10\"><inklist><gesture>" + points + "</gesture></inklist></ink>");
}

// The byte in the first message counts from 0: <xfdf> takes 0 to 5, <annots> 6 to 13 and the next
// </ 14 and 15, so 16 is where the closing name that does not match begins.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadXfdfTest,
    ::testing::Values(
        XfdfCase{"NotWellFormed", "<xfdf><annots></xfdf>", "not well-formed XML at byte 16: Start-end tags mismatch"},
        XfdfCase{"NotXfdf", "<?xml version=\"1.0\"?><svg/>", "not an XFDF document: its root element is not xfdf"},
        XfdfCase{"PageThatDoesNotExist", XfdfWith("<square page=\"3\" rect=\"0,0,10,10\"/>"),
                 "annotation 1 (square): it names page 3, which the page image does not have (pages are numbered "
                 "from 0; it has 1)"},
        // What the input names is shown as its first 80 characters and an ellipsis.
        XfdfCase{"LongPageNumber", XfdfWith("<square page=\"" + std::string(100, '9') + "\" rect=\"0,0,10,10\"/>"),
                 "annotation 1 (square): it names page " + std::string(80, '9') +
                     "\u2026, which the page image does not have (pages are numbered from 0; it has 1)"},
        XfdfCase{"AbsurdRectangle", XfdfWith("<square page=\"0\" rect=\"0,0,1e300,10\"/>"),
                 "annotation 1 (square): its rectangle lies beyond any page"},
        XfdfCase{"RectangleNotFourNumbers", XfdfWith("<line page=\"0\" rect=\"0,0,10\"/>"),
                 "annotation 1 (line): its rect is not four numbers"},
        XfdfCase{"BadColour", XfdfWith("<square page=\"0\" rect=\"0,0,10,10\" color=\"red\"/>"),
                 "annotation 1 (square): its color is not #RRGGBB"},
        XfdfCase{"TenMillionInkPointsAndMore", ManyInkPoints(),
                 "annotation 1 (ink): its ink list holds more than 1000000 points"},
        XfdfCase{
            "PictureNotPng",
            XfdfWith("<stamp page=\"0\" rect=\"0,0,10,10\"><imagedata>data:image/png;base64,AAAA</imagedata></stamp>"),
            "annotation 1 (stamp): its imagedata is not a PNG that can be read"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadPdfTest, BytesThatAreNoPdfAreRefused) {
  try {
    ImportPdf(Bytes("%PNG not a pdf at all"), {});
    FAIL() << "no error";
  } catch (const InterchangeError& e) {
    // Only the start is fixed. What follows the colon is left open, and is printed if the check
    // fails.
    EXPECT_TRUE(std::string(e.what()).starts_with("not a PDF that can be read: ")) << e.what();
  }
}

TEST(XfdfImportTest, UnknownElementsAreListedAndSkipped) {
  const std::string xfdf = XfdfWith("<circle page=\"0\" rect=\"0,0,10,10\"/><square page=\"0\" rect=\"0,0,10,10\"/><" +
                                    std::string(100, 'e') + "/>");
  const ImportResult result = ImportXfdf(Bytes(xfdf), {600, 450, 150, 1}, {});
  EXPECT_EQ(result.annotations.size(), 1u);
  ASSERT_EQ(result.skipped.size(), 2u);
  // Numbers count each annotation element from 1, imported or not. The square is number 2 and is
  // imported, so the long name after it is reported as 3.
  EXPECT_EQ(result.skipped[0], "annotation 1 (circle): not imported");
  EXPECT_EQ(result.skipped[1], "annotation 3 (" + std::string(80, 'e') + "\u2026): not imported");
}

// A page with one annotation of a subtype named by 100 letters; without a cross-reference table,
// which the reader rebuilds.
TEST(BadPdfTest, UnknownSubtypesAreListedAndSkipped) {
  const std::string pdf =
      "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
      "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
      "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >> endobj\n"
      "4 0 obj << /Type /Annot /Subtype /" +
      std::string(100, 's') + " /Rect [0 0 10 10] >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
  const ImportResult result = ImportPdf(Bytes(pdf), {});
  // An unknown subtype is no error: the import returns normally, with the annotation named only in
  // skipped.
  EXPECT_TRUE(result.annotations.empty());
  ASSERT_EQ(result.skipped.size(), 1u);
  // The slash counts towards the 80 characters shown, so 79 letters follow it. An XFDF element
  // name has no slash and shows 80.
  EXPECT_EQ(result.skipped[0], "annotation 1 of page 1: subtype /" + std::string(79, 's') + "\u2026 is not imported");
}

}  // namespace
}  // namespace uao::interchange
