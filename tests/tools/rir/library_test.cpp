// rir and the library agree on files: each reads what the other writes, and a document the
// library stores comes back byte for byte through 'rir dump --json' and 'rir build'.
#include <gtest/gtest.h>

#include "annotations/line.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "document/doc.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "tests/tools/rir/rir_runner.h"
#include "tests/tools/rir/sample_files.h"

namespace uao::rir::testing {
namespace {

// Closing the archive flushes what it has buffered into the file, so it must come before the file
// is closed. modeCreate empties a file that already exists.
void Store(CUAODoc& doc, const std::string& path) {
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  doc.Serialize(ar);
  ar.Close();
  file.Close();
}

// Reads with the raising Serialize, so that a file the library rejects fails the test.
void Read(CUAODoc& doc, const std::string& path) {
  CFile file(path.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  doc.Serialize(ar);
  ar.Close();
  file.Close();
}

TEST(RirWithTheLibrary, ShowsAndRebuildsWhatTheDocumentStores) {
  TempDir dir;
  CUAODoc doc;
  doc.bNotified = 0;
  auto* note = new CUAOSticker();
  note->strText = "Hello";
  doc.AddRir(note);
  auto* line = new CUAOLine();
  line->iArrowStyle = 3;
  doc.AddRir(line);
  auto* stroke = new CUAOStroke();
  stroke->arrPoint.Add(CPoint(1, 2));
  doc.AddRir(stroke);
  // The prototype gets arrow style 2 and the line annotation 3, so a dump that mixed the two up
  // would fail below.
  doc.rirLine.iArrowStyle = 2;
  Store(doc, dir / "doc.rir");

  RunResult dump = RunRir({"dump", "--json", dir / "doc.rir"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  Json json = Json::parse(dump.out);
  EXPECT_EQ(json["bNotified"], 0);
  // This has to be an ASSERT, since the checks after it index the array. The note was added first
  // and so is expected last, at index 2.
  ASSERT_EQ(json["annotations"].size(), 3u);
  // The head of the list, the newest, comes first.
  EXPECT_EQ(json["annotations"][0]["class"], "CUAOStroke");
  EXPECT_EQ(json["annotations"][0]["arrPoint"], Json::parse("[[1, 2]]"));
  EXPECT_EQ(json["annotations"][1]["iArrowStyle"], 3);
  EXPECT_EQ(json["annotations"][2]["strText"], "Hello");
  EXPECT_EQ(json["prototypes"]["rirLine"]["iArrowStyle"], 2);

  // The dump's text goes into build unedited. Comparing whole files then also covers the fields
  // that are not checked one by one above.
  WriteFile(dir / "doc.json", dump.out);
  ASSERT_EQ(RunRir({"build", dir / "doc.json", "-o", dir / "rebuilt.rir"}).exitCode, 0);
  EXPECT_EQ(ReadFile(dir / "rebuilt.rir"), ReadFile(dir / "doc.rir"));
}

TEST(RirWithTheLibrary, FindsWhatTheDocumentsSearchFinds) {
  TempDir dir;
  WriteFile(dir / "doc.rir", Version98Sample().bytes);
  CUAODoc doc;
  // The sample's notes hold "Hello" and "a\r\nb".
  for (const char* text : {"Hello", "hello", "HELLO", "ell", "a\r\nb", "A\r\nB", "", "Mark", "absent"}) {
    // Nine texts, each with and without regard to case, give 18 searches. No expected result is
    // written down: the document's own Find supplies it, the empty text included.
    for (int matchCase : {1, 0}) {
      std::vector<std::string> args = {"find", text, dir / "doc.rir"};
      // The option goes in right after "find", ahead of the search text.
      if (matchCase == 0) args.insert(args.begin() + 1, "-i");
      RunResult r = RunRir(args);
      int documentFinds = doc.Find((dir / "doc.rir").c_str(), text, matchCase);
      // The expected status is 0 or 1, so an error in rir, which exits with 2, fails whichever way
      // the document answers.
      EXPECT_EQ(r.exitCode, documentFinds != 0 ? 0 : 1) << '"' << text << "\" matchCase " << matchCase << ": " << r.err;
    }
  }
}

// Holding a function instead of a finished Sample means the sample is built inside the test that
// uses it. The name becomes the suffix of the test's name.
struct SampleCase {
  const char* name;
  Sample (*make)();
};

// GoogleTest picks this overload up to show a failing parameter by its name instead of its raw
// bytes.
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

class RirWithTheDocument : public ::testing::TestWithParam<SampleCase> {};

// The sample's JSON is built into a file, which then takes two ways: the library loads and stores
// it, and rir converts it. Both must end in the same bytes. The stored file is compared with
// convert's output, not with built.rir itself.
TEST_P(RirWithTheDocument, ReadsWhatRirWritesAndStoresWhatConvertWrites) {
  TempDir dir;
  Sample sample = GetParam().make();
  WriteFile(dir / "in.json", sample.json.dump());
  ASSERT_EQ(RunRir({"build", dir / "in.json", "-o", dir / "built.rir"}).exitCode, 0);
  CUAODoc doc;
  // A file the library rejects stops the test here by raising, before the document is compared.
  Read(doc, dir / "built.rir");
  EXPECT_EQ(static_cast<size_t>(doc.lstRir.GetCount()), sample.json["annotations"].size());
  EXPECT_EQ(doc.bNotified, sample.json["bNotified"].get<int>());

  ASSERT_EQ(RunRir({"convert", dir / "built.rir", "-o", dir / "converted.rir"}).exitCode, 0);
  Store(doc, dir / "stored.rir");
  EXPECT_EQ(ReadFile(dir / "stored.rir"), ReadFile(dir / "converted.rir"));
}

INSTANTIATE_TEST_SUITE_P(Versions, RirWithTheDocument,
                         ::testing::Values(SampleCase{"Version98", &Version98Sample},
                                           SampleCase{"Version1", &Version1Sample},
                                           SampleCase{"EveryKind2003", &EveryKindSample}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace uao::rir::testing
