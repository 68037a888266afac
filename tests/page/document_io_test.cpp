// Annotation files opened and saved through the page API: the error value of a broken file
// says what, where and under which version tag; saving writes every version, all or nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "annotations/mark.h"
#include "annotations/sticker.h"
#include "page/document_io.h"
#include "tests/page/temp_folder.h"
#include "tests/support/bytes.h"
#include "tests/support/store.h"

namespace uao {
namespace {

using testing::TempFolder;

using testing::ArString;
using testing::Bytes;
using testing::Cat;
using testing::NewClassTag;
using testing::U16;
using testing::U32;

// Feeds hand-built broken files to the reader and checks every part of the error, then saves
// documents in each version and opens them again. Each broken case is a row of a table, put
// together from small byte builders, and one test body compares all its fields. The saving test
// compares the file with the encoder's output before it reads the file back. The last tests pin
// the first bytes of an encoded document and the errors for paths that do not exist.
struct BrokenCase {
  const char* name;
  Bytes bytes;
  ErrorCode code;
  // Where the failing item begins, not where the data runs out. In CutRecord the record begins at
  // 2 + 6 + 8 = 16 and has 10 of its 28 bytes, so the offset is 16 while the file ends at 26.
  uint64_t offset;
  // Counted from 0; empty when the failure lies outside the annotation records, as in the count,
  // the tag or the prototypes.
  std::optional<uint64_t> annotation;
  std::string record;
  // Empty when reading failed before a tag was recognised, which includes a tag in the wrong
  // letter case.
  std::string versionTag;
  std::string message;  // after "bad.rir: "
};

// GoogleTest finds this by its name and prints the case name in place of the parameter's contents.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class BrokenFiles : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFiles, SayWhatWhereAndUnderWhichVersion) {
  const BrokenCase& c = GetParam();
  // The name passed with the bytes opens no file; it comes back as the error's subject and at the
  // start of its message.
  const auto read = ReadDocument(c.bytes, "bad.rir");
  // A hard stop, since there is an error to look at only when the read failed.
  ASSERT_FALSE(read);
  const Error& error = read.GetError();
  EXPECT_EQ(error.code, c.code);
  EXPECT_EQ(error.subject, "bad.rir");
  EXPECT_EQ(error.offset, c.offset);
  EXPECT_EQ(error.annotation, c.annotation);
  EXPECT_EQ(error.record, c.record);
  EXPECT_EQ(error.versionTag, c.versionTag);
  EXPECT_EQ(error.Message(), "bad.rir: " + c.message);
}

// The same text serves as the expected record and as part of the expected message of the case with
// a wrong tag.
const std::string kTags =
    "a version tag (\"Rir file version 2003\", \"Rir file version 98\" or \"Rir file version 1\")";

// Offsets: the count takes 2 bytes, a new class tag 6 and the name, the base record 28, a tag
// of n bytes n + 1, a line record 32.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFiles,
    ::testing::Values(
        BrokenCase{"Empty",
                   {},
                   ErrorCode::kMalformed,
                   0,
                   std::nullopt,
                   "the annotation count",
                   "",
                   "byte 0: expected the annotation count, got the end of the data"},
        BrokenCase{"SameObjectTwice", Cat({U16(2), NewClassTag("CUAOMark", 4), Bytes(28, 0), U16(2)}),
                   ErrorCode::kMalformed, 44, 1, "the class tag of annotation 1", "",
                   "byte 44: expected the class tag of annotation 1, got a reference to object 2"},
        BrokenCase{"CutRecord", Cat({U16(1), NewClassTag("CUAOMark", 4), Bytes(10, 0)}), ErrorCode::kMalformed, 16, 0,
                   "a complete CUAOMark record (annotation 0)", "",
                   "byte 16: expected a complete CUAOMark record (annotation 0), got too few bytes (the file ends at "
                   "byte 26)"},
        BrokenCase{"TagInOtherCase", Cat({U16(0), ArString("rir file version 2003")}), ErrorCode::kUnknownVersion, 2,
                   std::nullopt, kTags, "", "byte 2: expected " + kTags + ", got \"rir file version 2003\""},
        BrokenCase{"CutFlag", Cat({U16(0), ArString("Rir file version 98"), U16(0)}), ErrorCode::kMalformed, 22,
                   std::nullopt, "the notification flag (4 bytes)", "Rir file version 98",
                   "byte 22: expected the notification flag (4 bytes), got the end of the data"},
        BrokenCase{"CutPrototype", Cat({U16(0), ArString("Rir file version 98"), U32(1), Bytes(32 + 28 + 28, 0)}),
                   ErrorCode::kMalformed, 86, std::nullopt, "a complete rirSticker prototype record",
                   "Rir file version 98",
                   "byte 86: expected a complete rirSticker prototype record, got too few bytes (the file ends at "
                   "byte 114)"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// A file that cannot be opened gives an empty result and no error of its own, so the comparison
// with the encoded bytes is what fails.
Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SavedVersions : public ::testing::TestWithParam<FileVersion> {};

// The note is added last and is expected at the head, the mark at the tail: the list runs from
// newest to oldest, also after reading.
TEST_P(SavedVersions, OpenAsTheyWereSaved) {
  TempFolder dir;
  CUAODoc doc;
  auto* mark = new CUAOMark;
  mark->rcPos = CRect(1, 2, 30, 40);
  doc.AddRir(mark);
  auto* note = new CUAOSticker;
  note->strText = "first";
  doc.AddRir(note);
  // Set to 0 because a missing flag reads as 1; a stored flag can then be told from a missing one.
  doc.bNotified = 0;
  // A changed default for new lines, which has to survive in each of the versions.
  doc.rirLine.iPenWidth = 7;
  ASSERT_TRUE(SaveDocument(doc, dir / "notes.rir", GetParam()));
  // The file must hold exactly what the encoder gives for the same document and version, with
  // nothing before or after it.
  EXPECT_EQ(ReadBytes(dir / "notes.rir"), EncodeDocument(doc, GetParam()).Value());

  const LoadedDocument opened = OpenDocument(dir / "notes.rir").Value();
  EXPECT_EQ(opened.version, GetParam());
  ASSERT_EQ(opened.doc->lstRir.GetCount(), 2);
  // Comparing the stored forms covers all the fields that storing writes, without naming them one
  // by one.
  EXPECT_EQ(testing::Store(*opened.doc->lstRir.GetHead()), testing::Store(*note));
  EXPECT_EQ(testing::Store(*opened.doc->lstRir.GetTail()), testing::Store(*mark));
  // Version 1 files carry no flag, which then reads as 1.
  EXPECT_EQ(opened.doc->bNotified, GetParam() == FileVersion::k1 ? 1 : 0);
  EXPECT_EQ(opened.doc->rirLine.iPenWidth, 7);
  // Reading a file must not leave the document marked as changed.
  EXPECT_EQ(opened.doc->bModified, 0);
}

// The "V" goes in front of the version's name to make the ending of the test name.
INSTANTIATE_TEST_SUITE_P(Versions, SavedVersions,
                         ::testing::Values(FileVersion::k2003, FileVersion::k98, FileVersion::k1),
                         [](const ::testing::TestParamInfo<FileVersion>& info) {
                           return std::string("V") + std::string(document::Version(info.param).name);
                         });

TEST(SaveDocument, StartsWithTheListAndTheVersionsTag) {
  const CUAODoc doc;
  const Bytes bytes = EncodeDocument(doc, FileVersion::k98).Value();
  const Bytes head = Cat({U16(0), ArString("Rir file version 98"), U32(1)});
  // Checked first because the range built below would otherwise run past the end. An empty
  // document starts with a count of 0, the tag and a flag of 1.
  ASSERT_GE(bytes.size(), head.size());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
}

// The subfolder "none" is never made, so both paths fail in the file system. Each message begins
// with the full path and ends with the system's reason.
TEST(SaveDocument, AFailureLeavesNoFileAndSaysWhy) {
  TempFolder dir;
  const CUAODoc doc;
  const Status saved = SaveDocument(doc, dir / "none/notes.rir");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.GetError().code, ErrorCode::kCannotWrite);
  EXPECT_EQ(saved.GetError().Message(),
            dir / "none/notes.rir" + ": cannot create a temporary file: No such file or directory");

  const auto missing = OpenDocument(dir / "none.rir");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.GetError().code, ErrorCode::kCannotRead);
  EXPECT_EQ(missing.GetError().Message(), dir / "none.rir" + ": cannot open: No such file or directory");
}

}  // namespace
}  // namespace uao
