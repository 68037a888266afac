#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "document/doc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/wnd.h"
#include "platform/gdi/gdi.h"
#include "resources/dialog_ids.h"
#include "tests/dialogs/chooser_steps.h"
#include "tests/dialogs/dialog_test_support.h"
#include "trackers/rect_tracker.h"

namespace {

using uao::display::HeadlessDriver;
using uao::resources::kLineStyleList;
using uao::resources::kLineWidthSlider;
using uao::resources::kNoteBackgroundButton;

using uao::dialogs::test::kChooserBasicRed;
using uao::dialogs::test::kChooserColour;
using uao::dialogs::test::kChooserSize;

using uao::dialogs::test::Scale;

// Annotations whose tracker cannot be made: memory runs out.
class FailingSticker : public CUAOSticker {
 public:
  CUAORectTracker* MakeTracker(CWnd* /*pWnd*/) override { AfxThrowMemoryException(); }
};
class FailingText : public CUAOText {
 public:
  CUAORectTracker* MakeTracker(CWnd* /*pWnd*/) override { AfxThrowMemoryException(); }
};

class PropertyCommandTest : public uao::dialogs::test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "UaoPropertyCommandTestWindow";
    RegisterClassA(&wc);
    ASSERT_TRUE(main_.CreateEx(0, wc.lpszClassName, "main", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr));
    ASSERT_TRUE(view_.CreateEx(0, wc.lpszClassName, "view", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    app.m_pMainWnd = &main_;
  }
  void TearDown() override {
    doc.DeleteRirContent();
    app.m_pMainWnd = nullptr;
    view_.DestroyWindow();
    main_.DestroyWindow();
    DialogTest::TearDown();
  }

  // Puts the annotation in the list with a tracker on it, as a host does, and starts afresh.
  template <typename Kind>
  Kind* Tracked(Kind* annotation) {
    doc.AddRir(annotation);
    doc.SetRirTracker(annotation->MakeTracker(&view_));
    doc.bModified = 0;
    return annotation;
  }
  // The same with a plain tracker, for annotations whose own tracker cannot be made.
  template <typename Kind>
  Kind* TrackedPlainly(Kind* annotation) {
    doc.AddRir(annotation);
    auto* tracker = new CUAORectTracker;
    tracker->pRir = annotation;
    doc.SetRirTracker(tracker);
    doc.bModified = 0;
    return annotation;
  }
  template <typename Kind>
  Kind* Listed(Kind* annotation) {
    doc.AddRir(annotation);
    doc.bModified = 0;
    return annotation;
  }

  // A script step that tells whether a dialog ran: the step is taken only by a message loop.
  void MarkIfADialogRuns() {
    driver.Then([this] { dialogRan_ = true; }).Key(VK_ESCAPE);
  }
  bool DialogRan() const { return dialogRan_; }

  void ChooseInFontChooser(const char* size, const char* colour) {
    uao::dialogs::test::ChooseFont(driver, size, colour);
  }

  CUAODoc doc;
  CWnd view_;

 private:
  CWnd main_;
  bool dialogRan_ = false;

 protected:
  CWnd& MainWindow() { return main_; }
};

TEST_F(PropertyCommandTest, StickerOkChangesTheNoteThreeFieldsOfItsPrototypeAndMakesTheTrackerAnew) {
  auto* note = Tracked(new CUAOSticker);
  note->strText = "old";
  std::strcpy(note->lfFont.lfFaceName, "Arial");
  note->crTextColor = RGB(4, 5, 6);
  doc.rirSticker.strText = "prototype";
  doc.rirSticker.bAutoAdjust = 0;
  driver.Key(VK_END).Type(" new");
  driver.Click(HeadlessDriver::Item(kNoteBackgroundButton));
  driver.Click(HeadlessDriver::Item(kChooserBasicRed)).Click(HeadlessDriver::Item(IDOK));
  driver.Click(HeadlessDriver::Item(IDOK));

  EXPECT_EQ(doc.AnnotationsSticker(5, &view_), 1);
  EXPECT_EQ(std::string(note->strText), "old new");
  EXPECT_EQ(note->crColor, RGB(255, 0, 0));
  EXPECT_EQ(doc.rirSticker.crColor, RGB(255, 0, 0));
  EXPECT_EQ(doc.rirSticker.crTextColor, RGB(4, 5, 6));
  EXPECT_STREQ(doc.rirSticker.lfFont.lfFaceName, "Arial");
  EXPECT_EQ(std::string(doc.rirSticker.strText), "prototype");
  EXPECT_EQ(doc.rirSticker.bAutoAdjust, 0);
  ASSERT_NE(doc.pRirTracker, nullptr);
  EXPECT_EQ(doc.pRirTracker->pRir, note);
  EXPECT_EQ(doc.pRirTracker->pTrackWnd, &view_);
  EXPECT_EQ(doc.bModified, 1);
}

TEST_F(PropertyCommandTest, StickerCancelReturnsZeroAndLeavesTheTrackerAlone) {
  auto* note = Tracked(new CUAOSticker);
  note->strText = "old";
  CUAORectTracker* tracker = doc.pRirTracker;
  const COLORREF prototypeColour = doc.rirSticker.crColor;
  driver.Type("typed").Key(VK_ESCAPE);
  EXPECT_EQ(doc.AnnotationsSticker(0, &view_), 0);
  EXPECT_EQ(doc.pRirTracker, tracker);
  EXPECT_EQ(tracker->pRir, note);
  EXPECT_EQ(std::string(note->strText), "old");
  EXPECT_EQ(doc.rirSticker.crColor, prototypeColour);
  EXPECT_EQ(doc.bModified, 0);
}

// The sticky-note command works only on a tracker's sticky note; on anything else it opens
// nothing and returns 0.
struct NotANote {
  const char* name;
  std::function<void(PropertyCommandTest&, CUAODoc&)> setUp;
};

class StickerTargetTest : public PropertyCommandTest, public ::testing::WithParamInterface<NotANote> {
 public:
  using PropertyCommandTest::Tracked;
  CWnd& View() { return view_; }
};

TEST_P(StickerTargetTest, OpensNothing) {
  GetParam().setUp(*this, doc);
  MarkIfADialogRuns();
  EXPECT_EQ(doc.AnnotationsSticker(0, &view_), 0);
  EXPECT_FALSE(DialogRan());
  EXPECT_EQ(doc.bModified, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, StickerTargetTest,
                         ::testing::Values(NotANote{"NoTracker",
                                                    [](PropertyCommandTest&, CUAODoc& doc) {
                                                      doc.AddRir(new CUAOSticker);
                                                      doc.pPropertyRir = &doc.rirSticker;
                                                      doc.bModified = 0;
                                                    }},
                                           NotANote{"TrackerOnAMark",
                                                    [](PropertyCommandTest& t, CUAODoc&) {
                                                      static_cast<StickerTargetTest&>(t).Tracked(new CUAOMark);
                                                    }},
                                           NotANote{"TrackerOnAText",
                                                    [](PropertyCommandTest& t, CUAODoc&) {
                                                      static_cast<StickerTargetTest&>(t).Tracked(new CUAOText);
                                                    }},
                                           NotANote{"TrackerWithoutAnnotation",
                                                    [](PropertyCommandTest&, CUAODoc& doc) {
                                                      doc.SetRirTracker(new CUAORectTracker);
                                                      doc.bModified = 0;
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyCommandTest, AStickerTrackerThatCannotBeMadeLeavesNoTrackerBehind) {
  auto* note = TrackedPlainly(new FailingSticker);
  note->strText = "old";
  driver.Key(VK_END).Type("er").Click(HeadlessDriver::Item(IDOK));
  EXPECT_THROW(doc.AnnotationsSticker(0, &view_), CMemoryException);
  EXPECT_EQ(doc.pRirTracker, nullptr);
  EXPECT_EQ(std::string(note->strText), "older");
  EXPECT_EQ(doc.bModified, 1);
}

// The font chooser gets the height negated: the text's 21 is a character height of 21 pixels,
// 21 * 72 / dpi points; 16 points chosen come back as -(16 * dpi / 72) and are stored positive.
TEST_F(PropertyCommandTest, FontOnATrackedTextChangesItMakesTheTrackerAnewAndSetsThePrototype) {
  auto* text = Tracked(new CUAOText);
  std::strcpy(text->lfFont.lfFaceName, "Arial");
  text->lfFont.lfHeight = 21;
  text->crTextColor = RGB(255, 0, 0);
  driver.Then([] {
    EXPECT_EQ(ItemText(kChooserSize), std::to_string(Scale(21, 72, uao::gdi::ScreenDpi())));
    EXPECT_EQ(ItemText(kChooserColour), "Red");
  });
  ChooseInFontChooser("16", "Blue");
  doc.OnAnnotationsFont(&view_);
  EXPECT_EQ(text->lfFont.lfHeight, Scale(16, uao::gdi::ScreenDpi(), 72));
  EXPECT_EQ(text->crTextColor, RGB(0, 0, 255));
  ASSERT_NE(doc.pRirTracker, nullptr);
  EXPECT_EQ(doc.pRirTracker->pRir, text);
  EXPECT_EQ(doc.rirText.lfFont.lfHeight, text->lfFont.lfHeight);
  EXPECT_EQ(doc.rirText.crTextColor, RGB(0, 0, 255));
  EXPECT_EQ(doc.bModified, 1);
}

TEST_F(PropertyCommandTest, FontWithoutATrackerChangesOnlyTheTarget) {
  auto* text = Listed(new CUAOText);
  doc.pPropertyRir = text;
  const LONG prototypeHeight = doc.rirText.lfFont.lfHeight;
  ChooseInFontChooser("16", "Blue");
  doc.OnAnnotationsFont(&view_);
  EXPECT_EQ(text->lfFont.lfHeight, Scale(16, uao::gdi::ScreenDpi(), 72));
  EXPECT_EQ(doc.rirText.lfFont.lfHeight, prototypeHeight);
  EXPECT_EQ(doc.pRirTracker, nullptr);
  EXPECT_EQ(doc.bModified, 1);
}

TEST_F(PropertyCommandTest, FontCancelAndFontWithoutTargetChangeNothing) {
  auto* text = Tracked(new CUAOText);
  const LOGFONTA before = text->lfFont;
  CUAORectTracker* tracker = doc.pRirTracker;
  driver.Key(VK_ESCAPE);
  doc.OnAnnotationsFont(&view_);
  EXPECT_EQ(std::memcmp(&text->lfFont, &before, sizeof before), 0);
  EXPECT_EQ(doc.pRirTracker, tracker);
  EXPECT_EQ(doc.bModified, 0);

  CUAODoc empty;
  MarkIfADialogRuns();
  empty.OnAnnotationsFont(&view_);
  EXPECT_FALSE(DialogRan());
  EXPECT_EQ(empty.bModified, 0);
}

TEST_F(PropertyCommandTest, AFontTrackerThatCannotBeMadeLeavesNoTrackerBehind) {
  auto* text = TrackedPlainly(new FailingText);
  ChooseInFontChooser("16", "Blue");
  EXPECT_THROW(doc.OnAnnotationsFont(&view_), CMemoryException);
  EXPECT_EQ(doc.pRirTracker, nullptr);
  EXPECT_EQ(text->crTextColor, RGB(0, 0, 255));
  EXPECT_EQ(doc.bModified, 1);
}

// A tracked stroke keeps its path on the page when its width changes: rectangle and points
// move by d = (new - old) / 2, truncated towards zero, of its own old width, whatever the
// prototype's width.
struct StrokeCase {
  const char* name;
  int oldWidth;
  int newWidth;
  int prototypeWidth;
  bool tracked;
  int d;
};

class StrokeWidthTest : public PropertyCommandTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(StrokeWidthTest, TheStrokeStaysInPlace) {
  const StrokeCase& c = GetParam();
  auto* stroke = new CUAOStroke;
  stroke->rcPos = {100, 100, 160, 140};
  stroke->iPenWidth = c.oldWidth;
  stroke->arrPoint.Add(CPoint(5, 7));
  stroke->arrPoint.Add(CPoint(50, 30));
  if (c.tracked) {
    Tracked(stroke);
  } else {
    Listed(stroke);
    doc.pPropertyRir = stroke;
  }
  doc.rirStroke.iPenWidth = c.prototypeWidth;
  driver.Then([] { SetFocus(Item(kLineWidthSlider)); });
  const UINT key = c.newWidth > c.oldWidth ? VK_RIGHT : VK_LEFT;
  for (int i = 0; i < std::abs(c.newWidth - c.oldWidth); ++i) driver.Key(key);
  driver.Click(HeadlessDriver::Item(IDOK));
  doc.OnAnnotationsLine();
  EXPECT_EQ(stroke->iPenWidth, c.newWidth);
  EXPECT_EQ(CRect(stroke->rcPos), CRect(100 - c.d, 100 - c.d, 160 + c.d, 140 + c.d));
  EXPECT_EQ(stroke->arrPoint[0], CPoint(5 + c.d, 7 + c.d));
  EXPECT_EQ(stroke->arrPoint[1], CPoint(50 + c.d, 30 + c.d));
  EXPECT_EQ(doc.rirStroke.iPenWidth, c.newWidth);
  EXPECT_EQ(doc.bModified, 1);
}

INSTANTIATE_TEST_SUITE_P(Widths, StrokeWidthTest,
                         ::testing::Values(StrokeCase{"TwoToSixGrowsByTwo", 2, 6, 2, true, 2},
                                           StrokeCase{"TwoToSixWhateverThePrototype", 2, 6, 4, true, 2},
                                           StrokeCase{"ThreeToFourStaysWithPrototypeFour", 3, 4, 4, true, 0},
                                           StrokeCase{"SixToOneShrinksByTwo", 6, 1, 2, true, -2},
                                           StrokeCase{"UntrackedStaysWhereItIs", 2, 6, 2, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyCommandTest, LineOnATrackedLineSetsWidthAndStyleButNotThePrototypesStyle) {
  auto* line = Tracked(new CUAOLine);
  line->iPenWidth = 1;
  doc.rirLine.iArrowStyle = 1;
  CUAORectTracker* tracker = doc.pRirTracker;
  driver.Then([] {
    EXPECT_EQ(SendMessageA(Item(kLineStyleList), CB_GETCURSEL, 0, 0), 0);
    SetFocus(Item(kLineWidthSlider));
  });
  driver.Key(VK_RIGHT);
  driver.Then([] { SetFocus(Item(kLineStyleList)); }).Key(VK_END);
  driver.Click(HeadlessDriver::Item(IDOK));
  doc.OnAnnotationsLine();
  EXPECT_EQ(line->iPenWidth, 2);
  EXPECT_EQ(line->iArrowStyle, 3);
  EXPECT_EQ(doc.pRirTracker, tracker);
  EXPECT_EQ(doc.rirLine.iPenWidth, 2);
  EXPECT_EQ(doc.rirLine.iArrowStyle, 1);
  doc.OnNewLine();
  EXPECT_EQ(static_cast<CUAOLine*>(doc.lstRir.GetHead())->iArrowStyle, 1);
}

TEST_F(PropertyCommandTest, LineOnTheLinePrototypeChangesItsStyle) {
  doc.pPropertyRir = &doc.rirLine;
  driver.Then([] { SetFocus(Item(kLineStyleList)); }).Key(VK_DOWN).Key(VK_DOWN);
  driver.Click(HeadlessDriver::Item(IDOK));
  doc.OnAnnotationsLine();
  EXPECT_EQ(doc.rirLine.iArrowStyle, 2);
  EXPECT_EQ(doc.bModified, 1);
}

// A copy of a line has the kind code 0 but is a line: it shows its style and keeps it.
TEST_F(PropertyCommandTest, ALineMadeByCopyingKeepsItsArrows) {
  CUAOLine original;
  original.iArrowStyle = 2;
  auto* copy = Listed(new CUAOLine(original));
  ASSERT_EQ(copy->iType, 0);
  doc.pPropertyRir = copy;
  driver.Then([] {
    EXPECT_TRUE(Visible(kLineStyleList));
    EXPECT_EQ(SendMessageA(Item(kLineStyleList), CB_GETCURSEL, 0, 0), 2);
    SetFocus(Item(kLineWidthSlider));
  });
  driver.Key(VK_RIGHT).Click(HeadlessDriver::Item(IDOK));
  doc.OnAnnotationsLine();
  EXPECT_EQ(copy->iArrowStyle, 2);
  EXPECT_EQ(copy->iPenWidth, original.iPenWidth + 1);
}

TEST_F(PropertyCommandTest, LineOnATextHasNoStylePartAndChangesOnlyTheWidth) {
  auto* text = Tracked(new CUAOText);
  text->iPenWidth = 4;
  const COLORREF colour = text->crColor;
  driver.Then([] {
    EXPECT_FALSE(Visible(kLineStyleList));
    SetFocus(Item(kLineWidthSlider));
  });
  driver.Key(VK_RIGHT).Click(HeadlessDriver::Item(IDOK));
  doc.OnAnnotationsLine();
  EXPECT_EQ(text->iPenWidth, 5);
  EXPECT_EQ(text->crColor, colour);
  EXPECT_EQ(doc.rirText.iPenWidth, 5);
}

TEST_F(PropertyCommandTest, LineCancelAndLineWithoutTargetChangeNothing) {
  auto* line = Tracked(new CUAOLine);
  line->iPenWidth = 3;
  driver.Then([] { SetFocus(Item(kLineWidthSlider)); }).Key(VK_RIGHT).Key(VK_ESCAPE);
  doc.OnAnnotationsLine();
  EXPECT_EQ(line->iPenWidth, 3);
  EXPECT_EQ(doc.bModified, 0);

  CUAODoc empty;
  MarkIfADialogRuns();
  empty.OnAnnotationsLine();
  EXPECT_FALSE(DialogRan());
}

TEST_F(PropertyCommandTest, ColourOfATrackedMarkGoesToItsPrototypeAndTheNextMark) {
  auto* mark = Tracked(new CUAOMark);
  // The chooser is owned by the main window.
  driver.Then([this] { EXPECT_EQ(GetParent(Dialog()), MainWindow().GetSafeHwnd()); });
  driver.Click(HeadlessDriver::Item(kChooserBasicRed)).Click(HeadlessDriver::Item(IDOK));
  doc.OnAnnotationsColor();
  EXPECT_EQ(mark->crColor, RGB(255, 0, 0));
  EXPECT_EQ(doc.rirMark.crColor, RGB(255, 0, 0));
  EXPECT_EQ(doc.bModified, 1);
  doc.OnNewMark();
  EXPECT_EQ(static_cast<CUAO*>(doc.lstRir.GetHead())->crColor, RGB(255, 0, 0));
}

TEST_F(PropertyCommandTest, ColourCancelAndColourWithoutTargetChangeNothing) {
  auto* mark = Tracked(new CUAOMark);
  const COLORREF colour = mark->crColor;
  driver.Click(HeadlessDriver::Item(kChooserBasicRed)).Key(VK_ESCAPE);
  doc.OnAnnotationsColor();
  EXPECT_EQ(mark->crColor, colour);
  EXPECT_EQ(doc.bModified, 0);

  CUAODoc empty;
  MarkIfADialogRuns();
  empty.OnAnnotationsColor();
  EXPECT_FALSE(DialogRan());
}

}  // namespace
