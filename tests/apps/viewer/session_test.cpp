// uao-viewer end to end on a virtual X server (run_under_xvfb.sh): scripts of input events
// replayed through SDL as a user's would arrive, the annotation files the viewer saves read
// back with the document, and its screenshots compared with reviewed pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "apps/viewer/annotation_file.h"
#include "apps/viewer/page_file.h"
#include "document/doc.h"
#include "host_bindings/codecs/image_io.h"
#include "page/document_io.h"
#include "page/page_image.h"
#include "platform/gdi/surface.h"
#include "platform/win/global_memory.h"
#include "tests/platform/gdi/golden.h"

namespace {

namespace fs = std::filesystem;

// A white page of 400 x 300 with a grey frame 10 pixels in, written as PNG.
void WritePage(const fs::path& path) {
  constexpr int kWidth = 400;
  constexpr int kHeight = 300;
  // Rows of a device-independent bitmap are padded to a multiple of four bytes. Here 400 * 3 =
  // 1200 already is one, so the rounding changes nothing.
  const size_t stride = (kWidth * 3 + 3) & ~size_t{3};
  // One block holds the header and, right behind it, the rows; at 24 bits there is no colour table
  // between them. Zeroed memory leaves any padding at a fixed value.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + stride * kHeight);
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = kWidth;
  header.biHeight = kHeight;
  header.biPlanes = 1;
  header.biBitCount = 24;
  std::memcpy(bytes, &header, sizeof header);
  for (int y = 0; y < kHeight; ++y) {
    // A positive biHeight means that rows are stored bottom up, so page row 0 goes into the last
    // row of the block, number 299.
    uint8_t* row = bytes + sizeof header + stride * static_cast<size_t>(kHeight - 1 - y);
    for (int x = 0; x < kWidth; ++x) {
      // The frame runs along columns 10 and 389 and rows 10 and 289. The sides span rows 10 to
      // 289, and the top and bottom are cut to columns 10 to 389, so the corners meet without
      // sticking out.
      const bool frame = (x == 10 || x == kWidth - 11) ? (y >= 10 && y < kHeight - 10)
                                                       : (y == 10 || y == kHeight - 11) && x >= 10 && x < kWidth - 10;
      // Grey and white have three equal bytes, so the order of the colour channels does not
      // matter.
      std::memset(row + 3 * static_cast<size_t>(x), frame ? 0x80 : 0xFF, 3);
    }
  }
  GlobalUnlock(block);
  ASSERT_TRUE(uao::codecs::WriteImageFile(block, uao::codecs::ImageFormat::kPng, path.c_str()));
  GlobalFree(block);
}

// Runs the real viewer binary in a folder made for the one test. SetUp writes two pages, Run
// replays a script on them, and Saved and ShotMatches read back the files that the viewer left
// there.
class ViewerSessionTest : public testing::Test {
 protected:
  void TearDown() override {
    // After a failure the folder stays, with the script, err.txt, the saved files and the
    // screenshots in it.
    if (!HasFailure()) fs::remove_all(dir_);
  }

