// The exported PDF is valid for qpdf, measures the page, and poppler shows it as the library
// renders it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "annotations/line.h"
#include "annotations/mark.h"
#include "interchange/interchange.h"
#include "page/render.h"
#include "tests/interchange/every_kind_page.h"

namespace uao::interchange {
namespace {

// Exports one page with an annotation of each kind to a PDF in a temporary folder, then runs
// outside programs on that file and judges what they give back. The fixture writes the PDF before
// each test and removes the folder afterwards; the tests start the tools through a shell helper
// that returns the exit status and the printed text. One test reads the reports of qpdf and
// pdfinfo, one compares poppler's raster with the library's own rendering inside each annotation's
// rectangle, and one encrypts the PDF and expects the import to throw.
struct Command {
  int status;
  std::string out;
};

// The shell runs the command, with error output joined to normal output so that a failed check can
// show both. The status stays -1 when no pipe can be opened; otherwise it is the raw wait status,
// in which 0 means a normal exit with code 0.
Command RunCommand(const std::string& command) {
  Command result{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  // Closing waits for the program to end, so the output files it writes are complete when this
  // returns.
  result.status = pclose(pipe);
  return result;
}

class PopplerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folders.
    // Tests of one process reuse the name, one after the other.
    dir_ = std::filesystem::temp_directory_path() / ("interchange_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    ExportPage input;
    input.page.image = &page_.Image();
    input.page.dpi = page_.Dpi();
    input.annotations = testing::Pointers(annotations_);
    const std::vector<uint8_t> pdf = ExportPdf({&input, 1}, {}).bytes;
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before a test starts a tool.
    std::ofstream(Pdf(), std::ios::binary)
        .write(reinterpret_cast<const char*>(pdf.data()), static_cast<std::streamsize>(pdf.size()));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Pdf() const { return (dir_ / "page.pdf").string(); }

  std::filesystem::path dir_;
  PageImage page_ = testing::WhitePage();
  // The fixture owns the annotations; the export and the renderer get plain pointers, which stay
  // valid for the whole test.
  std::vector<std::unique_ptr<CUAO>> annotations_ = testing::EveryKind();
};

TEST_F(PopplerTest, QpdfFindsNoErrorAndTheMediaBoxIsThePageAtItsResolution) {
  const Command check = RunCommand(std::string(QPDF_TOOL) + " --check " + Pdf());
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_NE(check.out.find("No syntax or stream encoding errors found"), std::string::npos) << check.out;
  // pdfinfo measures in points, 72 to the inch: 600 * 72 / 150 = 288 and 450 * 72 / 150 = 216.
  const Command info = RunCommand(std::string(PDFINFO) + " " + Pdf());
  // 600 × 450 pixels at 150 dpi.
  EXPECT_NE(info.out.find("Page size:       288 x 216 pts"), std::string::npos) << info.out;
}

TEST_F(PopplerTest, PopplerDrawsEveryAnnotationAsTheLibraryRendersIt) {
  const std::string prefix = (dir_ / "poppler").string();
  // Drawing at the page's own resolution gives one raster pixel for each page pixel. Without
  // anti-aliasing the edges hold plain colours, and -singlefile leaves the page number out of the
  // name, so the result is the prefix plus ".png".
  const Command raster = RunCommand(std::string(PDFTOPPM) + " -r " + std::to_string(testing::kPageDpi) +
                                    " -aa no -aaVector no -png -singlefile " + Pdf() + " " + prefix);
  ASSERT_EQ(raster.status, 0) << raster.out;
  Result<PageImage> poppler = PageImage::Read(prefix + ".png");
  ASSERT_TRUE(poppler) << poppler.GetError().Message();
  const std::vector<CUAO*> list = testing::Pointers(annotations_);
  Result<PageImage> ours = RenderAnnotations(list, page_);
  ASSERT_TRUE(ours);
  ASSERT_EQ(poppler.Value().Width(), ours.Value().Width());
  ASSERT_EQ(poppler.Value().Height(), ours.Value().Height());

  // Finds a pixel of a 24-bit image: rows are padded to 4 bytes and stored bottom-up, so row y
  // lies Height - 1 - y strides in, directly behind the header because there is no colour table.
  const auto pixel = [](const PageImage& image, int x, int y) {
    const BITMAPINFO* info = image.Image().GetBI();
    const size_t stride = (static_cast<size_t>(image.Width()) * 3 + 3) & ~size_t{3};
    const auto* rows = reinterpret_cast<const uint8_t*>(info) + info->bmiHeader.biSize;
    return rows + stride * static_cast<size_t>(image.Height() - 1 - y) + static_cast<size_t>(x) * 3;
  };
  for (CUAO* annotation : list) {
    SCOPED_TRACE(annotation->GetRuntimeClass()->m_lpszClassName);
    const RECT& r = annotation->rcPos;
    // Corners are sorted first, as a line may run from right to left or upwards, and then cut to
    // the page so that no pixel outside it is read.
    const int left = std::max(0L, static_cast<long>(std::min(r.left, r.right)));
    // A line's ends are pixels of it; every other rectangle ends before its right and bottom.
    const int inclusive = dynamic_cast<CUAOLine*>(annotation) != nullptr ? 1 : 0;
    const int right = std::min<long>(page_.Width(), std::max(r.left, r.right) + inclusive);
    const int top = std::max(0L, static_cast<long>(std::min(r.top, r.bottom)));
    const int bottom = std::min<long>(page_.Height(), std::max(r.top, r.bottom) + inclusive);
    // Highlights and bookmarks draw nothing themselves; like rir, the export shows them as
    // tints of their colours, which on the white page are the colours.
    const bool tinted =
        annotation->IsKindOf(RUNTIME_CLASS(CUAOTextHighlight)) || annotation->IsKindOf(RUNTIME_CLASS(CUAOBookMark));
    const COLORREF c = annotation->crColor;
    // A COLORREF has red in its low byte, while the image stores blue first; the array follows the
    // image's order.
    const uint8_t tint[3] = {static_cast<uint8_t>((c >> 16) & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
                             static_cast<uint8_t>(c & 0xFF)};
    int total = 0;
    int close = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        // Viewers fill the edges of aliased strokes and polygons by their own rule, which may
        // take one pixel more or less than the library's: a pixel matches ours at its place or
        // at a place beside it.
        const uint8_t* a = pixel(poppler.Value(), x, y);
        bool matches = false;
        for (const auto& [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
          const int bx = std::clamp(x + dx, 0, page_.Width() - 1);
          const int by = std::clamp(y + dy, 0, page_.Height() - 1);
          const uint8_t* b = tinted ? tint : pixel(ours.Value(), bx, by);
          int worst = 0;
          for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
          // The largest difference of the three channels decides, so a shift of 9 in one channel
          // alone is a mismatch.
          matches = matches || worst <= 8;
        }
        ++total;
        close += matches ? 1 : 0;
      }
    }
    // An empty rectangle would pass the check below with 0 >= 0.
    ASSERT_GT(total, 0);
    // Whole-number form of 99 percent: of 200 pixels, 198 must match, since 198 * 100 = 200 * 99.
    EXPECT_GE(close * 100, total * 99) << close << " of " << total << " pixels within 8";
  }
}

TEST_F(PopplerTest, EncryptedPdfsAreRefusedWithOrWithoutAUserPassword) {
  for (const char* password : {"", "secret"}) {
    SCOPED_TRACE(password);
    const std::string encrypted = (dir_ / "encrypted.pdf").string();
    const Command encrypt =
        RunCommand(std::string(QPDF_TOOL) + " --encrypt '" + password + "' owner 256 -- " + Pdf() + " " + encrypted);
    ASSERT_EQ(encrypt.status, 0) << encrypt.out;
    std::ifstream in(encrypted, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      // Only a throw leads to the catch; if the import returns, the next line fails the test.
      ImportPdf(bytes, {});
      FAIL() << "no error";
    } catch (const InterchangeError& e) {
      EXPECT_STREQ(e.what(), "the PDF is encrypted; decrypt it first (qpdf --decrypt)");
    }
  }
}

}  // namespace
}  // namespace uao::interchange
