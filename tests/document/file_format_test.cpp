/*
 * Pins the bytes that CUAODoc::Serialize writes and reads, by comparing them with records put
 * together by hand. A file is a two-byte annotation count, the annotations with their class tags,
 * a version text, a flag in the two newer versions, and the prototypes. EveryKind pairs a maker
 * for each annotation class with the record it must produce; StoredFile and SerializeFrom then
 * carry a document to bytes and back. Further tests build files of older versions and damaged
 * files, and check what the document holds after an exception.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/doc.h"
#include "platform/afx/exceptions.h"
#include "tests/document/file_test_support.h"

namespace {

using uao::document::testing::ArString;
using uao::document::testing::Base;
using uao::document::testing::Bytes;
using uao::document::testing::Cat;
using uao::document::testing::Hex;
using uao::document::testing::kUnplaced;
using uao::document::testing::NewClassTag;
using uao::document::testing::NewDocumentTail;
using uao::document::testing::Raw;
using uao::document::testing::SerializeFrom;
using uao::document::testing::Store;
using uao::document::testing::StoredFile;
using uao::document::testing::Text;
using uao::document::testing::TinyMask;
using uao::document::testing::TinyMaskRecord;
using uao::document::testing::TinyPicture;
using uao::document::testing::TinyPictureRecord;
using uao::document::testing::U32;

// A font whose every field differs from the default one.
LOGFONTA OddFont() {
  // Zeroed first, because the whole structure goes into the records byte for byte, with the unused
  // end of the face name.
  LOGFONTA font{};
  font.lfHeight = -21;
  font.lfWeight = 700;
  font.lfItalic = 1;
  font.lfCharSet = 0x80;
  std::strcpy(font.lfFaceName, "Courier New");
  return font;
}

const RECT kPlace{10, 20, 110, 70};

// One annotation of a kind with distinctive fields, and its record written from the rules.
struct Kind {
  const char* className;
  // Written into the class tag beside the name: 6 for the two bitmap stamps and 4 for the other
  // kinds. A line tagged with 6 is refused with badSchema.
  WORD schema;
  std::function<CUAO*()> make;
  Bytes record;
};

// The makers capture by value because they run after this function has returned and its locals are
// gone. Each calls placed after the constructor, so the colours and the width in the record are
// the ones given there.
std::vector<Kind> EveryKind() {
  const Bytes odd = Raw(OddFont());
  SCCVWPOStag start{};
  SCCVWPOStag end{};
  std::memset(start.bytes, 0xA1, sizeof start.bytes);
  std::memset(end.bytes, 0xB2, sizeof end.bytes);
  auto placed = [](CUAO& a, COLORREF color, COLORREF textColor) {
    a.rcPos = kPlace;
    a.crColor = color;
    a.iPenWidth = 3;
    a.crTextColor = textColor;
  };
  return {
      {"CUAO", 4,
       [=] {
         auto* a = new CUAO;
         placed(*a, 0x010203, 0x040506);
         return a;
       },
       Base(0x010203, kPlace, 3, 0x040506)},
      {"CUAOMark", 4,
       [=] {
         auto* a = new CUAOMark;
         placed(*a, 0x00FF00, 0);
         return a;
       },
       Base(0x00FF00, kPlace, 3, 0)},
      {"CUAOTextHighlight", 4,
       [=] {
         auto* a = new CUAOTextHighlight;
         placed(*a, 0xFFFF, 0);
         a->posStart = start;
         a->posEnd = end;
         return a;
       },
       Cat({Base(0xFFFF, kPlace, 3, 0), Bytes(16, 0xA1), Bytes(16, 0xB2)})},
      {"CUAOBookMark", 4,
       [=] {
         auto* a = new CUAOBookMark;
         placed(*a, 0xFFFF, 0);
         a->posStart = start;
         return a;
       },
       Cat({Base(0xFFFF, kPlace, 3, 0), Bytes(16, 0xA1)})},
      {"CUAOSticker", 4,
       [=] {
         CString note("Note\r\nsecond");
         LOGFONTA font = OddFont();
         auto* a = new CUAOSticker(note, font);
         placed(*a, 0xC0FFFF, 0x0000C0);
         // 0 is not the default, as a new sticker stores 1, so this shows that the field is really
         // written. The text colour stands twice in the record, in the base part and again after
         // the font.
         a->bAutoAdjust = 0;
         return a;
       },
       Cat({Base(0xC0FFFF, kPlace, 3, 0x0000C0), ArString("Note\r\nsecond"), odd, U32(0x0000C0), U32(0)})},
      {"CUAOText", 4,
       [=] {
         LOGFONTA font = OddFont();
         auto* a = new CUAOText(&font, 0x123456);
         placed(*a, 0xFF, 0x123456);
         CString text("free text");
         a->SetText(text);
         return a;
       },
       Cat({Base(0xFF, kPlace, 3, 0x123456), ArString("free text"), odd, U32(0x123456)})},
      {"CUAOLine", 4,
       [=] {
         auto* a = new CUAOLine;
         placed(*a, 0xFF0000, 0);
         a->iArrowStyle = 3;
         return a;
       },
       Cat({Base(0xFF0000, kPlace, 3, 0), U32(3)})},
      {"CUAOStroke", 4,
       [=] {
         auto* a = new CUAOStroke;
         placed(*a, 0x00FF00, 0);
         // A stroke writes its points before the base part, unlike the other kinds: a two-byte
         // count, then x and y in four bytes each. 40000 would not fit a signed 16-bit field, and
         // -3 comes out as FD FF FF FF.
         a->arrPoint.Add(CPoint(1, 2));
         a->arrPoint.Add(CPoint(-3, 40000));
         return a;
       },
       Cat({Hex("02 00"), U32(1), U32(2), U32(static_cast<DWORD>(-3)), U32(40000), Base(0x00FF00, kPlace, 3, 0)})},
      {"CUAOTextStamp", 4,
       [=] {
         LOGFONTA font = OddFont();
         CString raw("Seen %d");
         auto* a = new CUAOTextStamp(&font, &raw, 0x00AA00, 0x11223344);
         placed(*a, 0xFF, 0x00AA00);
         a->strText = "Seen 7/15/2005";
         return a;
       },
       Cat({Base(0xFF, kPlace, 3, 0x00AA00), ArString("Seen %d"), ArString("Seen 7/15/2005"), odd, U32(0x00AA00),
            U32(0x11223344)})},
      {"CUAOBmpStamp", 6,
       [=] {
         auto* a = new CUAOBmpStamp;
         placed(*a, 0xFF, 0);
         // The picture is stored behind a flag of 1. TinyPicture has 40 header bytes and a 4-byte
         // row, so its BMP file is 14 + 44 = 58 bytes, and a four-byte length of 58 comes before
         // it. Without a picture the flag is 0 and the names follow at once.
         a->hDib = TinyPicture();
         a->strFileName = "seal.bmp";
         a->strName = "Seal";
         return a;
       },
       Cat({Base(0xFF, kPlace, 3, 0), U32(1), TinyPictureRecord(), ArString("seal.bmp"), ArString("Seal")})},
      {"CUAOBmpStampWithMask", 6,
       [=] {
         auto* a = new CUAOBmpStampWithMask;
         placed(*a, 0xFF, 0);
         a->hImage = TinyPicture();
         a->hMask = TinyMask();
         a->strFileName = "seal.bmp";
         a->strName = "Seal";
         return a;
       },
       Cat({Base(0xFF, kPlace, 3, 0), U32(1), TinyPictureRecord(), ArString("seal.bmp"), ArString("Seal"), U32(1),
            TinyMaskRecord()})},
  };
}

TEST(FileFormatTest, NewDocumentStoresCountTagFlagAndTheSevenDefaultPrototypes) {
  CUAODoc doc;
  EXPECT_EQ(StoredFile(doc), Cat({Hex("00 00"), NewDocumentTail()}));
  EXPECT_EQ(doc.bModified, 0);
}

TEST(FileFormatTest, EachKindStoresItsClassTagAndRecordAndReadsBackAsItsClass) {
  for (const Kind& kind : EveryKind()) {
    SCOPED_TRACE(kind.className);
    CUAODoc doc;
    doc.AddRir(kind.make());
    doc.bModified = 0;
    const Bytes file = Cat({Hex("01 00"), NewClassTag(kind.className, kind.schema), kind.record, NewDocumentTail()});
    EXPECT_EQ(StoredFile(doc), file);
    EXPECT_EQ(doc.bModified, 0);

    CUAODoc read;
    SerializeFrom(read, file);
    ASSERT_EQ(read.lstRir.GetCount(), 1);
    auto* annotation = static_cast<CUAO*>(read.lstRir.GetHead());
    EXPECT_STREQ(annotation->GetRuntimeClass()->m_lpszClassName, kind.className);
    EXPECT_EQ(Store(*annotation), kind.record);
    EXPECT_EQ(StoredFile(read), file);
  }
}

TEST(FileFormatTest, LaterAnnotationsOfAClassReferToItsFirstTag) {
  // Head to tail: mark, line, mark, line. Index 1 is the mark's class, 2 the first mark,
  // 3 the line's class, 4 the first line; the later ones name 0x8000 | class index.
  CUAODoc doc;
  for (int i = 0; i < 2; ++i) {
    auto* line = new CUAOLine;
    line->iArrowStyle = i;
    doc.AddRir(line);
    auto* mark = new CUAOMark;
    mark->iPenWidth = 10 + i;
    doc.AddRir(mark);
  }
  const Bytes mark11 = Base(0xFFFF, kUnplaced, 11, 0);
  const Bytes mark10 = Base(0xFFFF, kUnplaced, 10, 0);
  const Bytes line1 = Cat({Base(0xFF, kUnplaced, 2, 0), U32(1)});
  const Bytes line0 = Cat({Base(0xFF, kUnplaced, 2, 0), U32(0)});
  // Tags are two bytes with the low one first, so 01 80 is 0x8001, the class at index 1, and 03 80
  // is 0x8003, the class at index 3.
  const Bytes file = Cat({Hex("04 00"), NewClassTag("CUAOMark", 4), mark11, NewClassTag("CUAOLine", 4), line1,
                          Hex("01 80"), mark10, Hex("03 80"), line0, NewDocumentTail()});
  EXPECT_EQ(StoredFile(doc), file);

  CUAODoc read;
  SerializeFrom(read, file);
  EXPECT_EQ(StoredFile(read), file);
}

TEST(FileFormatTest, ReadingAppendsAfterTheAnnotationsAlreadyThere) {
  CUAODoc source;
  source.AddRir(new CUAOLine);
  source.AddRir(new CUAOMark);
  const Bytes file = StoredFile(source);

  CUAODoc doc;
  // The pointer is kept to show that this very object stays in the list, ahead of the ones read.
  // Those keep their file order, mark before line, because the source document put the later mark
  // in front.
  auto* mine = new CUAOText;
  doc.AddRir(mine);
  SerializeFrom(doc, file);
  ASSERT_EQ(doc.lstRir.GetCount(), 3);
  POSITION position = doc.lstRir.GetHeadPosition();
  EXPECT_EQ(doc.lstRir.GetNext(position), mine);
  EXPECT_EQ(doc.lstRir.GetNext(position)->GetRuntimeClass(), RUNTIME_CLASS(CUAOMark));
  EXPECT_EQ(doc.lstRir.GetNext(position)->GetRuntimeClass(), RUNTIME_CLASS(CUAOLine));
}

// A file of no annotations with the given tag, flag and prototype records, where every
// prototype's pen width names its place (1 to 7) so a test sees which member took it.
Bytes OlderFile(const char* tag, bool withFlag, DWORD flag, bool maskedLast) {
  const Bytes font = Raw(OddFont());
  const RECT origin{0, 0, 0, 0};
  // Both forms have the base part, a picture flag of 0 and two names; the masked one ends with a
  // mask flag of 0 as well.
  Bytes last = maskedLast ? Cat({Base(0x77, origin, 7, 0), U32(0), ArString("m"), ArString(""), U32(0)})
                          : Cat({Base(0x77, origin, 7, 0), U32(0), ArString("p"), ArString("")});
  // Without the flag nothing is put in its place, so the line's record starts straight after the
  // version text.
  return Cat({
      Hex("00 00"),
      ArString(tag),
      withFlag ? U32(flag) : Bytes{},
      Base(0x11, kPlace, 1, 0),
      U32(2),
      Base(0x22, kPlace, 2, 0),
      Base(0x33, kPlace, 3, 0x33),
      ArString("s"),
      font,
      U32(0x33),
      U32(0),
      Base(0x44, kPlace, 4, 0x44),
      ArString("t"),
      font,
      U32(0x44),
      Hex("01 00"),
      U32(5),
      U32(6),
      Base(0x55, kPlace, 5, 0),
      Base(0x66, kPlace, 6, 0x66),
      ArString("r"),
      ArString("x"),
      font,
      U32(0x66),
      U32(0x6666),
      last,
  });
}

TEST(FileFormatTest, EachVersionFillsItsPrototypesAndFlag) {
  struct Case {
    const char* tag;
    bool withFlag;
    // Set to the opposite of the expected result, so the read must change it. Where the file has a
    // flag, its 0 replaces the 1; version 1 has none, and reading it turns 0 into 1.
    int notifiedBefore;
    int notifiedAfter;
    bool maskedLast;
  };
  const Case cases[] = {
      {"Rir file version 2003", true, 1, 0, true},
      {"Rir file version 98", true, 1, 0, false},
      {"Rir file version 1", false, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    CUAODoc doc;
    doc.bNotified = c.notifiedBefore;
    SerializeFrom(doc, OlderFile(c.tag, c.withFlag, 0, c.maskedLast));
    EXPECT_EQ(doc.bNotified, c.notifiedAfter);
    EXPECT_EQ(doc.rirLine.iPenWidth, 1);
    EXPECT_EQ(doc.rirLine.iArrowStyle, 2);
    EXPECT_EQ(doc.rirMark.iPenWidth, 2);
    EXPECT_EQ(doc.rirSticker.iPenWidth, 3);
    EXPECT_STREQ(doc.rirSticker.strText, "s");
    EXPECT_EQ(doc.rirText.iPenWidth, 4);
    EXPECT_STREQ(doc.rirText.strText, "t");
    EXPECT_EQ(doc.rirStroke.iPenWidth, 5);
    ASSERT_EQ(doc.rirStroke.arrPoint.GetSize(), 1);
    EXPECT_EQ(doc.rirStroke.arrPoint[0], CPoint(5, 6));
    EXPECT_EQ(doc.rirTextStamp.iPenWidth, 6);
    EXPECT_EQ(doc.rirTextStamp.dwStampValue, 0x6666u);
    const LOGFONTA odd = OddFont();
    EXPECT_EQ(std::memcmp(&doc.rirTextStamp.lfFont, &odd, sizeof(LOGFONTA)), 0);
    // The last record goes to the stamp of its version; the other stamp keeps its defaults.
    if (c.maskedLast) {
      EXPECT_EQ(doc.rirBmpStampWithMask.iPenWidth, 7);
      EXPECT_STREQ(doc.rirBmpStampWithMask.strFileName, "m");
      EXPECT_EQ(doc.rirBmpStamp.iPenWidth, 2);
    } else {
      EXPECT_EQ(doc.rirBmpStamp.iPenWidth, 7);
      EXPECT_STREQ(doc.rirBmpStamp.strFileName, "p");
      EXPECT_EQ(doc.rirBmpStampWithMask.iPenWidth, 2);
    }
    // Whatever was read, storing writes the newest version.
    const Bytes stored = StoredFile(doc);
    const Bytes tag = ArString("Rir file version 2003");
    // The first two bytes are the annotation count, so the version text starts at offset 2.
    EXPECT_TRUE(std::equal(tag.begin(), tag.end(), stored.begin() + 2));
  }
}

TEST(FileFormatTest, AnUnknownTagRaisesInvalidFileAfterTheListBlockWasRead) {
  // A small first letter, another year, an empty text and a trailing space: the version text must
  // match exactly, case and length included.
  const char* tags[] = {"rir file version 2003", "Rir file version 2004", "", "Rir file version 2003 "};
  for (const char* tag : tags) {
    SCOPED_TRACE(tag);
    CUAODoc doc;
    const Bytes file = Cat({Hex("01 00"), NewClassTag("CUAOMark", 4), Base(1, kPlace, 2, 0), ArString(tag), U32(0)});
    try {
      SerializeFrom(doc, file);
      ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, CFileException::invalidFile);
      EXPECT_EQ(e.m_lOsError, -1);
      EXPECT_STREQ(e.m_strFileName, "");
    }
    EXPECT_EQ(doc.lstRir.GetCount(), 1);
    // The file's flag is 0, so a 1 here shows that the exception came before the flag was read.
    EXPECT_EQ(doc.bNotified, 1);
  }
  // A zero byte inside does not make a prefix match.
  CUAODoc doc;
  // The length 0x16 is 22: the 21 characters of the valid text and one zero byte. Compared as a C
  // string it would look valid, so the length has to count too.
  const Bytes file = Cat({Hex("00 00 16"), Text("Rir file version 2003"), Hex("00"), U32(0), NewDocumentTail()});
  EXPECT_THROW(SerializeFrom(doc, file), CFileException);
}

TEST(FileFormatTest, DamagedListBlocksRaiseArchiveExceptionsKeepingWholeAnnotations) {
  struct Case {
    const char* name;
    Bytes file;
    int cause;
    int kept;
  };
  // This whole mark takes index 1 for its class and 2 for itself. So 01 80 below is a good class
  // reference with a cut record after it, while 02 00 names the mark already read. The count of 2
  // makes the reader go on to a second annotation, which is the damaged one.
  const Bytes first = Cat({NewClassTag("CUAOMark", 4), Base(1, kPlace, 2, 0)});
  const Case cases[] = {
      {"ends inside the count", Hex("02"), CArchiveException::endOfFile, 0},
      {"ends inside a tag", Cat({Hex("02 00"), first, Hex("FF")}), CArchiveException::endOfFile, 1},
      {"ends inside a record", Cat({Hex("02 00"), first, Hex("01 80 01 02")}), CArchiveException::endOfFile, 1},
      {"class outside the table", Cat({Hex("02 00"), first, NewClassTag("CObList", 1)}), CArchiveException::badClass,
       1},
      {"other schema", Cat({Hex("02 00"), first, NewClassTag("CUAOLine", 6)}), CArchiveException::badSchema, 1},
      {"null object", Cat({Hex("02 00"), first, Hex("00 00")}), CArchiveException::badClass, 1},
      {"object read before", Cat({Hex("02 00"), first, Hex("02 00")}), CArchiveException::badClass, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CUAODoc doc;
    try {
      SerializeFrom(doc, c.file);
      ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, c.cause);
    }
    EXPECT_EQ(doc.lstRir.GetCount(), c.kept);
  }
}

TEST(FileFormatTest, TrailingPrototypeRecordsKeepFieldsBeyondTheEndOfTheData) {
  // The file stops after the masked stamp's names: its mask flag keeps the value it had.
  const Bytes whole = Cat({Hex("00 00"), NewDocumentTail()});
  // Takes away two of the four bytes of the last field, the mask flag, so the data ends inside it.
  // In the list block a short file raises an exception; here the read ends quietly.
  const Bytes cut(whole.begin(), whole.end() - 2);
  CUAODoc doc;
  doc.rirBmpStampWithMask.strName = "kept";
  SerializeFrom(doc, cut);
  EXPECT_STREQ(doc.rirBmpStampWithMask.strName, "");
  EXPECT_EQ(doc.rirBmpStampWithMask.hMask, nullptr);
}

TEST(FileFormatTest, RoundTripReproducesOrderRecordsAndPrototypes) {
  CUAODoc doc;
  std::vector<Bytes> records;
  for (const Kind& kind : EveryKind()) {
    doc.AddRir(kind.make());
    records.insert(records.begin(), kind.record);
  }
  // The flag and the prototypes below get values that a new document does not have, so the read
  // side cannot pass by keeping its own defaults.
  doc.bNotified = 0;
  doc.rirLine.iArrowStyle = 1;
  doc.rirSticker.strText = "prototype";
  doc.rirStroke.arrPoint.Add(CPoint(7, 8));
  doc.rirTextStamp.strRawText = "%t";
  doc.rirBmpStampWithMask.hImage = TinyPicture();
  const Bytes file = StoredFile(doc);

  CUAODoc read;
  read.bModified = 1;
  SerializeFrom(read, file);
  std::vector<Bytes> got;
  for (POSITION position = read.lstRir.GetHeadPosition(); position != nullptr;) {
    got.push_back(Store(*read.lstRir.GetNext(position)));
  }
  EXPECT_EQ(got, records);
  EXPECT_EQ(read.bNotified, 0);
  EXPECT_EQ(read.rirLine.iArrowStyle, 1);
  EXPECT_STREQ(read.rirSticker.strText, "prototype");
  EXPECT_EQ(read.rirStroke.arrPoint.GetSize(), 1);
  EXPECT_STREQ(read.rirTextStamp.strRawText, "%t");
  EXPECT_NE(read.rirBmpStampWithMask.hImage, nullptr);
  // Comparing whole files also covers what is not checked field by field above, such as the bytes
  // of the prototype's picture.
  EXPECT_EQ(StoredFile(read), file);
}

}  // namespace