  void SetUp() override {
    // Named after the process too: other builds of this test may run at the same time.
    dir_ = fs::path(testing::TempDir()) /
           ("viewer_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    // Process numbers are reused, so a folder left by an earlier failed run could have this name,
    // and its old annotation files would be opened with the pages.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WritePage(dir_ / "a.png");
    WritePage(dir_ / "b.png");
  }

  // Runs the viewer on the pages with the script; its exit status, and what it printed in `err`.
  int Run(const std::string& script, const std::string& pages, const std::string& extra = "") {
    // The temporary stream is closed at the end of the statement, so the script is complete on
    // disk before the viewer starts.
    std::ofstream(dir_ / "script.txt") << script;
    // The recent pages are kept in the test's folder, not the user's.
    const std::string command = "cd '" + dir_.string() + "' && XDG_CONFIG_HOME='" + (dir_ / "config").string() +
                                "' '" VIEWER_BINARY "' " + pages +
                                " --script script.txt --geometry 500x400 --zoom 100 " + extra + " 2> err.txt";
    // Blocks until the viewer exits, so its files can be read straight afterwards. The command
    // goes through a shell, which does the cd, sets the variable and redirects standard error.
    const int status = std::system(command.c_str());
    std::ifstream in(dir_ / "err.txt");
    std::stringstream text;
    text << in.rdbuf();
    err = text.str();
    // A viewer ended by a signal has no exit status. It gives -1, which no test here expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The annotations of a saved file, head first.
  std::vector<CUAO*> Saved(CUAODoc& doc, const std::string& name) {
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failed
    // read the list holds whatever doc contains.
    EXPECT_TRUE(uao::viewer::ReadAnnotations(doc, (dir_ / name).string())) << name;
    std::vector<CUAO*> out;
    for (POSITION pos = doc.lstRir.GetHeadPosition(); pos != nullptr;) {
      // The pointers are the entries of doc's own list, so the caller keeps doc alive for as long
      // as it uses them. The newest annotation is at the head and so comes first.
      out.push_back(static_cast<CUAO*>(doc.lstRir.GetNext(pos)));
    }
    return out;
  }

  testing::AssertionResult ShotMatches(const std::string& file, const std::string& golden) {
    uao::viewer::OpenedPage shot = uao::viewer::OpenPage((dir_ / file).string());
    const uao::viewer::PageRaster& raster = shot.raster;
    // The negative height asks for a surface stored top down, and 32 bits for a pixel let a row be
    // filled as an array of uint32_t.
    std::unique_ptr<uao::gdi::Surface> surface = uao::gdi::Surface::Create(raster.Width(), -raster.Height(), 32);
    for (int y = 0; y < raster.Height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(surface->Row(y));
      for (int x = 0; x < raster.Width(); ++x) row[x] = raster.At(x, y);
    }
    // Returned and not asserted here, so that a mismatch is reported at the line of the calling
    // test.
    return uao::gdi::test::MatchesGolden(*surface, golden);
  }

  fs::path dir_;
  std::string err;
};

TEST_F(ViewerSessionTest, CreatesMovesResizesUndoesRedoesAndSaves) {
  const int status =
      Run("# a mark dragged open, then moved by (30, 20)\n"
          "key M\n"
          "down left page:20 20\n"
          "move page:60 50\n"
          "up left page:100 80\n"
          "key V\n"
          "down left page:50 50\n"
          "move page:70 60\n"
          "up left page:80 70\n"
          "# its bottom-right handle, the corner square inside the tracker, dragged by (20, 20)\n"
          "down left page:128 98\n"
          "move page:138 108\n"
          "up left page:148 118\n"
          "key L\n"
          "down left page:200 200\n"
          "move page:250 220\n"
          "up left page:300 250\n"
          "key B\n"
          "click page:350 30\n"
          "# the bookmark and the line undone, the line made again\n"
          "key Z ctrl\n"
          "key Z ctrl\n"
          "key Y ctrl\n"
          "key Escape\n"
          "save\n"
          "screenshot shot.png\n",
          "a.png");
  ASSERT_EQ(status, 0) << err;
  CUAODoc doc;
  const std::vector<CUAO*> saved = Saved(doc, "a.rir");
  // The two undos take away the bookmark and the line and the redo brings the line back, so the
  // line, made after the mark, is at the head.
  ASSERT_EQ(saved.size(), 2U);
  ASSERT_TRUE(saved[0]->IsKindOf(RUNTIME_CLASS(CUAOLine)));
  EXPECT_EQ(CRect(saved[0]->rcPos), CRect(200, 200, 300, 250));
  ASSERT_TRUE(saved[1]->IsKindOf(RUNTIME_CLASS(CUAOMark)));
  // Drawn as (20, 20, 100, 80), moved by (30, 20) to (50, 40, 130, 100), then its bottom right
  // corner dragged by (20, 20) to (150, 120). The handle is pressed at (128, 98), just inside that
  // corner.
  EXPECT_EQ(CRect(saved[1]->rcPos), CRect(50, 40, 150, 120));
  // A COLORREF keeps red in its lowest byte, so this is yellow.
  EXPECT_EQ(saved[1]->crColor, 0x0000FFFFU);
  EXPECT_TRUE(ShotMatches("shot.png", "line_and_mark"));
}

TEST_F(ViewerSessionTest, TypesLatinAndJapaneseTextAndANoteThroughItsDialog) {
  const int status =
      Run("key T\n"
          "click page:40 40\n"
          "text Hello World\n"
          "key Escape\n"
          "key T\n"
          "click page:40 120\n"
          "text 日本語\n"
          "key Escape\n"
          "key N\n"
          "down left page:200 40\n"
          "up left page:260 80\n"
          "text Note one\n"
          "# OK of the note dialog\n"
          "click 300 20\n"
          "save\n",
          "a.png", "--codepage 932");
  ASSERT_EQ(status, 0) << err;
  CUAODoc doc;
  const std::vector<CUAO*> saved = Saved(doc, "a.rir");
  // Newest first: the note, the Japanese text, then the Latin one. The click on the dialog's OK
  // has no page: prefix, so it is given in the window's own coordinates.
  ASSERT_EQ(saved.size(), 3U);
  ASSERT_TRUE(saved[0]->IsKindOf(RUNTIME_CLASS(CUAOSticker)));
  EXPECT_STREQ(static_cast<CUAOSticker*>(saved[0])->strText, "Note one");
  ASSERT_TRUE(saved[1]->IsKindOf(RUNTIME_CLASS(CUAOText)));
  // 日本語 in code page 932.
  EXPECT_STREQ(static_cast<CUAOText*>(saved[1])->strText, "\x93\xfa\x96\x7b\x8c\xea");
  ASSERT_TRUE(saved[2]->IsKindOf(RUNTIME_CLASS(CUAOText)));
  EXPECT_STREQ(static_cast<CUAOText*>(saved[2])->strText, "Hello World");
}

TEST_F(ViewerSessionTest, UndoesAndRedoesTheEditOfAnExistingText) {
  const int status =
      Run("key T\n"
          "click page:40 40\n"
          "text Hello\n"
          "key Escape\n"
          "# edited again in place: the caret to the end, more typed\n"
          "key T\n"
          "click page:60 60\n"
          "key End\n"
          "text  World\n"
          "key Escape\n"
          "key Z ctrl\n"
          "key Y ctrl\n"
          "key Z ctrl\n"
          "save\n",
          "a.png");
  ASSERT_EQ(status, 0) << err;
  CUAODoc doc;
  const std::vector<CUAO*> saved = Saved(doc, "a.rir");
  // The second click, at (60, 60), falls on the text placed at (40, 40) and reopens it. Had it
  // missed, a second annotation would be here.
  ASSERT_EQ(saved.size(), 1U);
  ASSERT_TRUE(saved[0]->IsKindOf(RUNTIME_CLASS(CUAOText)));
  // The whole second edit is one step: undo, redo and undo end at the text as it was before "
  // World" was typed.
  EXPECT_STREQ(static_cast<CUAOText*>(saved[0])->strText, "Hello");
}

TEST_F(ViewerSessionTest, CopiesAndPastesBetweenTwoWindows) {
  const int status =
      Run("key M\n"
          "down left page:20 20\n"
          "up left page:60 70\n"
          "key C ctrl\n"
          "window 2\n"
          "click page:300 200\n"
          "key V ctrl\n"
          "key V ctrl\n"
          "key Z ctrl\n"
          "save\n",
          "a.png b.png");
  ASSERT_EQ(status, 0) << err;
  // The save goes to window 2, so the first page gets no annotation file.
  EXPECT_FALSE(fs::exists(dir_ / "a.rir"));
  CUAODoc doc;
  const std::vector<CUAO*> saved = Saved(doc, "b.rir");
  // Two pastes, one of them undone.
  ASSERT_EQ(saved.size(), 1U);
  ASSERT_TRUE(saved[0]->IsKindOf(RUNTIME_CLASS(CUAOMark)));
  // The copy lands at the place of the original on its own page and not at the click at (300,
  // 200), which comes before the paste.
  EXPECT_EQ(CRect(saved[0]->rcPos), CRect(20, 20, 60, 70));
}

TEST_F(ViewerSessionTest, ChangesPropertiesThroughTheLineAndColourDialogsWithUndo) {
  const int status =
      Run("key L\n"
          "down left page:20 20\n"
          "up left page:200 100\n"
          "# the line dialog: its width slider's thumb clicked, then two steps thicker\n"
          "key Return\n"
          "click 36 52\n"
          "key Right\n"
          "key Right\n"
          "key Return\n"
          "key M\n"
          "down left page:20 120\n"
          "up left page:100 200\n"
          "# the colour dialog: the first colour of the second row, then OK\n"
          "key Return\n"
          "click 17 45\n"
          "click 59 200\n"
          "key Z ctrl\n"
          "key Y ctrl\n"
          "save\n",
          "a.png");
  ASSERT_EQ(status, 0) << err;
  CUAODoc doc;
  const std::vector<CUAO*> saved = Saved(doc, "a.rir");
  ASSERT_EQ(saved.size(), 2U);
  // The mark was made last and is at the head. Undo followed by redo leaves the new colour in
  // place: red, as a COLORREF keeps red in its lowest byte.
  EXPECT_EQ(saved[0]->crColor, 0x000000FFU);
  // The document's rirMark is saved with the new colour as well, and rirLine below with the new
  // width, so a change made in a dialog reaches more than the selected annotation.
  EXPECT_EQ(doc.rirMark.crColor, 0x000000FFU);
  EXPECT_EQ(saved[1]->iPenWidth, 4);
  EXPECT_EQ(doc.rirLine.iPenWidth, 4);
}

TEST_F(ViewerSessionTest, SavesAsAnOlderVersionReopensItAndExportsTheBurnedPageAndAPdf) {
  ASSERT_EQ(Run("key M\n"
                "down left page:20 20\n"
                "up left page:60 70\n"
                "# Save As: the name typed over the suggested one, the version list one down\n"
                "key S ctrl shift\n"
                "text old.rir\n"
                "key Tab\n"
                "key Down\n"
                "key Return\n"
                "key E ctrl\n"
                "text burned.png\n"
                "key Return\n"
                "key E ctrl\n"
                "text page.pdf\n"
                "key Return\n",
                "a.png"),
            0)
      << err;
  // Save As writes the typed name alone; the name that a plain save would use stays free.
  EXPECT_FALSE(fs::exists(dir_ / "a.rir"));
  const uao::Result<uao::LoadedDocument> old = uao::OpenDocument((dir_ / "old.rir").string());
  ASSERT_TRUE(old);
  EXPECT_EQ(old->version, uao::FileVersion::k98);
  // The mark burned as its Draw shows it: white AND yellow is yellow.
  uao::viewer::OpenedPage burned = uao::viewer::OpenPage((dir_ / "burned.png").string());
  // The raster keeps red in the third byte, so yellow is 0x00FFFF00 here and 0x0000FFFF as a
  // COLORREF. (30, 30) lies inside the mark, which ends at (60, 70), and (70, 80) outside it.
  EXPECT_EQ(burned.raster.At(30, 30), 0x00FFFF00U);
  EXPECT_EQ(burned.raster.At(70, 80), 0x00FFFFFFU);
  // The PDF holds the page and the mark as an annotation of it.
  std::ifstream pdfFile(dir_ / "page.pdf", std::ios::binary);
  // The parentheses around the first iterator keep the line from being parsed as the declaration
  // of a function.
  const std::string pdf((std::istreambuf_iterator<char>(pdfFile)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(pdf.starts_with("%PDF-"));
  EXPECT_NE(pdf.find("/Annots"), std::string::npos);

  // Reopened, its mark deleted and saved again: still version 98, now empty.
  ASSERT_EQ(Run("key A ctrl\nkey Delete\nsave\n", "a.png", "--annotations old.rir"), 0) << err;
  const uao::Result<uao::LoadedDocument> again = uao::OpenDocument((dir_ / "old.rir").string());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->version, uao::FileVersion::k98);
  EXPECT_EQ(again->doc->lstRir.GetCount(), 0);
}

TEST_F(ViewerSessionTest, PlacesAHighlightABookmarkAStrokeATextStampAndBothBitmapStamps) {
  const int status =
      Run("key H\n"
          "down left page:300 200\n"
          "up left page:250 180\n"
          "key B\n"
          "click page:340 250\n"
          "key F\n"
          "down left page:50 50\n"
          "move page:80 70\n"
          "move page:120 60\n"
          "up left page:150 100\n"
          "key S\n"
          "click page:200 200\n"
          "# each bitmap stamp asks for its picture when it is put down\n"
          "key P\n"
          "click page:250 30\n"
          "text b.png\n"
          "key Return\n"
          "key K\n"
          "click page:20 150\n"
          "text b.png\n"
          "key Return\n"
          "save\n",
          "a.png");
  ASSERT_EQ(status, 0) << err;
  CUAODoc doc;
  const std::vector<CUAO*> saved = Saved(doc, "a.rir");
  // Enough for the entries read before the exact count is checked below. Newest first, the order
  // is the reverse of the script: K, P, S, F, B, H.
  ASSERT_GE(saved.size(), 4U);
  ASSERT_TRUE(saved[0]->IsKindOf(RUNTIME_CLASS(CUAOBmpStampWithMask)));
  // The picture's own size at the press: b.png is 400 x 300.
  EXPECT_EQ(CRect(saved[0]->rcPos), CRect(20, 150, 420, 450));
  EXPECT_NE(static_cast<CUAOBmpStampWithMask*>(saved[0])->hMask, nullptr);
  ASSERT_TRUE(saved[1]->IsKindOf(RUNTIME_CLASS(CUAOBmpStamp)));
  EXPECT_EQ(CRect(saved[1]->rcPos), CRect(250, 30, 650, 330));
  EXPECT_TRUE(saved[2]->IsKindOf(RUNTIME_CLASS(CUAOTextStamp)));
  ASSERT_EQ(saved.size(), 6U);
  ASSERT_TRUE(saved[3]->IsKindOf(RUNTIME_CLASS(CUAOStroke)));
  // The stroke's rectangle holds the path from (50, 50) to (150, 100), and its points.
  const RECT& stroke = saved[3]->rcPos;
  EXPECT_TRUE(stroke.left <= 50 && stroke.top <= 50 && stroke.right >= 150 && stroke.bottom >= 100);
  // The press, two moves and the release give at least four points. More are allowed, so the test
  // does not depend on how many are added between them.
  EXPECT_GE(static_cast<CUAOStroke*>(saved[3])->arrPoint.GetSize(), 4);
  // A bookmark is a flag of dpi / 8 x dpi / 6 at the click (300 dpi, the page stores none).
  ASSERT_TRUE(saved[4]->IsKindOf(RUNTIME_CLASS(CUAOBookMark)));
  // 300 / 8 is 37 in whole numbers and 300 / 6 is 50, so the flag ends at 340 + 37 = 377 and 250 +
  // 50 = 300.
  EXPECT_EQ(CRect(saved[4]->rcPos), CRect(340, 250, 377, 300));
  // A highlight dragged up and left is stored normalised.
  ASSERT_TRUE(saved[5]->IsKindOf(RUNTIME_CLASS(CUAOTextHighlight)));
  EXPECT_EQ(CRect(saved[5]->rcPos), CRect(250, 180, 300, 200));
}

TEST_F(ViewerSessionTest, PagesThroughAMultiPageTiffWithAnAnnotationFileForEachPage) {
  uao::Result<uao::PageImage> first = uao::PageImage::Read((dir_ / "a.png").string());
  uao::Result<uao::PageImage> second = uao::PageImage::Read((dir_ / "b.png").string());
  // Both reads are checked before the results are dereferenced for the list of pages, which holds
  // pointers into first and second; they have to outlive the encoding.
  ASSERT_TRUE(first && second);
  const uao::PageImage* pages[] = {&*first, &*second};
  uao::Result<std::vector<uint8_t>> tiff = uao::PageImage::EncodeTiffPages(pages);
  ASSERT_TRUE(tiff);
  // The temporary stream closes at the end of the statement, so the whole TIFF is on disk before
  // the viewer opens it.
  std::ofstream(dir_ / "scan.tif", std::ios::binary)
      .write(reinterpret_cast<const char*>(tiff->data()), static_cast<std::streamsize>(tiff->size()));

  const int status =
      Run("key M\n"
          "down left page:20 20\n"
          "up left page:60 70\n"
          "# the next page asks about the changes: Save\n"
          "key PageDown\n"
          "click 150 49\n"
          "key M\n"
          "down left page:100 100\n"
          "up left page:200 150\n"
          "save\n"
          "# back on the first page its mark is deleted, and the deletion discarded\n"
          "key PageUp\n"
          "key A ctrl\n"
          "key Delete\n"
          "key PageDown\n"
          "click 230 49\n",
          "scan.tif");
  // The script answers the question about unsaved changes in two ways: the click at x = 150 saves
  // the first page's mark, and the one at x = 230 discards its deletion.
  ASSERT_EQ(status, 0) << err;
  CUAODoc one;
  // The first page uses the plain name and the second adds .p2, so one page's save cannot
  // overwrite the annotations of the other.
  const std::vector<CUAO*> onFirst = Saved(one, "scan.rir");
  // The mark is still in the file, because its deletion was discarded on leaving the page.
  ASSERT_EQ(onFirst.size(), 1U);
  EXPECT_EQ(CRect(onFirst[0]->rcPos), CRect(20, 20, 60, 70));
  CUAODoc two;
  const std::vector<CUAO*> onSecond = Saved(two, "scan.p2.rir");
  ASSERT_EQ(onSecond.size(), 1U);
  EXPECT_EQ(CRect(onSecond[0]->rcPos), CRect(100, 100, 200, 150));
}

TEST_F(ViewerSessionTest, OpensARecentPageFromTheContextMenu) {
  // This run puts a.png on the list of recent pages. The list outlives the process in the test's
  // config folder, where the second run finds it.
  ASSERT_EQ(Run("quit\n", "a.png"), 0) << err;
  // The menu without a selection, the active window while it is open: Paste, Undo, Redo, then
  // the recent pages newest first (b.png, a.png), each entry 20 pixels high from y = 1.
  ASSERT_EQ(Run("down right 200 150\n"
                "up right 200 150\n"
                "click 30 91\n"
                "key M\n"
                "down left page:20 20\n"
                "up left page:60 70\n"
                "save\n",
                "b.png"),
            0)
      << err;
  // The viewer was started on b.png, so a file for a.png shows that the click switched pages
  // before the mark was drawn.
  EXPECT_TRUE(fs::exists(dir_ / "a.rir"));
  EXPECT_FALSE(fs::exists(dir_ / "b.rir"));
}

TEST_F(ViewerSessionTest, AMalformedLineOrAnUndeliverableEventFailsNamingTheLine) {
  // Status 2 stands for a script that cannot be parsed, and 1 below for one that parses but has an
  // event that cannot be delivered: with one page open there is no window 3.
  EXPECT_EQ(Run("key M\nclick here\n", "a.png"), 2);
  // Compared whole, so any further output on standard error would fail the test too.
  EXPECT_EQ(err, "uao-viewer: script.txt:2: expected an x coordinate, got 'here'\n");
  EXPECT_EQ(Run("window 3\n", "a.png"), 1);
  EXPECT_EQ(err, "uao-viewer: script.txt:1: there is no viewer window 3\n");
  EXPECT_FALSE(fs::exists(dir_ / "a.rir"));
}

}  // namespace
