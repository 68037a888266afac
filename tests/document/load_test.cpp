/*
 * Loads annotation files into documents and lists, and checks that a failed load leaves a document
 * as it was. States before and after are compared by storing the document to bytes, and errors are
 * seen through the recorded message boxes, which the fixture clears around each test. FileToList
 * and Find run on real files in the temporary directory, which are removed at the end of the test.
 * FileToList differs from Load in keeping the annotations it read whole before the data broke off.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/list.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/message_box.h"
#include "tests/document/file_test_support.h"

namespace {

// Test programs run side by side under ctest, so every file carries the process id.
std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "uao_document_" + std::to_string(getpid()) + "_" + name;
}

using uao::document::testing::ArString;
using uao::document::testing::Base;
using uao::document::testing::Bytes;
using uao::document::testing::Cat;
using uao::document::testing::EveryKindFile;
using uao::document::testing::Hex;
using uao::document::testing::kUnplaced;
using uao::document::testing::LoadFrom;
using uao::document::testing::NewClassTag;
using uao::document::testing::NewDocumentTail;
using uao::document::testing::SerializeFrom;
using uao::document::testing::StoredFile;
using uao::document::testing::TinyMask;
using uao::document::testing::U32;

// Every test sees the load error texts of its own string file and no boxes of earlier tests.
class LoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_strings = TempPath("strings.ini");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // UAO_STRINGS points at it.
    std::ofstream(m_strings) << "[VEViz]\nAFX_IDS_APP_TITLE=Viewer\nIDS_ERR_ANNOTATIONFILE=Bad annotations\n";
    setenv("UAO_STRINGS", m_strings.c_str(), 1);
    uao::ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    unsetenv("UAO_STRINGS");
    uao::ClearRecordedMessageBoxes();
    std::remove(m_strings.c_str());
    for (const std::string& path : m_files) std::remove(path.c_str());
  }

  // Clearing at the end lets a loop expect exactly one box per pass. ASSERT_EQ leaves just this
  // helper, so the calling test goes on after a wrong count.
  static void ExpectOneLoadError() {
    const auto& boxes = uao::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_STREQ(boxes[0].caption, "Viewer");
    EXPECT_STREQ(boxes[0].text, "Bad annotations");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
    uao::ClearRecordedMessageBoxes();
  }

  // The path is noted before the write, so TearDown removes the file even when a test stops early.
  std::string WriteFile(const std::string& name, const Bytes& bytes) {
    std::string path = TempPath(name);
    m_files.push_back(path);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

 private:
  std::string m_strings;
  std::vector<std::string> m_files;
};

// A document with an annotation, a tracker-free state and changed prototypes and flags, so
// that a failed load visibly keeps them.
void Prepare(CUAODoc& doc) {
  auto* mark = new CUAOMark;
  mark->iPenWidth = 9;
  doc.AddRir(mark);
  doc.bModified = 1;
  doc.bNotified = 0;
  doc.rirLine.iArrowStyle = 2;
  doc.rirSticker.strText = "unsaved";
  // A version 2003 file does not hold this name, so comparing stored bytes cannot cover it and the
  // tests check it directly.
  doc.rirBmpStamp.strName = "mine";
  doc.rirBmpStampWithMask.hMask = TinyMask();
}

TEST_F(LoadTest, SuccessAppendsReplacesThePrototypesAndClearsModified) {
  CUAODoc source;
  source.AddRir(new CUAOLine);
  source.rirLine.iArrowStyle = 3;
  source.bNotified = 0;
  const Bytes file = StoredFile(source);

  CUAODoc doc;
  Prepare(doc);
  // Prepare left 0 here and the file holds 0 too, so 1 is needed to see the loaded value arrive.
  doc.bNotified = 1;
  CObject* mine = doc.lstRir.GetHead();
  LoadFrom(doc, file);
  EXPECT_TRUE(uao::RecordedMessageBoxes().empty());
  EXPECT_EQ(doc.bModified, 0);
  EXPECT_EQ(doc.bNotified, 0);
  ASSERT_EQ(doc.lstRir.GetCount(), 2);
  EXPECT_EQ(doc.lstRir.GetHead(), mine);
  EXPECT_EQ(doc.lstRir.GetTail()->GetRuntimeClass(), RUNTIME_CLASS(CUAOLine));
  EXPECT_EQ(doc.rirLine.iArrowStyle, 3);
  EXPECT_STREQ(doc.rirSticker.strText, "");
  // Not stored in a version 2003 file: stays.
  EXPECT_STREQ(doc.rirBmpStamp.strName, "mine");
}

TEST_F(LoadTest, AFailureLeavesTheDocumentAsItWasAndShowsTheError) {
  const Bytes mark = Cat({NewClassTag("CUAOMark", 4), Base(1, kUnplaced, 2, 0)});
  struct Case {
    const char* name;
    Bytes file;
  };
  // Apart from the empty file, each case holds a whole mark before the bad part, so an annotation
  // has already been read when the load fails. The last one ends in a string whose length byte
  // says five while one character follows.
  const Case cases[] = {
      {"empty file", {}},
      {"tag in another case", Cat({Hex("01 00"), mark, ArString("rir file version 2003"), U32(0)})},
      {"class outside the table", Cat({Hex("02 00"), mark, NewClassTag("CUAOMarker", 4)})},
      {"other schema", Cat({Hex("02 00"), mark, NewClassTag("CUAOSticker", 5)})},
      {"null entry", Cat({Hex("02 00"), mark, Hex("00 00")})},
      {"prototype text cut short",
       Cat({Hex("01 00"), mark, ArString("Rir file version 98"), U32(0), Base(0, kUnplaced, 2, 0), U32(0),
            Base(0, kUnplaced, 2, 0), Base(0, kUnplaced, 2, 0), Hex("05 61")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CUAODoc doc;
    Prepare(doc);
    CObject* mine = doc.lstRir.GetHead();
    // The check of bModified further down relies on storing not clearing the flag.
    const Bytes before = StoredFile(doc);
    LoadFrom(doc, c.file);
    ExpectOneLoadError();
    EXPECT_EQ(StoredFile(doc), before);
    ASSERT_EQ(doc.lstRir.GetCount(), 1);
    EXPECT_EQ(doc.lstRir.GetHead(), mine);
    EXPECT_EQ(doc.bModified, 1);
    EXPECT_EQ(doc.bNotified, 0);
    EXPECT_STREQ(doc.rirBmpStamp.strName, "mine");
    EXPECT_NE(doc.rirBmpStampWithMask.hMask, nullptr);
  }
}

// The mark's 28-byte base record breaks off after two bytes. The handle itself is compared, so the
// block must not even be swapped for an equal copy.
TEST_F(LoadTest, AFailureInTheListBlockLeavesThePrototypesBlocksAlone) {
  CUAODoc doc;
  Prepare(doc);
  HGLOBAL mask = doc.rirBmpStampWithMask.hMask;
  LoadFrom(doc, Cat({Hex("01 00"), NewClassTag("CUAOMark", 4), Hex("01 02")}));
  ExpectOneLoadError();
  EXPECT_EQ(doc.rirBmpStampWithMask.hMask, mask);
}

TEST_F(LoadTest, AFreshDocumentEndsEmptyAfterAFailure) {
  CUAODoc doc;
  // The mark is whole and Rir is a complete string, but not a version tag the reader accepts, so
  // the annotation has to be dropped again.
  LoadFrom(doc, Cat({Hex("01 00"), NewClassTag("CUAOMark", 4), Base(1, kUnplaced, 2, 0), ArString("Rir")}));
  ExpectOneLoadError();
  EXPECT_TRUE(doc.lstRir.IsEmpty());
  EXPECT_EQ(StoredFile(doc), Cat({Hex("00 00"), NewDocumentTail()}));
}

TEST_F(LoadTest, EveryCutOfAFileOfEveryKindFailsCleanlyUnlessOnlyTheLastRawFlagIsCut) {
  const Bytes whole = EveryKindFile();
  // The file ends with the masked stamp prototype's mask flag, a raw field that may come up
  // short; every earlier cut ends inside a count, tag, string, picture or list entry.
  const size_t lenientFrom = whole.size() - 4;
  // The cuts that lack the last four, three, two or one bytes still load; the uncut file is not
  // among the sizes tried.
  for (size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE("cut at " + std::to_string(size));
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    CUAODoc doc;
    Prepare(doc);
    const Bytes before = StoredFile(doc);
    LoadFrom(doc, cut);
    if (size >= lenientFrom) {
      EXPECT_TRUE(uao::RecordedMessageBoxes().empty());
      // One of the twelve is the mark from Prepare, so the file adds eleven.
      EXPECT_EQ(doc.lstRir.GetCount(), 12);
      continue;
    }
    ExpectOneLoadError();
    EXPECT_EQ(StoredFile(doc), before);

    // Load turns the exception into a message box, while Serialize lets it through, so the same
    // cut must throw here.
    CUAODoc direct;
    EXPECT_THROW(SerializeFrom(direct, cut), CException);
  }
}

// The bytes 01 80 are the word 0x8001: in an MFC archive the high bit refers back to a class
// already named, here class 1, CUAOMark, so no name follows.
TEST_F(LoadTest, FileToListReadsOnlyTheListBlockAndKeepsWholeAnnotations) {
  // Garbage after the list block is never read.
  const Bytes block =
      Cat({Hex("02 00"), NewClassTag("CUAOMark", 4), Base(1, kUnplaced, 2, 0), Hex("01 80"), Base(2, kUnplaced, 2, 0)});
  const std::string path = WriteFile("uao_list_only.rir", Cat({block, Hex("DE AD")}));
  CUAODoc doc;
  CObList list;
  doc.FileToList(path.c_str(), list);
  EXPECT_EQ(list.GetCount(), 2);
  // `list` is a plain CObList and does not delete its elements, so it is emptied before each
  // reuse.
  doc.DeleteListContent(list);

  // The second record is one byte short: the first mark stays, and no exception comes out of
  // either call.
  const std::string cut = WriteFile("uao_list_cut.rir", Bytes(block.begin(), block.end() - 1));
  doc.FileToList(cut.c_str(), list);
  EXPECT_EQ(list.GetCount(), 1);
  CUAOList own;
  own.FileToList(cut.c_str());
  EXPECT_EQ(own.GetCount(), 1);
  doc.DeleteListContent(list);

  // For a missing file the document's call returns normally, while the list's own call throws and
  // keeps the mark it held.
  doc.FileToList(TempPath("absent.rir").c_str(), list);
  EXPECT_TRUE(list.IsEmpty());
  try {
    own.FileToList(TempPath("absent.rir").c_str());
    ADD_FAILURE() << "no exception";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  }
  EXPECT_EQ(own.GetCount(), 1);
}

TEST_F(LoadTest, FindSearchesTheFilesTextsWithoutTouchingTheDocument) {
  CUAODoc source;
  CString text("Hello World");
  LOGFONTA font{};
  source.AddRir(new CUAOSticker(text, font));
  source.AddRir(new CUAOMark);
  const std::string path = WriteFile("uao_find.rir", StoredFile(source));
  const std::string absent = TempPath("absent.rir");

  struct Case {
    const char* file;
    const char* text;
    int bMatchCase;
    int found;
  };
  const Case cases[] = {
      {path.c_str(), "World", 1, 1},  {path.c_str(), "world", 1, 0},   {path.c_str(), "world", 0, 1},
      {path.c_str(), "Worlds", 0, 0}, {absent.c_str(), "World", 0, 0},
  };
  CUAODoc doc;
  // The document holds the same text as the file, so the 0 expected for the absent file shows that
  // the document's own annotations are not searched.
  auto* mine = new CUAOSticker(text, font);
  doc.AddRir(mine);
  doc.bModified = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(doc.Find(c.file, c.text, c.bMatchCase), c.found);
    EXPECT_EQ(doc.bModified, 0);
    ASSERT_EQ(doc.lstRir.GetCount(), 1);
    EXPECT_EQ(doc.lstRir.GetHead(), mine);
  }
}

}  // namespace
