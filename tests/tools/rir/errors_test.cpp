// Every way a file or a JSON input can be wrong: the message names the file, where and what,
// the exit status is 2 and nothing is written.
#include <gtest/gtest.h>

#include "tests/tools/rir/rir_runner.h"
#include "tests/tools/rir/sample_files.h"

namespace uao::rir::testing {
namespace {

// Gives rir broken annotation files, broken JSON and unusable paths, and compares exit status and
// stderr with what is expected. Two tables drive most of it: byte sequences that go through dump,
// info and convert, and JSON texts that go through build onto an output that already exists. A
// table row holds just the part of the message after the file name, and the test body puts the
// prefix in front. The remaining tests cover files of another kind, files cut at successive
// offsets, and outputs that cannot be written. This string is shared by the rows that break the
// version tag.
const std::string kExpectedTag =
    "expected a version tag (\"Rir file version 2003\", \"Rir file version 98\" or \"Rir file version 1\")";

struct MalformedCase {
  const char* name;
  Bytes bytes;
  // The offset in a message is where the item being read begins, not where the reader gave up;
  // where the two differ, a remark in parentheses gives the second.
  std::string problem;  // after "rir: FILE: "
};

// Prints the name alone, so a failure does not list the bytes of the case.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class RirMalformed : public ::testing::TestWithParam<MalformedCase> {};

// The three commands must word a problem identically, so a row of the table is checked against
// each of them.
TEST_P(RirMalformed, IsReportedWithItsByteOffset) {
  TempDir dir;
  std::string file = dir / "bad.rir";
  // Example of an offset, from CutRecord: the count takes 2 bytes and the tag 6 plus 8 for
  // "CUAOMark", so the record starts at byte 16. Ten bytes follow, and the file ends at byte 26.
  WriteFile(file, GetParam().bytes);
  for (const char* command : {"dump", "info"}) {
    // HostilePointCount announces 0x10000000 points and supplies 16 bytes. Its record starts at
    // byte 18 and the count takes 6 bytes, so reading stops at byte 24, before a single point is
    // read.
    RunResult r = RunRir({command, file});
    EXPECT_EQ(r.exitCode, 2) << command;
    // Stdout stays empty even if part of the file was good. SameObjectTwice has a complete first
    // annotation and fails at byte 44 (2 + 14 + 28), yet nothing of that annotation is shown.
    EXPECT_EQ(r.out, "") << command;
    // Example from CutPrototype: count 2, version tag 20 and flag 4 put the prototypes at byte 26.
    // The line record takes 32 and the mark record 28, so rirSticker starts at byte 86, and its 28
    // bytes end the file at 114.
    EXPECT_EQ(r.err, "rir: " + file + ": " + GetParam().problem + "\n") << command;
  }
  RunResult convert = RunRir({"convert", file, "-o", dir / "out.rir"});
  EXPECT_EQ(convert.exitCode, 2);
  EXPECT_EQ(convert.err, "rir: " + file + ": " + GetParam().problem + "\n");
  // A failed convert must not leave even an empty output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.rir"));
}

// Offsets: the count takes 2 bytes; a class tag 6 bytes and the name; the base record 28.
INSTANTIATE_TEST_SUITE_P(
    Cases, RirMalformed,
    ::testing::Values(
        MalformedCase{"Empty", {}, "byte 0: expected the annotation count, got the end of the data"},
        MalformedCase{"HalfACount", {0x01}, "byte 0: expected the annotation count, got the end of the data"},
        MalformedCase{"NoEntry", U16(1), "byte 2: expected the class tag of annotation 0, got the end of the data"},
        MalformedCase{
            "CutTag", Cat({U16(1), U16(0xFFFF), U16(4)}),
            "byte 2: expected the class tag of annotation 0, got a class tag cut short by the end of the data"},
        MalformedCase{"UnknownClass", Cat({U16(1), NewClassTag("CUAOFoo", 4), Bytes(28, 0)}),
                      "byte 2: expected the class tag of annotation 0, got the unknown class \"CUAOFoo\""},
        MalformedCase{"WrongSchema", Cat({U16(1), NewClassTag("CUAOLine", 5), Bytes(32, 0)}),
                      "byte 2: expected the class tag of annotation 0, got class CUAOLine with schema 5 (expected 4)"},
        MalformedCase{"NotAnAnnotationClass", Cat({U16(1), NewClassTag("CObList", 0), U16(0)}),
                      "byte 2: expected the class tag of annotation 0, got class \"CObList\", which is not an "
                      "annotation class"},
        MalformedCase{"NullObject", Cat({U16(1), U16(0)}),
                      "byte 2: expected the class tag of annotation 0, got a null object"},
        MalformedCase{"SameObjectTwice", Cat({U16(2), NewClassTag("CUAOMark", 4), Bytes(28, 0), U16(2)}),
                      "byte 44: expected the class tag of annotation 1, got a reference to object 2"},
        MalformedCase{"UndefinedClassIndex", Cat({U16(1), ClassRef(5)}),
                      "byte 2: expected the class tag of annotation 0, got a reference to class index 5, which names "
                      "no class read before"},
        MalformedCase{"CutRecord", Cat({U16(1), NewClassTag("CUAOMark", 4), Bytes(10, 0)}),
                      "byte 16: expected a complete CUAOMark record (annotation 0), got too few bytes (the file ends "
                      "at byte 26)"},
        MalformedCase{"TextLongerThanTheFile",
                      Cat({U16(1), NewClassTag("CUAOSticker", 4), Bytes(28, 0), Bytes{200, 'a', 'b', 'c'}}),
                      "byte 19: expected a complete CUAOSticker record (annotation 0), got too few bytes (the file "
                      "ends at byte 51)"},
        MalformedCase{"HostilePointCount",
                      Cat({U16(1), NewClassTag("CUAOStroke", 4), U16(0xFFFF), U32(0x10000000), Bytes(16, 0)}),
                      "byte 18: expected a complete CUAOStroke record (annotation 0), got data it could not read "
                      "(reading stopped at byte 24)"},
        // A picture flag followed by bytes that are no picture: the length prefix is stepped over.
        MalformedCase{"MaskedStampWithoutItsPicture",
                      Cat({U16(1), NewClassTag("CUAOBmpStampWithMask", 6), Bytes(28, 0), U32(1), U32(4), Bytes(4, 0x55),
                           ArString(""), ArString(""), U32(0)}),
                      "byte 28: expected a complete CUAOBmpStampWithMask record (annotation 0), got data it could "
                      "not read (reading stopped at byte 68)"},
        MalformedCase{"NoVersionTag", U16(0), "byte 2: " + kExpectedTag + ", got the end of the data"},
        MalformedCase{"TagInOtherCase", Cat({U16(0), ArString("rir file version 2003")}),
                      "byte 2: " + kExpectedTag + ", got \"rir file version 2003\""},
        MalformedCase{"UnknownVersion", Cat({U16(0), ArString("Rir file version 2\x01")}),
                      "byte 2: " + kExpectedTag + ", got \"Rir file version 2\\x01\""},
        MalformedCase{"CutFlag", Cat({U16(0), ArString("Rir file version 98"), U16(0)}),
                      "byte 22: expected the notification flag (4 bytes), got the end of the data"},
        // The prototypes' raw fields may run past the end; the next string may not.
        MalformedCase{"CutPrototype", Cat({U16(0), ArString("Rir file version 98"), U32(1), Bytes(32 + 28 + 28, 0)}),
                      "byte 86: expected a complete rirSticker prototype record, got too few bytes (the file ends at "
                      "byte 114)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RirErrors, UnreadableFiles) {
  TempDir dir;
  // The name is never created in the fresh directory, so opening it fails and the system's own
  // error text ends the message.
  RunResult missing = RunRir({"dump", dir / "none.rir"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err, "rir: " + (dir / "none.rir") + ": cannot open: No such file or directory\n");
  // The temporary directory itself serves as the input. On Linux a directory can be opened for
  // reading and only the read fails, so this case has a message of its own.
  RunResult directory = RunRir({"info", dir.Path().string()});
  EXPECT_EQ(directory.exitCode, 2);
  EXPECT_EQ(directory.err, "rir: " + dir.Path().string() + ": is a directory\n");
}

// A file that is plainly something else is named so before the reader's detail.
TEST(RirErrors, AFileOfAnotherKindIsSaidToBeNoAnnotationFile) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::string kind;
  };
  // The two pictures are given with explicit lengths, 16 and 8, because their bytes contain zeros
  // at which a plain literal would end. The JSON starts with spaces and the text holds UTF-8
  // letters, so neither keeps a file from being recognised.
  const std::vector<Case> cases = {
      {"page.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "it looks like a PNG picture"},
      {"scan.tif", std::string("II*\0\x08\0\0\0", 8), "it looks like a TIFF picture"},
      {"dump.json", "  {\"annotations\": []}\n", "it looks like JSON"},
      {"notes.txt",
       "Gr\xC3\xBC\xC3\x9F"
       "e an alle\n",
       "it looks like text"},
  };
  for (const Case& c : cases) {
    WriteFile(dir / c.name, std::string_view(c.bytes));
    for (const char* command : {"info", "find"}) {
      // The command lines are built separately because find takes the search word before the file.
      RunResult r =
          command == std::string("info") ? RunRir({"info", dir / c.name}) : RunRir({"find", "x", dir / c.name});
      EXPECT_EQ(r.exitCode, 2) << c.name;
      // The comparison stops after "byte ", so the kind of file must be named first, while the
      // reader's detail behind it may vary from file to file.
      const std::string start = "rir: " + (dir / c.name) + ": not an annotation file (" + c.kind + "): byte ";
      EXPECT_EQ(r.err.substr(0, start.size()), start) << command << ": " << r.err;
    }
  }
}

TEST(RirErrors, EveryCutOfTheListBlockFailsCleanly) {
  TempDir dir;
  Bytes whole = Version98Sample().bytes;
  // The list block ends where the version tag starts.
  Bytes tag = ArString("Rir file version 98");
  // The search is for the tag with its length prefix, so listEnd is the offset of that prefix and
  // also the length of the list block.
  size_t listEnd = static_cast<size_t>(std::search(whole.begin(), whole.end(), tag.begin(), tag.end()) - whole.begin());
  // The upper bound is included: at listEnd the list is complete but the version tag is missing,
  // which is still an error. At 0 the file is empty.
  for (size_t cut = 0; cut <= listEnd; ++cut) {
    // Writes the first cut bytes over the file of the previous round.
    WriteFile(dir / "cut.rir", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
    RunResult r = RunRir({"dump", dir / "cut.rir"});
    EXPECT_EQ(r.exitCode, 2) << "cut at " << cut;
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. The detail after the offset changes with the cut and is not compared.
    EXPECT_EQ(r.err.rfind("rir: " + (dir / "cut.rir") + ": byte ", 0), 0u) << "cut at " << cut << ": " << r.err;
  }
}

// One broken input for build. The JSON is kept as text because several rows cannot be held by a
// Json value, such as a repeated key, 1e400 or a missing bracket.
struct JsonCase {
  const char* name;
  std::string json;
  // Further arguments for build, empty in most rows. FlagInVersion1 passes --version 1, since its
  // bNotified is an error only for that version.
  std::vector<std::string> options;
  // Starts with the path to the faulty value, with list positions counted from 0:
  // annotations[0].rcPos[3] is the bottom of the first annotation's rectangle.
  std::string problem;  // after "rir: IN.json: "
};

// Keeps failure output to the case name instead of the bytes of the object.
void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }

class RirBadJson : public ::testing::TestWithParam<JsonCase> {};

// Checks two promises together: the message points to the faulty value, and a failed build leaves
// the directory as it found it.
TEST_P(RirBadJson, IsReportedWithItsPlace) {
  TempDir dir;
  std::string in = dir / "in.json";
  std::string out = dir / "out.rir";
  WriteFile(in, GetParam().json);
  // An existing output stays as it was.
  WriteFile(out, "previous");
  std::vector<std::string> args = {"build", in, "-o", out};
  // The options come last, after the output path, so a row can add to the command line without
  // changing its fixed part.
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  RunResult r = RunRir(args);
  EXPECT_EQ(r.exitCode, 2);
  // The message names the input and not the output, and must be the whole of stderr, so a second
  // complaint about the same input would fail too.
  EXPECT_EQ(r.err, "rir: " + in + ": " + GetParam().problem + "\n");
  // Compares the old content and not just the existence of the file, so an output emptied before
  // the input was checked is noticed.
  EXPECT_EQ(ReadText(out), "previous");
  // The two entries are in.json and out.rir; a leftover temporary file would make three.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2) << "no temporary file is left";
}

// Many rows sit just past a limit. 2147483648 is one more than a 32-bit integer holds, and 256 is
// one more than a font byte holds. The face name has 33 characters where 31 fit, and one posStart
// has the right 32 characters but ends in g. Long names are cut to 80 characters and an ellipsis;
// in LongTokenInBadJson the opening quote counts as one of them, which leaves 79 letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, RirBadJson,
    ::testing::Values(
        JsonCase{"NotJson",
                 "{\"annotations\": [}",
                 {},
                 "not valid JSON: parse error at line 1, column 18: syntax error while parsing value - unexpected '}'; "
                 "expected '[', '{', or a literal"},
        JsonCase{"NotAnObject", "[]", {}, "expected an object with \"annotations\" and \"prototypes\""},
        JsonCase{"RepeatedKey", R"({"bNotified": 1, "bNotified": 0})", {}, "the key \"bNotified\" appears twice"},
        JsonCase{"RepeatedKeyInAnEntry",
                 R"({"annotations": [{"class": "CUAOMark", "crColor": 1, "crColor": 2}]})",
                 {},
                 "annotations[0]: the key \"crColor\" appears twice"},
        JsonCase{"NumberBeyondADouble", R"({"bNotified": 1e400})", {}, "bNotified: number out of range"},
        JsonCase{"NumberBeyondADoubleInAList",
                 R"({"annotations": [{"class": "CUAOMark", "rcPos": [0, -1e400, 0, 0]}]})",
                 {},
                 "annotations[0].rcPos[1]: number out of range"},
        // A key of 100 characters is shown as its first 80 and an ellipsis.
        JsonCase{"LongKey",
                 "{\"" + std::string(100, 'k') + "\": 1}",
                 {},
                 std::string(80, 'k') +
                     "\u2026: is not a member of an annotation file (version, bNotified, annotations, "
                     "prototypes, schema)"},
        JsonCase{"LongTokenInBadJson",
                 "{\"annotations\": [\"" + std::string(100, 's') + "\n\"]}",
                 {},
                 "not valid JSON: parse error at line 2, column 0: syntax error while parsing value - invalid "
                 "string: control character U+000A (LF) must be escaped to \\u000A or \\n; last read: '\"" +
                     std::string(79, 's') + "\u2026'"},
        JsonCase{
            "UnknownMember",
            R"({"annotation": []})",
            {},
            "annotation: is not a member of an annotation file (version, bNotified, annotations, prototypes, schema)"},
        JsonCase{"UnknownVersion",
                 R"({"version": "Rir file version 99"})",
                 {},
                 "version: expected \"Rir file version 2003\", \"Rir file version 98\" or \"Rir file version 1\""},
        JsonCase{"FlagInVersion1",
                 R"({"bNotified": 0})",
                 {"--version", "1"},
                 "bNotified: version 1 files have no notification flag (it reads as 1)"},
        JsonCase{"AnnotationsNotAList", R"({"annotations": {}})", {}, "annotations: expected an array"},
        JsonCase{"PrototypesNotAnObject", R"({"prototypes": []})", {}, "prototypes: expected an object"},
        JsonCase{"FlagNotANumber",
                 R"({"bNotified": "1"})",
                 {},
                 "bNotified: expected an integer from -2147483648 to 2147483647"},
        JsonCase{"EntryWithoutClass",
                 R"({"annotations": [{"crColor": 1}]})",
                 {},
                 "annotations[0]: expected an object with a \"class\""},
        JsonCase{"UnknownClass",
                 R"({"annotations": [{"class": "CUAOCircle"}]})",
                 {},
                 "annotations[0].class: \"CUAOCircle\" is not an annotation class"},
        JsonCase{"LongUnknownClass",
                 "{\"annotations\": [{\"class\": \"" + std::string(100, 'c') + "\"}]}",
                 {},
                 "annotations[0].class: \"" + std::string(80, 'c') + "\u2026\" is not an annotation class"},
        JsonCase{"UnknownField",
                 R"({"annotations": [{"class": "CUAOMark", "strText": "x"}]})",
                 {},
                 "annotations[0].strText: is not a field of this annotation's record"},
        JsonCase{"RectangleOfThree",
                 R"({"annotations": [{"class": "CUAOMark", "rcPos": [1, 2, 3]}]})",
                 {},
                 "annotations[0].rcPos: expected [left, top, right, bottom]"},
        JsonCase{"CoordinateTooLarge",
                 R"({"annotations": [{"class": "CUAOMark", "rcPos": [1, 2, 3, 2147483648]}]})",
                 {},
                 "annotations[0].rcPos[3]: expected an integer from -2147483648 to 2147483647"},
        JsonCase{"NegativeColour",
                 R"({"annotations": [{"class": "CUAOMark", "crColor": -1}]})",
                 {},
                 "annotations[0].crColor: expected an integer from 0 to 4294967295"},
        JsonCase{"FractionalPen",
                 R"({"annotations": [{"class": "CUAOLine", "iPenWidth": 1.5}]})",
                 {},
                 "annotations[0].iPenWidth: expected an integer from -2147483648 to 2147483647"},
        JsonCase{"FontByteTooLarge",
                 R"({"annotations": [{"class": "CUAOText", "lfFont": {"lfItalic": 256}}]})",
                 {},
                 "annotations[0].lfFont.lfItalic: expected an integer from 0 to 255"},
        JsonCase{"UnknownFontMember",
                 R"({"annotations": [{"class": "CUAOText", "lfFont": {"lfSize": 12}}]})",
                 {},
                 "annotations[0].lfFont.lfSize: is not a LOGFONTA member"},
        JsonCase{
            "FaceNameTooLong",
            R"({"annotations": [{"class": "CUAOText", "lfFont": {"lfFaceName": "abcdefghijklmnopqrstuvwxyz0123456"}}]})",
            {},
            "annotations[0].lfFont.lfFaceName: must be at most 31 bytes without zero bytes"},
        JsonCase{"BadBase64",
                 R"({"annotations": [{"class": "CUAOText", "strText": {"base64": "abc"}}]})",
                 {},
                 "annotations[0].strText.base64: is not valid base64"},
        JsonCase{"TextAsNumber",
                 R"({"annotations": [{"class": "CUAOText", "strText": 5}]})",
                 {},
                 "annotations[0].strText: expected a string or {\"base64\": raw bytes}"},
        JsonCase{"PositionNotHex",
                 R"({"annotations": [{"class": "CUAOBookMark", "posStart": "0123456789abcdef0123456789abcdeg"}]})",
                 {},
                 "annotations[0].posStart: expected 32 hex digits"},
        JsonCase{"BadPosition",
                 R"({"annotations": [{"class": "CUAOBookMark", "posStart": "00"}]})",
                 {},
                 "annotations[0].posStart: expected 32 hex digits"},
        JsonCase{"PointWithoutY",
                 R"({"annotations": [{"class": "CUAOStroke", "arrPoint": [[1, 2], [3]]}]})",
                 {},
                 "annotations[0].arrPoint[1]: expected [x, y]"},
        JsonCase{"PrototypeOfAnotherVersion",
                 R"({"prototypes": {"rirBmpStamp": {}}})",
                 {},
                 "prototypes.rirBmpStamp: is not a prototype of Rir file version 2003 files (rirLine, rirMark, "
                 "rirSticker, rirText, rirStroke, rirTextStamp, rirBmpStampWithMask)"},
        JsonCase{"PrototypeOfAnotherClass",
                 R"({"prototypes": {"rirLine": {"class": "CUAOMark"}}})",
                 {},
                 "prototypes.rirLine.class: must be CUAOLine"},
        JsonCase{"PictureWithoutDib",
                 R"({"annotations": [{"class": "CUAOBmpStamp", "hDib": {"width": 2}}]})",
                 {},
                 "annotations[0].hDib: expected a \"dib\" member holding base64"},
        JsonCase{"PictureUnknownMember",
                 R"({"annotations": [{"class": "CUAOBmpStamp", "hDib": {"dib": "", "depth": 1}}]})",
                 {},
                 "annotations[0].hDib.depth: is not a member of a picture"},
        // 1 x 1, 24 bits: the 40-byte header and one padded row.
        JsonCase{"PictureSizeDisagrees",
                 R"({"annotations": [{"class": "CUAOBmpStampWithMask", "hMask": {"width": 2,
                     "dib": "KAAAAAEAAAABAAAAAQAYAAAAAAAEAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="}}]})",
                 {},
                 "annotations[0].hMask.width: does not match the DIB, whose width is 1"},
        JsonCase{"PictureNotADib",
                 R"({"annotations": [{"class": "CUAOBmpStamp", "hDib": {"dib": "AAAA"}}]})",
                 {},
                 "annotations[0].hDib.dib: is not a valid packed DIB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RirErrors, OutputOntoADirectory) {
  TempDir dir;
  // An empty object is valid input, since its members are optional. The run therefore gets as far
  // as the output, and the failure is about that alone.
  WriteFile(dir / "in.json", "{}");
  // A directory already has the output's name, and a file cannot be put in its place.
  std::filesystem::create_directory(dir / "out.rir");
  RunResult r = RunRir({"build", dir / "in.json", "-o", dir / "out.rir"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "rir: " + (dir / "out.rir") + ": cannot replace: Is a directory\n");
  // Counts in.json and the out.rir directory. The run fails only at the final replacement, so the
  // temporary file must be removed on that path as well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2) << "no temporary file is left";
}

TEST(RirErrors, StdoutThatCannotTakeTheOutput) {
  TempDir dir;
  WriteFile(dir / "in.rir", Version98Sample().bytes);
  // On Linux, writes to /dev/full fail as if the disk were full. The input is a good sample, so
  // the status of 2 can come only from the output.
  RunResult r = RunRir({"dump", dir / "in.rir"}, {}, {}, "/dev/full");
  EXPECT_EQ(r.exitCode, 2);
  // Stdout has no path to show, so the message names it by that word.
  EXPECT_EQ(r.err, "rir: stdout: cannot write the output\n");
}

TEST(RirErrors, OutputIntoAMissingDirectory) {
  TempDir dir;
  WriteFile(dir / "in.json", "{}");
  // Neither the file nor its parent directory exists, and build is expected not to create the
  // parent.
  std::string out = dir / "none/out.rir";
  RunResult r = RunRir({"build", dir / "in.json", "-o", out});
  EXPECT_EQ(r.exitCode, 2);
  // The message names the output and then its parent directory, because the temporary file is made
  // beside the output and that is the step that fails.
  EXPECT_EQ(r.err,
            "rir: " + out + ": cannot create a temporary file in " + (dir / "none") + ": No such file or directory\n");
}

}  // namespace
}  // namespace uao::rir::testing
