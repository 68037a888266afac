// export and import through the binary: formats chosen by name, page images embedded as they
// are, exit statuses, and no output left by a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "host_bindings/codecs/image_io.h"
#include "page/page_image.h"
#include "tests/tools/rir/rir_runner.h"
#include "tests/tools/rir/sample_files.h"

namespace uao::rir::testing {
namespace {

// Runs rir on files laid out in a fresh temporary folder and judges it by exit status, stderr and
// the files it leaves. The sample annotations and a blank page go out to PDF or XFDF, and the
// round-trip test brings them back into a .rir file to compare `rir info` counts with the
// original's. Three statuses are told apart: 0 for success, 1 for an import that finds no
// annotations, 2 for a refusal. Refusals that share one set-up form a parameterised suite; those
// that need a special TIFF or PDF sit in the tests that build it.
bool Holds(const Bytes& haystack, std::string_view needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// A failed ASSERT here returns from this helper, not from the test that called it, so the test
// runs on without its page.
void WritePage(const std::string& path, int bitCount, ImageFormat format) {
  PageImage page = std::move(PageImage::Blank(200, 150, bitCount, 300)).Value();
  ASSERT_TRUE(page.Write(path, format));
}

// The counts of `rir info`, up to the prototypes.
std::string Counts(const std::string& info) { return info.substr(0, info.find("prototypes:")); }

// The sample's counts without its annotation of the base class, which has no standard form.
std::string CountsWithoutBase(std::string info) {
  // If the sample stops holding exactly this line or this total, find() gives npos and erase() or
  // replace() throws std::out_of_range, so the test fails instead of comparing unadjusted text.
  // Both strings must follow the sample: 12 annotations less the one CUAO leaves 11.
  info = Counts(info);
  const std::string base = "    CUAO: 1\n";
  info.erase(info.find(base), base.size());
  const std::string total = "annotations: 12";
  return info.replace(info.find(total), total.size(), "annotations: 11");
}

TEST(RirInterchange, ExportsAndImportsBackEveryKind) {
  TempDir dir;
  WriteFile(dir / "doc.rir", EveryKindSample().bytes);
  WritePage(dir / "page.png", 24, ImageFormat::kPng);
  const RunResult original = RunRir({"info", dir / "doc.rir"});
  // Both passes write back.rir, the second over the first, and compare it with the same original
  // counts.
  for (const char* name : {"out.pdf", "out.xfdf"}) {
    SCOPED_TRACE(name);
    RunResult out = RunRir({"export", dir / "doc.rir", "--page", dir / "page.png", "-o", dir / name});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    // The dropped annotation is a note, not a failure: the status stays 0. The note names the page
    // image, not doc.rir, and the exact comparison also rules out any second line.
    EXPECT_EQ(out.err, "rir: " + (dir / "page.png") +
                           ": annotation 12 of page 1 (CUAO): it has no standard form; not exported\n");
    // XFDF carries no page size, so its import needs --page; the PDF pass is given the same
    // option.
    RunResult in = RunRir({"import", dir / name, "--page", dir / "page.png", "-o", dir / "back.rir"});
    ASSERT_EQ(in.exitCode, 0) << in.err;
    EXPECT_EQ(in.err, "");
    // Counts are compared, not bytes, so this proves that the kinds and their numbers survive, not
    // their coordinates or colours.
    EXPECT_EQ(Counts(RunRir({"info", dir / "back.rir"}).out), CountsWithoutBase(original.out));
  }
}

// The one-bit TIFF page is checked by the PDF filter name alone. The JPEG page is checked further:
// the whole file must occur in the PDF as one unbroken run of bytes, which a re-encoded picture
// would not give.
TEST(RirInterchange, EmbedsG4AndJpegPagesWithoutReencoding) {
  TempDir dir;
  WriteFile(dir / "doc.rir", EveryKindSample().bytes);
  WritePage(dir / "page.tif", 1, ImageFormat::kTiff);
  WritePage(dir / "page.jpg", 24, ImageFormat::kJpeg);
  ASSERT_EQ(RunRir({"export", dir / "doc.rir", "--page", dir / "page.tif", "-o", dir / "g4.pdf"}).exitCode, 0);
  EXPECT_TRUE(Holds(ReadFile(dir / "g4.pdf"), "/CCITTFaxDecode"));
  ASSERT_EQ(RunRir({"export", dir / "doc.rir", "--page", dir / "page.jpg", "-o", dir / "jpeg.pdf"}).exitCode, 0);
  const Bytes jpeg = ReadFile(dir / "page.jpg");
  const Bytes pdf = ReadFile(dir / "jpeg.pdf");
  EXPECT_TRUE(Holds(pdf, "/DCTDecode"));
  EXPECT_NE(std::search(pdf.begin(), pdf.end(), jpeg.begin(), jpeg.end()), pdf.end());
}

struct FailureCase {
  const char* name;
  std::vector<std::string> args;  // $ stands for the test's directory
  int exitCode;
  const char* message;  // the start of stderr after "rir: $/"
};

class RirInterchangeFailure : public ::testing::TestWithParam<FailureCase> {};

// The inputs of all cases are written for each case, which then picks the ones it names. The final
// checks look for out.rir and out.txt, so a new case must write to one of these names or its
// output goes unnoticed.
TEST_P(RirInterchangeFailure, SaysWhatIsWrongAndWritesNothing) {
  TempDir dir;
  WriteFile(dir / "doc.rir", EveryKindSample().bytes);
  WriteFile(dir / "not.pdf", std::string_view("%PNG this is no PDF"));
  // The message expected for this text counts bytes from 0: <xfdf> takes 0 to 5, <annots> 6 to 13,
  // and the closing tag starts at 14, so its mismatched name stands at byte 16.
  WriteFile(dir / "bad.xfdf", std::string_view("<xfdf><annots></xfdf>"));
  WritePage(dir / "page.png", 24, ImageFormat::kPng);
  std::vector<std::string> args;
  const std::string root = dir.Path().string();
  for (std::string arg : GetParam().args) {
    // A $ counts at the start of an argument alone: "$/not.pdf" becomes the folder followed by
    // "/not.pdf", while options pass unchanged.
    if (arg.starts_with("$")) arg.replace(0, 1, root);
    args.push_back(arg);
  }
  RunResult r = RunRir(args);
  EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.err;
  // A prefix is compared, which leaves open what follows "not a PDF that can be read: ".
  EXPECT_TRUE(r.err.starts_with("rir: " + root + "/" + GetParam().message)) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "out.rir"));
  EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
}

// XfdfWithoutPage reuses the malformed bad.xfdf yet expects the complaint about the page size, so
// it also fixes the order of the checks: a missing --page is reported before the XML error. The
// case names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, RirInterchangeFailure,
    ::testing::Values(
        FailureCase{"NotAPdf", {"import", "$/not.pdf", "-o", "$/out.rir"}, 2, "not.pdf: not a PDF that can be read: "},
        FailureCase{"XfdfNotWellFormed",
                    {"import", "$/bad.xfdf", "--page", "$/page.png", "-o", "$/out.rir"},
                    2,
                    "bad.xfdf: not well-formed XML at byte 16: Start-end tags mismatch"},
        FailureCase{"XfdfWithoutPage",
                    {"import", "$/bad.xfdf", "-o", "$/out.rir"},
                    2,
                    "bad.xfdf: XFDF holds no page size; give the page image with --page"},
        FailureCase{"UnknownOutputFormat",
                    {"export", "$/doc.rir", "--page", "$/page.png", "-o", "$/out.txt"},
                    2,
                    "out.txt: cannot tell the format from the name; end it in .pdf or .xfdf, or give --format "
                    "pdf|xfdf"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RirInterchange, ExportsEachPageOfATiffWithItsSidecarOrTheFilesGiven) {
  TempDir dir;
  PageImage first = std::move(PageImage::Blank(200, 150, 1, 300)).Value();
  PageImage second = std::move(PageImage::Blank(100, 50, 1, 300)).Value();
  // The handles belong to first and second, which must outlive the call that writes the TIFF.
  const HGLOBAL blocks[] = {first.Image().GetHandle(), second.Image().GetHandle()};
  std::vector<uint8_t> tiff;
  ASSERT_TRUE(codecs::WriteTiffPages(blocks, &tiff));
  WriteFile(dir / "scan.tif", Bytes(tiff.begin(), tiff.end()));
  WriteFile(dir / "scan.p2.rir", EveryKindSample().bytes);

  // Page 1 has no sidecar: it goes without annotations; page 2 takes scan.p2.rir.
  RunResult r = RunRir({"export", "--page", dir / "scan.tif", "-o", dir / "scan.pdf"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // A prefix again, because the sample on page 2 holds the CUAO annotation, which draws a note of
  // its own.
  EXPECT_TRUE(r.err.starts_with("rir: " + (dir / "scan.rir") + ": not found; page 1 is exported without annotations\n"))
      << r.err;
  // Without --page-index the import reads page 1, which is empty, hence status 1. Together with
  // the status 0 for page 2 this shows that the annotations landed on the right page.
  RunResult none = RunRir({"import", dir / "scan.pdf", "-o", dir / "p1.rir"});
  EXPECT_EQ(none.exitCode, 1) << none.err;
  RunResult two = RunRir({"import", dir / "scan.pdf", "--page-index", "2", "-o", dir / "p2.rir"});
  EXPECT_EQ(two.exitCode, 0) << two.err;

  // The positional file and the two --annotations count together: 3 files for 2 pages.
  RunResult tooMany = RunRir({"export", dir / "scan.p2.rir", "--annotations", dir / "scan.p2.rir", "--annotations",
                              dir / "scan.p2.rir", "--page", dir / "scan.tif", "-o", dir / "x.pdf"});
  EXPECT_EQ(tooMany.exitCode, 2);
  EXPECT_EQ(tooMany.err, "rir: " + (dir / "scan.tif") + ": 3 annotation files are given for 2 pages\n");
}

TEST(RirInterchange, ImportOfAPageWithoutAnnotationsExitsOneAndOfAMissingPageTwo) {
  TempDir dir;
  WriteFile(dir / "empty.rir", Cat({Bytes{0, 0}, ArString("Rir file version 2003"), U32(1), CommonPrototypeBytes(),
                                    MaskedStampPrototypeBytes()}));
  WritePage(dir / "page.png", 24, ImageFormat::kPng);
  RunResult exported = RunRir({"export", dir / "empty.rir", "--page", dir / "page.png", "-o", dir / "e.pdf"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  // The export of an empty list succeeds, and the PDF reads well, so finding nothing in it gives 1
  // and not the 2 of an error.
  RunResult none = RunRir({"import", dir / "e.pdf", "-o", dir / "none.rir"});
  EXPECT_EQ(none.exitCode, 1) << none.err;
  // Page numbers on the command line start at 1, so 2 is the first number beyond this one-page
  // PDF.
  RunResult missing = RunRir({"import", dir / "e.pdf", "--page-index", "2", "-o", dir / "out.rir"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err, "rir: " + (dir / "e.pdf") + ": the PDF has no page 2 (it has 1)\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "out.rir"));
}

}  // namespace
}  // namespace uao::rir::testing
