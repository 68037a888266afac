/*
 * Checks how CUAODoc makes new annotations from its prototypes and how those prototypes are set.
 * The CreationTest fixture puts a window that logs WM_COMMAND into the application's main window
 * slot, so a test can run an OnNew command and then read both the log and the document's list.
 * Customise gives the prototypes unusual values, which lets a copied field be told from a default
 * one. The PrototypeTest cases need no window: they call SetActiveRIR and SetDefaultProperty and
 * look at the prototypes, or compare the stored bytes of the document before and after.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "document/doc.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "tests/document/file_test_support.h"

namespace {

using uao::document::testing::TinyMask;
using uao::document::testing::TinyPicture;

constexpr RECT kRect{0, 0, 200, 100};

// The host's main window: records each command with the list length at the time it came.
class CMainWnd : public CWnd {
 public:
  struct Command {
    WPARAM wParam;
    LPARAM lParam;
    int listCount;
  };
  std::vector<Command> commands;
  // Not owned. While it is null, a command is logged with the count -1. The fixture points it at
  // its own document, so the logged count says nothing about another document that a test creates.
  const CUAODoc* doc = nullptr;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) commands.push_back({wParam, lParam, doc != nullptr ? doc->lstRir.GetCount() : -1});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class CreationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_main.CreateEx(0, nullptr, "main", WS_POPUP, kRect, nullptr, 0));
    m_app.m_pMainWnd = &m_main;
    m_main.doc = &doc;
  }
  // m_main is destroyed before m_app, so the application must let go of the window here, or it
  // would hold a pointer to a dead object.
  void TearDown() override { m_app.m_pMainWnd = nullptr; }

  const std::vector<CMainWnd::Command>& Commands() const { return m_main.commands; }
  void WithoutMainWindow() { m_app.m_pMainWnd = nullptr; }

  CUAODoc doc;

 private:
  CWinApp m_app{"Creation"};
  CMainWnd m_main;
};

struct Command {
  const char* name;
  std::function<void(CUAODoc&)> run;
  bool notifies;
};

// Despite the name, the table also holds OnNewTextStamp and OnNewBmpStamp, marked false, as the
// silent cases. The lambdas take the document as a parameter, so the static table keeps no
// reference to a fixture.
const std::vector<Command>& NotifyingCommands() {
  static const std::vector<Command> commands = {
      {"OnNewMark", [](CUAODoc& d) { d.OnNewMark(); }, true},
      {"OnNewSticker", [](CUAODoc& d) { d.OnNewSticker(); }, true},
      {"OnNewText", [](CUAODoc& d) { d.OnNewText(); }, true},
      {"OnNewLine", [](CUAODoc& d) { d.OnNewLine(); }, true},
      {"OnNewHighlight", [](CUAODoc& d) { d.OnNewHighlight(SCCVWPOStag{}, SCCVWPOStag{}); }, true},
      {"OnNewBookMark", [](CUAODoc& d) { d.OnNewBookMark(SCCVWPOStag{}); }, true},
      {"OnNewStroke", [](CUAODoc& d) { d.OnNewStroke(); }, true},
      {"OnNewRIR", [](CUAODoc& d) { d.OnNewRIR(); }, true},
      {"OnNewTextStamp", [](CUAODoc& d) { d.OnNewTextStamp(); }, false},
      {"OnNewBmpStamp", [](CUAODoc& d) { d.OnNewBmpStamp(); }, false},
  };
  return commands;
}

TEST_F(CreationTest, TheFirstCommandAfterTheFlagIsClearedNotifiesTheMainWindowOnce) {
  for (const Command& command : NotifyingCommands()) {
    SCOPED_TRACE(command.name);
    // The log is not emptied between commands, so its size is compared with the one before. For
    // example, the third command starts with 2 entries and must end with 3 though it runs twice:
    // the first run sets bNotified and the second then stays silent.
    doc.DeleteRirContent();
    doc.bNotified = 0;
    const size_t before = Commands().size();
    const int listBefore = doc.lstRir.GetCount();
    command.run(doc);
    command.run(doc);
    if (command.notifies) {
      ASSERT_EQ(Commands().size(), before + 1);
      EXPECT_EQ(Commands().back().wParam, 1013u);
      EXPECT_EQ(Commands().back().lParam, 0);
      // The host hears of it before the annotation exists.
      EXPECT_EQ(Commands().back().listCount, listBefore);
      EXPECT_EQ(doc.bNotified, 1);
    } else {
      EXPECT_EQ(Commands().size(), before);
      EXPECT_EQ(doc.bNotified, 0);
    }
  }
}

TEST_F(CreationTest, ANewDocumentNeverNotifies) {
  doc.OnNewMark();
  doc.OnNewMark();
  EXPECT_TRUE(Commands().empty());
  ASSERT_EQ(doc.lstRir.GetCount(), 2);
  EXPECT_EQ(doc.bModified, 1);
}

// bNotified is set whether or not there is a window to receive the message, and the missing window
// does not keep the line from being added.
TEST_F(CreationTest, WithoutAMainWindowTheFlagIsSetAndNothingIsSent) {
  WithoutMainWindow();
  doc.bNotified = 0;
  doc.OnNewLine();
  EXPECT_EQ(doc.bNotified, 1);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(doc.lstRir.GetCount(), 1);
}

// The prototypes with properties unlike any kind's defaults.
void Customise(CUAODoc& doc) {
  // Each prototype gets its own colour pair, so a wrong colour in a failure tells which prototype
  // it came from. The width 7 and the rectangle are shared, as the tests only ask whether they
  // were copied.
  auto customise = [](CUAO& a, COLORREF color, COLORREF textColor) {
    a.crColor = color;
    a.crTextColor = textColor;
    a.iPenWidth = 7;
    a.rcPos = {1, 2, 30, 40};
    std::strcpy(a.lfFont.lfFaceName, "Proto");
    a.lfFont.lfHeight = -33;
  };
  customise(doc.rirMark, 0x0A0A0A, 0x0B0B0B);
  customise(doc.rirSticker, 0x1A1A1A, 0x1B1B1B);
  customise(doc.rirText, 0x2A2A2A, 0x2B2B2B);
  customise(doc.rirLine, 0x3A3A3A, 0x3B3B3B);
  doc.rirLine.iArrowStyle = 2;
  customise(doc.rirStroke, 0x4A4A4A, 0x4B4B4B);
  customise(doc.rirTextStamp, 0x5A5A5A, 0x5B5B5B);
  // The pattern and the shown text differ, so the test can see that both are copied as they stand
  // and nothing is formatted anew.
  doc.rirTextStamp.strRawText = "raw %t";
  doc.rirTextStamp.strText = "raw 1:2:3";
  doc.rirTextStamp.dwStampValue = 0x55;
  customise(doc.rirBmpStampWithMask, 0x6A6A6A, 0x6B6B6B);
  doc.rirBmpStampWithMask.hImage = TinyPicture();
  doc.rirBmpStampWithMask.hMask = TinyMask();
  doc.rirBmpStampWithMask.strName = "seal";
}

TEST_F(CreationTest, EachCommandTakesWhatItsPrototypeGives) {
  Customise(doc);
  const LOGFONTA stickerFont = doc.rirSticker.lfFont;
  const LOGFONTA textFont = doc.rirText.lfFont;
  const LOGFONTA stampFont = doc.rirTextStamp.lfFont;
  const RECT unplaced{-100, -100, -100, -100};
  SCCVWPOStag start{};
  SCCVWPOStag end{};
  // Two different byte patterns make a swap of start and end visible.
  std::memset(start.bytes, 0x5A, sizeof start.bytes);
  std::memset(end.bytes, 0xA5, sizeof end.bytes);

  struct Case {
    const char* name;
    std::function<void()> run;
    const CRuntimeClass* made;
    int iType;
    COLORREF color;
    // 2 is the width an annotation has by itself and 7 is the prototype's, so the number tells
    // whether the command copied the width: the mark keeps 2, the line takes 7.
    int penWidth;
    RECT rect;
    std::function<void(CUAO&)> check;
  };
  const Case cases[] = {
      // A mark takes the colour only.
      {"OnNewMark", [&] { doc.OnNewMark(); }, RUNTIME_CLASS(CUAOMark), 1, 0x0A0A0A, 2, unplaced, [](CUAO&) {}},
      {"OnNewSticker", [&] { doc.OnNewSticker(); }, RUNTIME_CLASS(CUAOSticker), 2, 0x1A1A1A, 2, unplaced,
       [&](CUAO& a) {
         auto& sticker = static_cast<CUAOSticker&>(a);
         EXPECT_STREQ(sticker.strText, "");
         EXPECT_EQ(sticker.crTextColor, 0x1B1B1Bu);
         EXPECT_EQ(std::memcmp(&sticker.lfFont, &stickerFont, sizeof(LOGFONTA)), 0);
         EXPECT_EQ(sticker.IsEmpty(), 1);
       }},
      // The text's colour stays the base default; its font and text colour come along.
      {"OnNewText", [&] { doc.OnNewText(); }, RUNTIME_CLASS(CUAOText), 3, 0xFF, 2, unplaced,
       [&](CUAO& a) {
         EXPECT_EQ(a.crTextColor, 0x2B2B2Bu);
         EXPECT_EQ(std::memcmp(&a.lfFont, &textFont, sizeof(LOGFONTA)), 0);
       }},
      {"OnNewLine", [&] { doc.OnNewLine(); }, RUNTIME_CLASS(CUAOLine), 4, 0x3A3A3A, 7, unplaced,
       [](CUAO& a) { EXPECT_EQ(static_cast<CUAOLine&>(a).iArrowStyle, 2); }},
      // Yellow whatever the prototypes hold.
      {"OnNewHighlight", [&] { doc.OnNewHighlight(start, end); }, RUNTIME_CLASS(CUAOTextHighlight), 8, 0xFFFF, 2,
       unplaced,
       [&](CUAO& a) {
         EXPECT_EQ(std::memcmp(&a.posStart, &start, sizeof start), 0);
         EXPECT_EQ(std::memcmp(&a.posEnd, &end, sizeof end), 0);
       }},
      {"OnNewBookMark", [&] { doc.OnNewBookMark(start); }, RUNTIME_CLASS(CUAOBookMark), 9, 0xFFFF, 2, unplaced,
       [&](CUAO& a) { EXPECT_EQ(std::memcmp(&a.posStart, &start, sizeof start), 0); }},
      {"OnNewStroke", [&] { doc.OnNewStroke(); }, RUNTIME_CLASS(CUAOStroke), 5, 0x4A4A4A, 7, unplaced,
       [](CUAO& a) { EXPECT_EQ(static_cast<CUAOStroke&>(a).arrPoint.GetSize(), 0); }},
      // The stamps take everything their assignment copies, the rectangle included.
      {"OnNewTextStamp",
       [&] { doc.OnNewTextStamp(); },
       RUNTIME_CLASS(CUAOTextStamp),
       6,
       0x5A5A5A,
       7,
       {1, 2, 30, 40},
       [&](CUAO& a) {
         auto& stamp = static_cast<CUAOTextStamp&>(a);
         EXPECT_STREQ(stamp.strRawText, "raw %t");
         EXPECT_STREQ(stamp.strText, "raw 1:2:3");
         EXPECT_EQ(stamp.dwStampValue, 0x55u);
         EXPECT_EQ(stamp.crTextColor, 0x5B5B5Bu);
         EXPECT_EQ(std::memcmp(&stamp.lfFont, &stampFont, sizeof(LOGFONTA)), 0);
       }},
      {"OnNewBmpStamp",
       [&] { doc.OnNewBmpStamp(); },
       RUNTIME_CLASS(CUAOBmpStampWithMask),
       10,
       0x6A6A6A,
       7,
       {1, 2, 30, 40},
       [&](CUAO& a) {
         auto& stamp = static_cast<CUAOBmpStampWithMask&>(a);
         EXPECT_STREQ(stamp.strName, "seal");
         // Copies of the prototype's blocks, not the blocks themselves.
         EXPECT_NE(stamp.hImage, nullptr);
         EXPECT_NE(stamp.hImage, doc.rirBmpStampWithMask.hImage);
         EXPECT_NE(stamp.hMask, nullptr);
         EXPECT_NE(stamp.hMask, doc.rirBmpStampWithMask.hMask);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.bModified = 0;
    const int before = doc.lstRir.GetCount();
    c.run();
    ASSERT_EQ(doc.lstRir.GetCount(), before + 1);
    EXPECT_EQ(doc.bModified, 1);
    // New annotations go in at the head, so this is the one just made and not that of an earlier
    // case.
    auto* made = static_cast<CUAO*>(doc.lstRir.GetHead());
    EXPECT_EQ(made->GetRuntimeClass(), c.made);
    EXPECT_EQ(made->iType, c.iType);
    EXPECT_EQ(made->crColor, c.color);
    EXPECT_EQ(made->iPenWidth, c.penWidth);
    EXPECT_EQ(CRect(made->rcPos), CRect(c.rect));
    c.check(*made);
  }
}

// OnNewRIR makes a text stamp or a masked stamp, whichever the active prototype is. With no active
// prototype, or with a plain bitmap stamp, it makes nothing and leaves bModified at 0, yet the
// main window is still told.
TEST_F(CreationTest, OnNewRirMakesTheStampOfTheActivePrototypesExactClass) {
  struct Case {
    const char* name;
    // The stamp passed in is a local of the lambda and is gone before OnNewRIR runs. That works
    // because SetActiveRIR copies it into the document's own prototype and points pActiveRir
    // there.
    std::function<void(CUAODoc&)> choose;
    const CRuntimeClass* made;  // null: nothing made
  };
  const Case cases[] = {
      {"no active prototype", [](CUAODoc&) {}, nullptr},
      {"text stamp",
       [](CUAODoc& d) {
         CUAOTextStamp stamp;
         d.SetActiveRIR(&stamp);
       },
       RUNTIME_CLASS(CUAOTextStamp)},
      {"masked stamp",
       [](CUAODoc& d) {
         CUAOBmpStampWithMask stamp;
         d.SetActiveRIR(&stamp);
       },
       RUNTIME_CLASS(CUAOBmpStampWithMask)},
      {"plain stamp",
       [](CUAODoc& d) {
         CUAOBmpStamp stamp;
         d.SetActiveRIR(&stamp);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CUAODoc fresh;
    c.choose(fresh);
    fresh.bNotified = 0;
    const size_t before = Commands().size();
    fresh.OnNewRIR();
    EXPECT_EQ(Commands().size(), before + 1);
    if (c.made == nullptr) {
      EXPECT_TRUE(fresh.lstRir.IsEmpty());
      EXPECT_EQ(fresh.bModified, 0);
    } else {
      ASSERT_EQ(fresh.lstRir.GetCount(), 1);
      EXPECT_EQ(fresh.lstRir.GetHead()->GetRuntimeClass(), c.made);
      EXPECT_EQ(fresh.bModified, 1);
    }
  }
}

// Which prototype is set depends on the pointer type at the call, not on the object's real class:
// the same masked stamp passed as a CUAO changes nothing. pActiveRir points at one of the
// document's own members, so later changes to the caller's stamp do not reach it.
TEST(PrototypeTest, SetActiveRirCopiesTheStampByItsStaticType) {
  CUAODoc doc;
  EXPECT_EQ(doc.pActiveRir, nullptr);
  CUAOBmpStampWithMask masked;
  masked.strName = "first";
  masked.hImage = TinyPicture();
  doc.SetActiveRIR(static_cast<CUAO*>(&masked));
  EXPECT_EQ(doc.pActiveRir, nullptr);
  EXPECT_STREQ(doc.rirBmpStampWithMask.strName, "");

  doc.SetActiveRIR(&masked);
  EXPECT_EQ(doc.pActiveRir, &doc.rirBmpStampWithMask);
  EXPECT_STREQ(doc.rirBmpStampWithMask.strName, "first");
  ASSERT_NE(doc.rirBmpStampWithMask.hImage, nullptr);
  EXPECT_NE(doc.rirBmpStampWithMask.hImage, masked.hImage);
  masked.strName = "changed";
  EXPECT_STREQ(doc.rirBmpStampWithMask.strName, "first");

  // The document's own prototype handed back keeps its picture.
  doc.SetActiveRIR(&doc.rirBmpStampWithMask);
  // An assignment that dropped the old picture before copying would lose it here, as source and
  // target are the same object.
  EXPECT_NE(doc.rirBmpStampWithMask.hImage, nullptr);
  EXPECT_STREQ(doc.rirBmpStampWithMask.strName, "first");

  CUAOTextStamp text;
  text.strRawText = "%d";
  doc.SetActiveRIR(&text);
  EXPECT_EQ(doc.pActiveRir, &doc.rirTextStamp);
  EXPECT_STREQ(doc.rirTextStamp.strRawText, "%d");

  CUAOBmpStamp plain;
  plain.strName = "plain";
  doc.SetActiveRIR(&plain);
  EXPECT_EQ(doc.pActiveRir, &doc.rirBmpStamp);
  EXPECT_STREQ(doc.rirBmpStamp.strName, "plain");

  // The cast picks the text stamp form, as a bare nullptr has no stamp type. A null stamp leaves
  // the active prototype as it was.
  doc.SetActiveRIR(static_cast<CUAOTextStamp*>(nullptr));
  EXPECT_EQ(doc.pActiveRir, &doc.rirBmpStamp);
}

// pActiveRir points at the member rirTextStamp. Reading overwrites that member in place, so the
// pointer stays valid and the active stamp now shows the text from the file.
TEST(PrototypeTest, ReadingAFileKeepsTheActivePrototype) {
  CUAODoc source;
  source.rirTextStamp.strRawText = "from the file";
  const auto file = uao::document::testing::StoredFile(source);
  CUAODoc doc;
  CUAOTextStamp stamp;
  doc.SetActiveRIR(&stamp);
  uao::document::testing::SerializeFrom(doc, file);
  EXPECT_EQ(doc.pActiveRir, &doc.rirTextStamp);
  EXPECT_STREQ(doc.rirTextStamp.strRawText, "from the file");
}

TEST(PrototypeTest, SetDefaultPropertyCopiesOnlyWhenKindCodeAndClassAgree) {
  CUAODoc doc;
  CUAOLine line;
  line.crColor = 0x123456;
  line.iArrowStyle = 3;
  // The colour goes over but the arrow style 3 does not. OnNewLine, going the other way, does hand
  // the prototype's style to the new line.
  doc.SetDefaultProperty(&line);
  EXPECT_EQ(doc.rirLine.crColor, 0x123456u);
  // The line's assignment does not carry the arrow style.
  EXPECT_EQ(doc.rirLine.iArrowStyle, 0);

  CUAOSticker sticker;
  sticker.strText = "default text";
  doc.SetDefaultProperty(&sticker);
  EXPECT_STREQ(doc.rirSticker.strText, "default text");

  struct Case {
    const char* name;
    std::function<CUAO*()> make;
  };
  // The first four kinds have no default that can be set this way. In the last three the class and
  // the kind code disagree: a stamp with the mark's 1, a base object with the stroke's 5, and a
  // real mark whose copy has the code 0.
  const Case ignored[] = {
      {"highlight", [] { return new CUAOTextHighlight; }},
      {"bookmark", [] { return new CUAOBookMark; }},
      {"bitmap stamp", [] { return new CUAOBmpStamp; }},
      {"masked stamp", [] { return new CUAOBmpStampWithMask; }},
      // A stamp whose kind code was set to the mark's is no mark.
      {"stamp posing as a mark",
       [] {
         auto* stamp = new CUAOBmpStampWithMask;
         stamp->iType = 1;
         return stamp;
       }},
      {"base object posing as a stroke",
       [] {
         auto* base = new CUAO;
         base->iType = 5;
         return base;
       }},
      {"copy-constructed mark (kind code 0)",
       [] {
         CUAOMark mark;
         return new CUAOMark(mark);
       }},
  };
  // Taken after the line and the sticker were accepted, so the comparison is with the changed
  // prototypes. The bytes hold the list, the flag and the seven stored prototypes, so a copy into
  // one of these would show.
  const auto before = uao::document::testing::StoredFile(doc);
  for (const Case& c : ignored) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CUAO> annotation(c.make());
    annotation->crColor = 0x00ABCDEF;
    doc.SetDefaultProperty(annotation.get());
    EXPECT_EQ(uao::document::testing::StoredFile(doc), before);
  }
  doc.SetDefaultProperty(nullptr);
  // The prototype itself may come back.
  doc.SetDefaultProperty(&doc.rirStroke);
  EXPECT_EQ(uao::document::testing::StoredFile(doc), before);
}

}  // namespace
