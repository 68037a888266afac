// dump, info and build over files written by hand from the format rules.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/tools/rir/rir_runner.h"
#include "tests/tools/rir/sample_files.h"

namespace uao::rir::testing {
namespace {

// Runs the rir program on small files in a temporary directory and compares exit status, output
// and written files with exact expectations. A sample pairs the bytes of an annotation file with
// the JSON that stands for it, so dump is tried from bytes to JSON, build from JSON to bytes, and
// the two in a chain. Later tests vary one thing at a time, such as the version, a colour, the
// code page or the memory limit. Exit status is mostly asserted before stdout is parsed, because
// Json::parse throws on text that is not JSON.
Json ParseOut(const RunResult& r) { return Json::parse(r.out); }

// Dump's JSON ends with the form it has, "schema": 1.
Json WithSchema(Json json) {
  // The parameter is a copy, so the caller's sample stays unchanged. Json keeps its members in the
  // order they were added, so one added here lands last.
  json["schema"] = 1;
  return json;
}

// Holds a function instead of a finished sample, so the bytes and the JSON are made inside the
// running test and not while the suite is registered.
struct SampleCase {
  const char* name;
  Sample (*make)();
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SampleCase. Without it a parameter is printed as raw object bytes.
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

class RirSamples : public ::testing::TestWithParam<SampleCase> {};

TEST_P(RirSamples, DumpJsonShowsEveryField) {
  TempDir dir;
  Sample sample = GetParam().make();
  WriteFile(dir / "in.rir", sample.bytes);
  RunResult r = RunRir({"dump", "--json", dir / "in.rir"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Whole documents are compared, so an extra member fails the test just as a missing or wrong one
  // does.
  EXPECT_EQ(ParseOut(r), WithSchema(sample.json));
}

TEST_P(RirSamples, BuildWritesTheSameBytesBack) {
  TempDir dir;
  Sample sample = GetParam().make();
  // Written with an indent of one space, while the chained test below writes the same JSON on one
  // line, so build has to read both layouts.
  WriteFile(dir / "in.json", sample.json.dump(1));
  RunResult r = RunRir({"build", dir / "in.json", "-o", dir / "out.rir"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFile(dir / "out.rir"), sample.bytes);
}

// Closes the circle from JSON to bytes to JSON. Where the byte comparison above fails, this test
// tells whether a field was lost or only stored differently.
TEST_P(RirSamples, DumpOfABuiltFileGivesBackItsJson) {
  TempDir dir;
  Sample sample = GetParam().make();
  WriteFile(dir / "in.json", sample.json.dump());
  ASSERT_EQ(RunRir({"build", dir / "in.json", "-o", dir / "out.rir"}).exitCode, 0);
  RunResult r = RunRir({"dump", "--json", dir / "out.rir"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ParseOut(r), WithSchema(sample.json));
}

// The name function supplies the last part of the test name, as in
// Versions/RirSamples.DumpJsonShowsEveryField/Version98. Names must be unique and made of letters,
// digits and underscores, or GoogleTest refuses them.
INSTANTIATE_TEST_SUITE_P(Versions, RirSamples,
                         ::testing::Values(SampleCase{"Version98", &Version98Sample},
                                           SampleCase{"Version1", &Version1Sample},
                                           SampleCase{"EveryKind2003", &EveryKindSample}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RirBuild, VersionOptionWinsOverTheJson) {
  TempDir dir;
  Json json = Version1Sample().json;
  WriteFile(dir / "in.json", json.dump());
  // The JSON names its own version and the command line names 98, so the two disagree and the dump
  // shows which one build obeyed.
  ASSERT_EQ(RunRir({"build", dir / "in.json", "-o", dir / "out.rir", "--version", "98"}).exitCode, 0);
  RunResult r = RunRir({"dump", "--json", dir / "out.rir"});
  // Only the version may differ from the sample; the other members must come through the change of
  // version untouched.
  json["version"] = "Rir file version 98";
  EXPECT_EQ(ParseOut(r), WithSchema(json));
}

// A 2003 dump built as version 98 loses the one prototype that version does not store, with a
// note; its colours may be "#RRGGBB" strings, as dump --colors hex writes them.
TEST(RirBuild, A2003DumpBuildsAsVersion98WithoutTheMaskedStampPrototype) {
  TempDir dir;
  WriteFile(dir / "in.rir", EveryKindSample().bytes);
  // The last argument sends stdout to hex.json, which is why the dump is read from that file below
  // and not from hex.out.
  RunResult hex = RunRir({"dump", "--json", "--colors", "hex", dir / "in.rir"}, {}, {}, dir / "hex.json");
  ASSERT_EQ(hex.exitCode, 0) << hex.err;
  const Json dump = Json::parse(ReadText(dir / "hex.json"));
  EXPECT_EQ(dump["schema"], 1);
  const Json& first = dump["annotations"][0];
  ASSERT_TRUE(first["crColor"].is_string()) << first.dump();
  // Seven characters are the hash sign and six hex digits.
  EXPECT_EQ(first["crColor"].get<std::string>().size(), 7u);
  RunResult same = RunRir({"build", dir / "hex.json", "-o", dir / "same.rir"});
  ASSERT_EQ(same.exitCode, 0) << same.err;
  // Colours written as strings lose nothing: building from the hex dump gives the sample's bytes
  // again.
  EXPECT_EQ(ReadFile(dir / "same.rir"), EveryKindSample().bytes);

  // The same dump is built once more, now with the version overridden, so the note below can only
  // come from the change to version 98.
  RunResult old = RunRir({"build", dir / "hex.json", "-o", dir / "old.rir", "--version", "98"});
  ASSERT_EQ(old.exitCode, 0) << old.err;
  // Leaving the prototype out is a note and not an error: the exit status is 0, and the exact
  // comparison allows the note once and nothing beside it.
  EXPECT_EQ(old.err, "rir: note: Rir file version 98 files store no rirBmpStampWithMask prototype; it is left out\n");
}

// A long point list goes on wrapped lines of at most 100 characters, each under the field's
// indent, with every point in order.
TEST(RirDump, LongPointListsAreWrapped) {
  TempDir dir;
  Json points = Json::array();
  std::string expected;
  // The points run from (0, 1000) and (100, 1001) to (3900, 1039). Without separators they take
  // 468 characters, so they cannot fit on one line of 100.
  for (int i = 0; i < 40; ++i) {
    points.push_back({i * 100, 1000 + i});
    expected += "(" + std::to_string(i * 100) + ", " + std::to_string(1000 + i) + ")";
  }
  // The additional pair of braces makes "annotations" an array with one object in it; without it
  // the object itself would become the value.
  WriteFile(dir / "in.json", Json{{"annotations", {{{"class", "CUAOStroke"}, {"arrPoint", points}}}}}.dump());
  ASSERT_EQ(RunRir({"build", dir / "in.json", "-o", dir / "in.rir"}).exitCode, 0);
  RunResult r = RunRir({"dump", dir / "in.rir"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const size_t start = r.out.find("    arrPoint: 40 points: ");
  ASSERT_NE(start, std::string::npos) << r.out;
  std::string joined;
  size_t lines = 0;
  for (size_t at = start; at < r.out.size();) {
    const size_t end = r.out.find('\n', at);
    const std::string line = r.out.substr(at, end - at);
    // The first line starts with the label and the following ones with eight spaces and a
    // parenthesis. The next field is indented by four spaces only, so it ends the list.
    if (lines > 0 && !line.starts_with("        (")) break;
    EXPECT_LE(line.size(), 100u) << line;
    // Drops the 25 characters of the label from the first line and the eight-space indent from the
    // others, leaving just the points.
    joined += line.substr(lines == 0 ? std::string("    arrPoint: 40 points: ").size() : 8);
    ++lines;
    at = end + 1;
  }
  EXPECT_GT(lines, 1u);
  // Spaces are removed on both sides because a break between points may replace one: "(0, 1000)
  // (100, 1001)" is compared as "(0,1000)(100,1001)".
  std::erase(joined, ' ');
  std::erase(expected, ' ');
  EXPECT_EQ(joined, expected);
}

// The given value is JSON source text, quotes included, so that strings and bare integers fit the
// same template. The result is 64 bits wide because -1 must not collide with a 32-bit colour.
struct ColourCase {
  const char* given;
  int64_t crColor;  // -1: refused
};

// Hex digits may be of either case. Five digits, a missing hash sign and a digit beyond f are
// refused, with one message for the three of them.
TEST(RirBuild, ColoursAreIntegersOrHashRrggbb) {
  // COLORREF keeps red in its lowest byte: #102030 is 0x00302010.
  for (const ColourCase& c :
       {ColourCase{"\"#102030\"", 0x302010}, ColourCase{"\"#ffFFff\"", 0xFFFFFF}, ColourCase{"255", 255},
        ColourCase{"\"#12345\"", -1}, ColourCase{"\"102030\"", -1}, ColourCase{"\"#12345g\"", -1}}) {
    // A directory of its own for each case, so an out.rir from an earlier colour cannot be taken
    // for the result of this one.
    TempDir dir;
    WriteFile(dir / "in.json",
              std::string(R"({"schema": 1, "annotations": [{"class": "CUAOMark", "crColor": )") + c.given + "}]}");
    RunResult r = RunRir({"build", dir / "in.json", "-o", dir / "out.rir"});
    if (c.crColor < 0) {
      EXPECT_EQ(r.exitCode, 2) << c.given;
      EXPECT_EQ(r.err, "rir: " + (dir / "in.json") +
                           ": annotations[0].crColor: expected a colour as an integer or \"#RRGGBB\"\n");
      continue;
    }
    ASSERT_EQ(r.exitCode, 0) << c.given << r.err;
    RunResult dump = RunRir({"dump", "--json", dir / "out.rir"});
    // Dumped without --colors hex, the colour comes back as an integer: "#102030" reads as
    // 0x302010, which is 3153936.
    EXPECT_EQ(ParseOut(dump)["annotations"][0]["crColor"], c.crColor) << c.given;
  }
  TempDir dir;
  // Nothing but the schema number is given, so the refusal can have no other cause. The loop above
  // shows that 1 is accepted.
  WriteFile(dir / "in.json", R"({"schema": 2})");
  RunResult future = RunRir({"build", dir / "in.json", "-o", dir / "out.rir"});
  EXPECT_EQ(future.exitCode, 2);
  EXPECT_EQ(future.err, "rir: " + (dir / "in.json") + ": schema: must be 1, the form this rir reads\n");
}

TEST(RirBuild, MissingFieldsTakeTheKindsDefaults) {
  TempDir dir;
  // Version, notification flag and most fields are absent, and one prototype of seven is named
  // with a single field. 16711680 is 0xFF0000, which is blue in a COLORREF.
  WriteFile(dir / "in.json", R"({"annotations": [{"class": "CUAOLine", "rcPos": [1, 2, 3, 4]}],
                                 "prototypes": {"rirMark": {"crColor": 16711680}}})");
  ASSERT_EQ(RunRir({"build", dir / "in.json", "-o", dir / "out.rir"}).exitCode, 0);
  Json dump = ParseOut(RunRir({"dump", "--json", dir / "out.rir"}));
  EXPECT_EQ(dump["version"], "Rir file version 2003");
  EXPECT_EQ(dump["bNotified"], 1);
  // The line's defaults: red, pen width 2, no arrow head.
  EXPECT_EQ(dump["annotations"][0], Json::parse(R"({"class": "CUAOLine", "crColor": 255, "rcPos": [1, 2, 3, 4],
                                                    "iPenWidth": 2, "crTextColor": 0, "iArrowStyle": 0})"));
  // The given colour replaces the default, while the fields not given are still filled in, among
  // them the rectangle of four times -100 that marks a prototype as unplaced.
  EXPECT_EQ(dump["prototypes"]["rirMark"], Json::parse(R"({"crColor": 16711680, "rcPos": [-100, -100, -100, -100],
                                                           "iPenWidth": 2, "crTextColor": 0})"));
  std::vector<std::string> names;
  // Collected in the order dump wrote them. That order is not alphabetical, so the comparison also
  // relies on Json keeping the order of members.
  for (const auto& [name, value] : dump["prototypes"].items()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"rirLine", "rirMark", "rirSticker", "rirText", "rirStroke", "rirTextStamp",
                                             "rirBmpStampWithMask"}));
}

TEST(RirDump, TextShowsEveryFieldOfEveryRecord) {
  TempDir dir;
  WriteFile(dir / "in.rir", Version98Sample().bytes);
  RunResult r = RunRir({"dump", dir / "in.rir"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // This font appears three times in the sample: in annotation 1 and in the rirSticker and
  // rirTextStamp prototypes.
  const std::string font16 =
      "lfHeight=-16 lfWidth=0 lfEscapement=0 lfOrientation=0 lfWeight=400 lfItalic=0 lfUnderline=0 lfStrikeOut=0 "
      "lfCharSet=0 lfOutPrecision=0 lfClipPrecision=0 lfQuality=0 lfPitchAndFamily=0 lfFaceName=\"Arial\"";
  // Shared by six of the seven prototypes. It covers just the two lines between crColor and
  // crTextColor; rirBmpStamp has a zero rectangle and is spelled out.
  const std::string unplaced = "    rcPos: (-100, -100, -100, -100)\n    iPenWidth: 2\n";
  // The complete text is compared, so order, indents and number formats are fixed too. The line
  // break inside a text is shown as \r\n escapes, which keeps a field on one line, and a stroke
  // shows its points before its colour.
  EXPECT_EQ(
      r.out,
      "version: Rir file version 98\n"
      "bNotified: 0\n"
      "annotations: 5\n"
      "[0] CUAOMark\n"
      "    crColor: 0x0000FFFF\n    rcPos: (10, 20, 30, 40)\n    iPenWidth: 2\n    crTextColor: 0x00000000\n"
      "[1] CUAOSticker\n"
      "    crColor: 0x0080FFFF\n    rcPos: (5, 6, 57, 30)\n    iPenWidth: 1\n    crTextColor: 0x000000FF\n"
      "    strText: \"Hello\"\n    lfFont: " +
          font16 +
          "\n    bAutoAdjust: 1\n"
          "[2] CUAOMark\n"
          "    crColor: 0x00FF0000\n    rcPos: (1, 2, 3, 4)\n    iPenWidth: 5\n    crTextColor: 0x00000006\n"
          "[3] CUAOLine\n"
          "    crColor: 0x000000FF\n    rcPos: (100, 100, 50, 50)\n    iPenWidth: 3\n    crTextColor: 0x00000000\n"
          "    iArrowStyle: 3\n"
          "[4] CUAOSticker\n"
          "    crColor: 0x00FFFFFF\n    rcPos: (0, 0, 0, 0)\n    iPenWidth: 2\n    crTextColor: 0x00112233\n"
          "    strText: \"a\\r\\nb\"\n"
          "    lfFont: lfHeight=12 lfWidth=0 lfEscapement=0 lfOrientation=0 lfWeight=700 lfItalic=0 lfUnderline=0 "
          "lfStrikeOut=0 lfCharSet=0 lfOutPrecision=0 lfClipPrecision=0 lfQuality=0 lfPitchAndFamily=0 "
          "lfFaceName=\"Courier New\"\n"
          "    bAutoAdjust: 0\n"
          "prototypes:\n"
          "rirLine (CUAOLine)\n"
          "    crColor: 0x000000FF\n" +
          unplaced +
          "    crTextColor: 0x00000000\n    iArrowStyle: 1\n"
          "rirMark (CUAOMark)\n"
          "    crColor: 0x0000FFFF\n" +
          unplaced +
          "    crTextColor: 0x00000000\n"
          "rirSticker (CUAOSticker)\n"
          "    crColor: 0x0000FFFF\n" +
          unplaced + "    crTextColor: 0x000000FF\n    strText: \"\"\n    lfFont: " + font16 +
          "\n    bAutoAdjust: 1\n"
          "rirText (CUAOText)\n"
          "    crColor: 0x000000FF\n" +
          unplaced +
          "    crTextColor: 0x000000FF\n    strText: \"\"\n"
          "    lfFont: lfHeight=-13 lfWidth=0 lfEscapement=0 lfOrientation=0 lfWeight=400 lfItalic=0 "
          "lfUnderline=0 lfStrikeOut=0 lfCharSet=0 lfOutPrecision=0 lfClipPrecision=0 lfQuality=0 "
          "lfPitchAndFamily=0 lfFaceName=\"Tahoma\"\n"
          "rirStroke (CUAOStroke)\n"
          "    arrPoint: 0 points\n"
          "    crColor: 0x00FF0000\n" +
          unplaced +
          "    crTextColor: 0x00000000\n"
          "rirTextStamp (CUAOTextStamp)\n"
          "    crColor: 0x000000FF\n" +
          unplaced +
          "    crTextColor: 0x000000FF\n    strRawText: \"%d %t\"\n    strText: \"7/15/2005 9:5:7\"\n"
          "    lfFont: " +
          font16 +
          "\n    dwStampValue: 0x00008080\n"
          "rirBmpStamp (CUAOBmpStamp)\n"
          "    crColor: 0x000000FF\n    rcPos: (0, 0, 0, 0)\n    iPenWidth: 2\n    crTextColor: 0x00000000\n"
          "    hDib: none\n    strFileName: \"\"\n    strName: \"\"\n");
}

TEST(RirInfo, CountsTheAnnotationsByClass) {
  TempDir dir;
  WriteFile(dir / "in.rir", Version98Sample().bytes);
  // The classes stand in the order in which they first occur in the sample: Mark at 0, Sticker at
  // 1, Line at 3.
  const std::string head =
      "version: Rir file version 98\nbNotified: 0\nannotations: 5\n"
      "    CUAOMark: 2\n    CUAOSticker: 2\n    CUAOLine: 1\n";
  RunResult text = RunRir({"info", dir / "in.rir"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_EQ(text.out, head);
  RunResult withPrototypes = RunRir({"info", "--prototypes", dir / "in.rir"});
  // Twelve is the length of "prototypes:" with its line break, so the comparison stops after that
  // heading and leaves the records below it unchecked.
  EXPECT_EQ(withPrototypes.out.substr(0, head.size() + 12), head + "prototypes:\n");
  RunResult json = RunRir({"info", "--json", dir / "in.rir"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  Json expected = {{"version", "Rir file version 98"},
                   {"bNotified", 0},
                   {"annotationCount", 5},
                   {"classes", {{"CUAOMark", 2}, {"CUAOSticker", 2}, {"CUAOLine", 1}}}};
  // The layout of the JSON library's dump(2), written as it goes.
  EXPECT_EQ(json.out, expected.dump(2) + "\n");
  // Added last, so it also comes last in the expected text. The comparison is between strings,
  // where the order of members counts.
  expected["prototypes"] = Version98Sample().json["prototypes"];
  EXPECT_EQ(RunRir({"info", "--json", "--prototypes", dir / "in.rir"}).out, expected.dump(2) + "\n");
}

// One sticky note whose text is the given bytes, in a version 1 file.
Bytes NoteFile(const std::string& text) {
  // A named copy is needed, because the iterator found below points into it and is used until the
  // return.
  Bytes prototypes = Version1Sample().bytes;
  Bytes tail = Cat({ArString("Rir file version 1")});
  // The sample's tail starts at its version tag.
  auto at = std::search(prototypes.begin(), prototypes.end(), tail.begin(), tail.end());
  // The bytes follow the reading order: count of 1, class tag, base record, text, font and two
  // 32-bit values, then the sample's version tag and prototypes to complete the file.
  return Cat({U16(1), NewClassTag("CUAOSticker", 4), BaseRecord(0, 0, 0, 0, 0, 0, 0), ArString(text), Font(0, 0, ""),
              U32(0), U32(1), Bytes(at, prototypes.end())});
}

// The expected value is Json and not a string, because a text that cannot be decoded is shown as
// an object with a "base64" member.
struct CodePageCase {
  const char* name;
  std::string bytes;
  std::string codePage;
  Json shown;
};

class RirCodePages : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(RirCodePages, TextsAreShownInUtf8AndBuiltBack) {
  TempDir dir;
  WriteFile(dir / "in.rir", NoteFile(GetParam().bytes));
  RunResult r = RunRir({"dump", "--json", "--codepage", GetParam().codePage, dir / "in.rir"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Json dump = ParseOut(r);
  EXPECT_EQ(dump["annotations"][0]["strText"], GetParam().shown);
  // The dump goes back to build unedited and with the same code page, so a text must return to
  // exactly the bytes it was decoded from.
  WriteFile(dir / "dump.json", r.out);
  ASSERT_EQ(RunRir({"build", "--codepage", GetParam().codePage, dir / "dump.json", "-o", dir / "out.rir"}).exitCode, 0);
  EXPECT_EQ(ReadFile(dir / "out.rir"), ReadFile(dir / "in.rir"));
}

// The first two cases have the same bytes and differ in code page only, which shows that the
// option decides how they are read.
INSTANTIATE_TEST_SUITE_P(Cases, RirCodePages,
                         ::testing::Values(
                             // Hiragana A is 82 A0 in code page 932.
                             CodePageCase{"Cp932", "\x82\xA0", "932", "\u3042"},
                             // In 1252, 0x82 is the low single quote and 0xA0 the no-break space.
                             CodePageCase{"Cp1252", "\x82\xA0", "1252", "\u201A\u00A0"},
                             // A lead byte without its trail byte cannot be shown unchanged: its raw bytes are given.
                             CodePageCase{"CutDoubleByte", "x\x82", "932", Json{{"base64", "eII="}}},
                             // 0x81 is undefined in 1252 and stands for the C1 control U+0081.
                             CodePageCase{"UndefinedIn1252", "\x81", "1252", "\u0081"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RirCodePage, EnvironmentIsTakenAndCheckedLikeTheOption) {
  TempDir dir;
  WriteFile(dir / "in.rir", NoteFile("\x82\xA0"));
  // The third argument of RunRir holds environment variables for the run.
  RunResult fromEnvironment = RunRir({"dump", "--json", dir / "in.rir"}, {}, {"UAO_CODEPAGE=932"});
  ASSERT_EQ(fromEnvironment.exitCode, 0) << fromEnvironment.err;
  EXPECT_EQ(ParseOut(fromEnvironment)["annotations"][0]["strText"], "\u3042");
  // A number outside the list, a word, digits followed by a letter and a negative number. The
  // value must match as a whole, so "932x" is not taken as 932.
  for (const char* wrong : {"437", "abc", "932x", "-1"}) {
    RunResult r = RunRir({"dump", dir / "in.rir"}, {}, {std::string("UAO_CODEPAGE=") + wrong});
    EXPECT_EQ(r.exitCode, 2) << wrong;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "rir: UAO_CODEPAGE: \"" + std::string(wrong) +
                         "\" is not a code page rir knows (1252, 932, 936, 949, 950 or 65001)\n");
  }
  // The option is the user's word for this run; the environment is then not consulted.
  RunResult option = RunRir({"dump", "--json", "--codepage", "932", dir / "in.rir"}, {}, {"UAO_CODEPAGE=437"});
  EXPECT_EQ(option.exitCode, 0) << option.err;
}

TEST(RirCodePage, TextsThatLookLikeUtf8GiveOneWarning) {
  const std::string warning = "rir: warning: texts look like UTF-8; try --codepage 65001\n";
  // In the texts below the last letter is a literal of its own: a hex escape takes in as many hex
  // digits as follow, so "\x9F" and "e" written together would be one escape.
  TempDir dir;
  // "Grüße" in UTF-8; a search of the file twice still warns once.
  Bytes utf8 = NoteFile(
      "Gr\xC3\xBC\xC3\x9F"
      "e");
  WriteFile(dir / "utf8.rir", utf8);
  // The same word in 1252.
  WriteFile(dir / "cp1252.rir", NoteFile("Gr\xFC\xDF"
                                         "e"));
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> environment;
    std::string err;
  };
  // The warning appears only where no code page was named. Naming 65001 by option or environment
  // silences it, and the 1252 bytes FC DF are not valid UTF-8. The last row searches three files
  // and still expects one line.
  const std::vector<Case> cases = {
      {{"dump", dir / "utf8.rir"}, {}, warning},
      {{"dump", "--json", dir / "utf8.rir"}, {}, warning},
      {{"find", "Gr", dir / "utf8.rir"}, {}, warning},
      {{"dump", "--codepage", "65001", dir / "utf8.rir"}, {}, ""},
      {{"find", "Gr", dir / "utf8.rir"}, {"UAO_CODEPAGE=65001"}, ""},
      {{"dump", dir / "cp1252.rir"}, {}, ""},
      {{"find", "Gr", dir / "cp1252.rir", dir / "utf8.rir", dir / "utf8.rir"}, {}, warning},
  };
  for (const Case& c : cases) {
    RunResult r = RunRir(c.args, {}, c.environment);
    // The find rows also exit with 0, since "Gr" is plain ASCII and matches in both encodings.
    EXPECT_EQ(r.exitCode, 0) << c.args[0] << ' ' << c.args[1] << r.err;
    EXPECT_EQ(r.err, c.err) << c.args[0] << ' ' << c.args[1];
  }
}

TEST(RirBuild, TextOutsideTheCodePageIsAnError) {
  TempDir dir;
  WriteFile(dir / "in.json", R"({"annotations": [{"class": "CUAOSticker", "strText": "\u3042"}]})");
  RunResult r = RunRir({"build", dir / "in.json", "-o", dir / "out.rir", "--codepage", "1252"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err,
            "rir: " + (dir / "in.json") + ": annotations[0].strText: has characters that code page 1252 cannot hold\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "out.rir"));
}

// dump --json writes each record as it goes, so a file that fits in memory is dumped whole
// however large a tree of its JSON would be; where memory runs out, rir says so and exits 2,
// never aborting.
// Two million points: a 16 MB file whose JSON as a tree would take hundreds of MB.
std::string ManyPoints() {
  // Joined as text, so the test itself holds no tree of two million points. The result runs
  // [0,0],[1,-1] up to [999,-999], then [0,-1000] and so on.
  std::string points = "[";
  for (int i = 0; i < 2'000'000; ++i)
    points += (i == 0 ? "[" : ",[") + std::to_string(i % 1000) + "," + std::to_string(-i) + "]";
  return points + "]";
}

TEST(RirDump, JsonIsStreamedAndOutOfMemoryIsAnError) {
  if (kShadowMemory) GTEST_SKIP() << "sanitizer shadow memory does not fit an address space limit";
  TempDir dir;
  WriteFile(dir / "in.json", R"({"annotations": [{"class": "CUAOStroke", "arrPoint": )" + ManyPoints() + "}]}");
  ASSERT_EQ(RunRir({"build", dir / "in.json", "-o", dir / "in.rir"}).exitCode, 0);
  // This run has no limit, and its output is the reference for the limited ones.
  RunResult whole = RunRir({"dump", "--json", dir / "in.rir"}, {}, {}, dir / "whole.json");
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  const Bytes expected = ReadFile(dir / "whole.json");

  RunResult roomy = RunRirWithin(256, {"dump", "--json", dir / "in.rir"}, dir / "out.json");
  ASSERT_EQ(roomy.exitCode, 0) << roomy.err;
  EXPECT_TRUE(ReadFile(dir / "out.json") == expected);

  // From the least memory rir starts in up to enough: each run completes or reports.
  bool started = false, ranOut = false;
  // Tries nine limits, from 32 to 160 MiB in steps of 16.
  for (size_t megabytes = 32; megabytes <= 160; megabytes += 16) {
    // Once a run of --version succeeds, the flag stays set and the probe is not repeated. Smaller
    // limits are skipped, because a program that cannot start says nothing about dump.
    started = started || RunRirWithin(megabytes, {"--version"}, dir / "version.txt").exitCode == 0;
    if (!started) continue;
    RunResult r = RunRirWithin(megabytes, {"dump", "--json", dir / "in.rir"}, dir / "out.json");
    // Success counts only with complete output; a shortened dump with status 0 fails here.
    if (r.exitCode == 0) {
      EXPECT_TRUE(ReadFile(dir / "out.json") == expected) << megabytes << " MiB";
    } else {
      ranOut = true;
      EXPECT_EQ(r.exitCode, 2) << megabytes << " MiB: " << r.err;
      EXPECT_TRUE(r.err.starts_with("rir: ") && r.err.ends_with("out of memory\n")) << megabytes << " MiB: " << r.err;
    }
  }
  // Without this the loop could pass with dump succeeding at each limit tried and the error path
  // never run.
  EXPECT_TRUE(ranOut) << "no limit was tight enough to run out";
}

// info --json --prototypes writes a prototype as it goes too.
TEST(RirInfo, JsonIsStreamed) {
  if (kShadowMemory) GTEST_SKIP() << "sanitizer shadow memory does not fit an address space limit";
  TempDir dir;
  // The points sit in a prototype here, not in an annotation. No class is given, as the name
  // rirStroke already settles it.
  WriteFile(dir / "in.json", R"({"prototypes": {"rirStroke": {"arrPoint": )" + ManyPoints() + "}}}");
  ASSERT_EQ(RunRir({"build", dir / "in.json", "-o", dir / "in.rir"}).exitCode, 0);
  const std::vector<std::string> info = {"info", "--json", "--prototypes", dir / "in.rir"};
  RunResult whole = RunRir(info, {}, {}, dir / "whole.json");
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  RunResult roomy = RunRirWithin(256, info, dir / "out.json");
  ASSERT_EQ(roomy.exitCode, 0) << roomy.err;
  // The limited run must give the same bytes as the unlimited one, not merely exit with 0.
  EXPECT_TRUE(ReadFile(dir / "out.json") == ReadFile(dir / "whole.json"));
}

}  // namespace
}  // namespace uao::rir::testing
