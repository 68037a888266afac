#include <gtest/gtest.h>

#include <memory>

#include "document/doc.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/afx/message_box.h"
#include "tests/document/alloc_failure.h"
#include "tests/document/file_test_support.h"

namespace {

using uao::document::testing::Bytes;
using uao::document::testing::FailNewAfter;
using uao::document::testing::ForEachAllocationFailure;
using uao::document::testing::StoredFile;
using uao::document::testing::TinyMask;
using uao::document::testing::TinyPicture;

// Every kind, with texts, points and pictures, so that every record allocates.
void FillEveryKind(CObList& list) {
  list.AddTail(new CUAO);
  list.AddTail(new CUAOMark);
  list.AddTail(new CUAOTextHighlight);
  list.AddTail(new CUAOBookMark);
  CString text("a note of some length, longer than a short string keeps inline");
  LOGFONTA font{};
  list.AddTail(new CUAOSticker(text, font));
  auto* free = new CUAOText;
  free->SetText(text);
  list.AddTail(free);
  list.AddTail(new CUAOLine);
  auto* stroke = new CUAOStroke;
  for (int i = 0; i < 20; ++i) stroke->arrPoint.Add(CPoint(i, 2 * i));
  list.AddTail(stroke);
  auto* stamp = new CUAOTextStamp;
  stamp->SetText("stamped on %d at %t, with a text too long for inline storage");
  list.AddTail(stamp);
  auto* picture = new CUAOBmpStamp;
  picture->hDib = TinyPicture();
  list.AddTail(picture);
  auto* masked = new CUAOBmpStampWithMask;
  masked->hImage = TinyPicture();
  masked->hMask = TinyMask();
  list.AddTail(masked);
}

// Storing into a memory file; the file's own memory is not taken through operator new.
void Store(CUAODoc& doc, CMemFile& file) {
  CArchive ar(&file, CArchive::store);
  doc.Serialize(ar);
  ar.Close();
}

// Only the class library's memory exception may come out of an operation that raises.
template <typename Work>
bool RaisesOnlyMemoryException(Work&& work) {
  try {
    work();
    return false;
  } catch (const CMemoryException&) {
    return true;
  }
}

class AllocationFailureTest : public ::testing::Test {
 protected:
  void SetUp() override { uao::ClearRecordedMessageBoxes(); }
  void TearDown() override {
    FailNewAfter(0);
    uao::ClearRecordedMessageBoxes();
  }
};

TEST_F(AllocationFailureTest, StoringRaisesTheMemoryException) {
  CUAODoc doc;
  FillEveryKind(doc.lstRir);
  const Bytes whole = StoredFile(doc);
  bool raised = false;
  auto file = std::make_unique<CMemFile>();
  const int failures = ForEachAllocationFailure([&] { raised = RaisesOnlyMemoryException([&] { Store(doc, *file); }); },
                                                [&](unsigned n) {
                                                  EXPECT_TRUE(raised) << n;
                                                  file = std::make_unique<CMemFile>();
                                                });
  EXPECT_GT(failures, 0);
  EXPECT_FALSE(raised);
  EXPECT_EQ(file->GetLength(), whole.size());
}

}  // namespace
