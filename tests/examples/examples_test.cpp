// The examples run as programs: what they print, and the pixels and bytes of what they write.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "annotations/line.h"
#include "annotations/mark.h"
#include "page/document_io.h"
#include "page/page_image.h"
#include "tests/page/temp_folder.h"
#include "tests/support/bytes.h"

namespace uao {
namespace {

using testing::Bytes;
using testing::Cat;
using testing::NewClassTag;
using testing::TempFolder;
using testing::U16;

struct ExampleRun {
  int exitCode;
  std::string out;
  std::string err;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs an example with arguments that hold no spaces or shell characters.
ExampleRun RunExample(const std::string& name, const std::vector<std::string>& args, const TempFolder& dir) {
  std::string command = std::string(EXAMPLES_DIR) + "/" + name;
  for (const std::string& arg : args) command += " " + arg;
  command += " 2>" + dir / "stderr.txt";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 256> chunk{};
  for (size_t n; (n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) out.append(chunk.data(), n);
  const int status = pclose(pipe);
  return {WEXITSTATUS(status), out, ReadText(dir / "stderr.txt")};
}

void SaveMark(const std::string& path, CRect place) {
  CUAODoc doc;
  auto* mark = new CUAOMark;
  mark->rcPos = place;
  doc.AddRir(mark);
  SaveDocument(doc, path).Value();
}

constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(Examples, AnnotateCreatesSavesReopensAndSearches) {
  TempFolder dir;
  const ExampleRun run = RunExample("annotate", {dir / "notes.rir"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "saved 3 annotations, reopened 3\n"
            "\"invoice\": found\n"
            "\"INVOICE\", matching case: not found\n");
  // Three entries, the text stamp made last at the head.
  const std::string bytes = ReadText(dir / "notes.rir");
  const Bytes head = Cat({U16(3), NewClassTag("CUAOTextStamp", 4)});
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
  const LoadedDocument opened = OpenDocument(dir / "notes.rir").Value();
  // The line took the look of the prototype the example set.
  auto* line = static_cast<CUAOLine*>(opened.doc->lstRir.GetAt(opened.doc->lstRir.FindIndex(1)));
  EXPECT_EQ(line->crColor, RGB(200, 0, 0));
  EXPECT_EQ(line->iPenWidth, 4);
  EXPECT_EQ(line->iArrowStyle, 1);
  EXPECT_EQ(CRect(line->rcPos), CRect(240, 90, 400, 200));
}

TEST(Examples, RenderPageDrawsTheAnnotationsAtTheZoom) {
  TempFolder dir;
  PageImage::Blank(100, 80, 24, 100).Value().Write(dir / "page.png", ImageFormat::kPng).Value();
  SaveMark(dir / "page.rir", CRect(10, 10, 40, 30));
  const ExampleRun run = RunExample("render_page", {dir / "page.png", dir / "page.rir", dir / "view.png", "200"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const PageImage view = PageImage::Read(dir / "view.png").Value();
  EXPECT_EQ(view.Width(), 200);
  EXPECT_EQ(view.Height(), 160);
  // The mark covers (20, 20)-(80, 60) at 200 %, yellow ANDed into white.
  EXPECT_EQ(view.ColorAt(50, 40), RGB(255, 255, 0));
  EXPECT_EQ(view.ColorAt(90, 40), kWhite);

  const ExampleRun missing = RunExample("render_page", {dir / "none.png", dir / "page.rir", dir / "view.png"}, dir);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "render_page: " + dir / "none.png" + ": cannot open: No such file or directory\n");
}

TEST(Examples, BurnBatchBurnsEveryFileOntoItsPage) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "out");
  PageImage::Blank(60, 40, 24).Value().Write(dir / "a.png", ImageFormat::kPng).Value();
  SaveMark(dir / "a.rir", CRect(5, 5, 30, 20));
  PageImage::Blank(60, 40, 1).Value().Write(dir / "b.bmp", ImageFormat::kBmp).Value();
  CUAODoc doc;
  auto* line = new CUAOLine;
  line->rcPos = CRect(10, 20, 50, 20);
  line->iPenWidth = 3;
  doc.AddRir(line);
  SaveDocument(doc, dir / "b.rir").Value();
  SaveMark(dir / "c.rir", CRect(1, 1, 5, 5));

  const ExampleRun run = RunExample("burn_batch", {dir / "", dir / "out", "2"}, dir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out,
            "a.rir: burned 1, skipped 0\n"
            "b.rir: burned 1, skipped 0\n"
            "c.rir: no page beside it\n"
            "2 pages burned, 1 failed\n");
  // The yellow mark burned as its Draw shows it: white AND yellow is yellow.
  const PageImage a = PageImage::Read(dir / "out/a.png").Value();
  EXPECT_EQ(a.ColorAt(10, 10), RGB(255, 255, 0));
  EXPECT_EQ(a.ColorAt(40, 10), kWhite);
  // A two-level page turns black wherever the line's mask is darker than half.
  const PageImage b = PageImage::Read(dir / "out/b.bmp").Value();
  EXPECT_EQ(b.BitCount(), 1);
  EXPECT_EQ(b.ColorAt(30, 20), RGB(0, 0, 0));
  EXPECT_EQ(b.ColorAt(30, 30), kWhite);
}

TEST(Examples, HostWindowMovesTheAnnotationItDrags) {
  TempFolder dir;
  PageImage::Blank(200, 160, 24, 100).Value().Write(dir / "page.png", ImageFormat::kPng).Value();
  SaveMark(dir / "page.rir", CRect(20, 20, 80, 60));
  // SDL without a screen; the drag arrives through SDL's event queue all the same.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const ExampleRun run = RunExample(
      "host_window", {dir / "page.png", dir / "page.rir", "--drag", "20", "20", "45", "35", dir / "out.rir"}, dir);
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The window shows the page at half its size: the mark lies at client (10, 10)-(40, 30), the
  // press at (20, 20) is inside it, and the drag of (25, 15) client pixels is (50, 30) on the page.
  const LoadedDocument moved = OpenDocument(dir / "out.rir").Value();
  ASSERT_EQ(moved.doc->lstRir.GetCount(), 1);
  EXPECT_EQ(CRect(static_cast<CUAO*>(moved.doc->lstRir.GetHead())->rcPos), CRect(70, 50, 130, 90));
}

}  // namespace
}  // namespace uao
