// A host's whole course with a free text: create it through the document, place it with its
// tracker, edit it in place, leave it by deleting the tracker, come back and edit it again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/doc.h"
#include "editor/in_place_edit.h"
#include "platform/afx/dc.h"
#include "tests/editor/page_view.h"
#include "trackers/rect_tracker.h"

namespace {

using uao::display::HeadlessDriver;
using uao::editor::testing::CodePageScope;
using uao::editor::testing::CPageView;
using uao::editor::testing::Extent;
using uao::editor::testing::MonoFont;
using uao::editor::testing::RunMessages;

class FreeTextEditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view_.Make(400, 300));
    view_.limit = RECT{0, 0, 400, 300};
    view_.origin = CPoint(5, 5);
    doc_.bNotified = 1;
    doc_.rirText.lfFont = MonoFont(-12);
    SetCursorPos(399, 299);
  }

  void TearDown() override {
    doc_.DeleteRirContent();
    view_.DestroyWindow();
  }

  // The host's steps: a tracker for the annotation, placed with a click when it is new.
  void Track(CUAOText& text, const CPoint* click) {
    CUAORectTracker* tracker = text.MakeTracker(&view_);
    ASSERT_NE(tracker, nullptr);
    doc_.SetRirTracker(tracker);
    if (click == nullptr) return;
    CClientDC dc(&view_);
    view_.SendMessage(0x1F59, 0, reinterpret_cast<LPARAM>(&dc));
    tracker->RIRTrackRubberBand(&dc, *click, FALSE, nullptr);
    CRect place = tracker->m_rect;
    dc.DPtoLP(&place);
    text.SetPos(&place);
  }
  void Edit(CUAOText& text) {
    CClientDC dc(&view_);
    view_.SendMessage(0x1F59, 0, reinterpret_cast<LPARAM>(&dc));
    text.ToEdit(&dc);
  }
  // Leaving the text: the host deletes its tracker.
  void Leave() {
    delete doc_.GetRirTracker();
    doc_.SetRirTracker(nullptr);
  }
  static void Type(std::string_view utf8) {
    HeadlessDriver driver;
    driver.Type(utf8);
    RunMessages();
  }

  CPageView view_;
  CUAODoc doc_;
};

TEST_F(FreeTextEditingTest, ATextIsCreatedTypedLeftReenteredAndEditedAgain) {
  const CodePageScope cp(932);
  doc_.OnNewText();
  auto* text = static_cast<CUAOText*>(doc_.lstRir.GetHead());
  const CPoint click(45, 65);
  Track(*text, &click);
  // The click at the view's (45, 65) is the page's (40, 60).
  EXPECT_EQ(text->rcPos.left, 40);
  EXPECT_EQ(text->rcPos.top, 60);

  Edit(*text);
  ASSERT_EQ(text->HasEdit(), 1);
  Type("Memo \xe3\x83\xa1\xe3\x83\xa2\r");
  Leave();
  EXPECT_EQ(text->HasEdit(), 0);
  EXPECT_EQ(text->GetText(), "Memo \x83\x81\x83\x82");
  const CSize first = Extent(text->lfFont, "Memo \x83\x81\x83\x82");
  EXPECT_EQ(CRect(text->rcPos), CRect(40, 60, 40 + first.cx, 60 + first.cy));

  Track(*text, nullptr);
  Edit(*text);
  text->pEdit->SetSel(0, 0);
  Type("A ");
  Leave();
  EXPECT_EQ(text->GetText(), "A Memo \x83\x81\x83\x82");
  doc_.RemoveEmptyRIR();
  EXPECT_EQ(doc_.lstRir.GetCount(), 1);
}

TEST_F(FreeTextEditingTest, ATextLeftEmptyIsRemovedWithTheEmptyAnnotations) {
  doc_.OnNewText();
  auto* text = static_cast<CUAOText*>(doc_.lstRir.GetHead());
  const CPoint click(45, 65);
  Track(*text, &click);
  Edit(*text);
  Type(" \r\b\b");
  Leave();
  EXPECT_EQ(text->IsEmpty(), 1);
  doc_.RemoveEmptyRIR();
  EXPECT_EQ(doc_.lstRir.GetCount(), 0);
}

}  // namespace
