#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "document/doc.h"
#include "document/list.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/afx/message_box.h"
#include "platform/win/global_memory.h"
#include "tests/document/file_test_support.h"
#include "tests/support/alloc_failure.h"

namespace {

using uao::document::testing::Bytes;
using uao::document::testing::BytesOf;
using uao::document::testing::EveryKindFile;
using uao::document::testing::FillEveryKind;
using uao::document::testing::StoredFile;
using uao::document::testing::TinyPicture;
using uao::testing::FailNewAfter;
using uao::testing::ForEachAllocationFailure;

// Storing into a memory file; the file's own memory is not taken through operator new.
void Store(CUAODoc& doc, CMemFile& file) {
  CArchive ar(&file, CArchive::store);
  doc.Serialize(ar);
  // Closing flushes the archive's buffer, so a failure in that last write also reaches the caller.
  ar.Close();
}

void LoadFrom(CUAODoc& doc, CMemFile& file) {
  // The same file serves every run, and the run before left its position somewhere inside or at
  // the end.
  file.SeekToBegin();
  doc.Load(file);
}

// Only the class library's memory exception may come out of an operation that raises.
template <typename Work>
bool RaisesOnlyMemoryException(Work&& work) {
  // Any other exception type passes through and fails the test that called this.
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
    // An exception that escapes the work skips the disarming in ForEachAllocationFailure, and an
    // armed countdown would then hit the next test.
    FailNewAfter(0);
    uao::ClearRecordedMessageBoxes();
  }
};

TEST_F(AllocationFailureTest, StoringRaisesTheMemoryException) {
  CUAODoc doc;
  FillEveryKind(doc.lstRir);
  // Stored while nothing is armed, to give the length that the complete run must reach.
  const Bytes whole = StoredFile(doc);
  bool raised = false;
  auto file = std::make_unique<CMemFile>();
  const int failures = ForEachAllocationFailure([&] { raised = RaisesOnlyMemoryException([&] { Store(doc, *file); }); },
                                                [&](unsigned n) {
                                                  EXPECT_TRUE(raised) << n;
                                                  // A failed store may leave part of its data behind,
                                                  // so the next run gets an empty file and the final
                                                  // length comes from one run only.
                                                  file = std::make_unique<CMemFile>();
                                                });
  EXPECT_GT(failures, 0);
  // Holds the outcome of the last run, the one that met no failure.
  EXPECT_FALSE(raised);
  EXPECT_EQ(file->GetLength(), whole.size());
}

TEST_F(AllocationFailureTest, SerializeReadingRaisesTheClassLibrarysExceptionsKeepingWholeAnnotations) {
  Bytes bytes = EveryKindFile();
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  // The host makes the archive; only the reading runs short of memory.
  auto doc = std::make_unique<CUAODoc>();
  // Built outside the work, so the archive's own allocations are not counted among the failures.
  auto ar = std::make_unique<CArchive>(&file, CArchive::load);
  int memoryExceptions = 0;
  // A picture that cannot be held is read as none, which the masked stamp reports as the end
  // of the data; every other shortage is the memory exception.
  const int failures = ForEachAllocationFailure(
      [&] {
        try {
          doc->Serialize(*ar);
        } catch (const CMemoryException&) {
          ++memoryExceptions;
        } catch (const CArchiveException& e) {
          EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
      },
      [&](unsigned n) {
        // The file holds 11 annotations; a run cut short may have read fewer but never more.
        EXPECT_LE(doc->lstRir.GetCount(), 11) << n;
        // Gives up the half-read archive without raising, before the file is rewound and a new
        // archive starts at its first byte.
        ar->Abort();
        file.SeekToBegin();
        ar = std::make_unique<CArchive>(&file, CArchive::load);
        doc = std::make_unique<CUAODoc>();
      });
  EXPECT_GT(failures, 11);
  // The end-of-file outcome is the exception; without this bound, the test would also pass if most
  // shortages were reported that way.
  EXPECT_GT(memoryExceptions, failures / 2);
  EXPECT_EQ(doc->lstRir.GetCount(), 11);
}

TEST_F(AllocationFailureTest, LoadLeavesTheDocumentAsItWas) {
  Bytes bytes = EveryKindFile();
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  // The document starts with one mark and a modified sticker prototype, so a load that fails
  // halfway has something it could damage.
  auto prepare = [] {
    auto doc = std::make_unique<CUAODoc>();
    doc->AddRir(new CUAOMark);
    doc->rirSticker.strText = "unsaved text of the prototype, long enough to be allocated";
    doc->bNotified = 0;
    return doc;
  };
  std::unique_ptr<CUAODoc> doc = prepare();
  const Bytes before = StoredFile(*doc);
  // A failure either leaves the document as it was, with the error shown, or was absorbed
  // where a record may lose a picture it cannot hold, and the file loaded.
  const int failures = ForEachAllocationFailure([&] { LoadFrom(*doc, file); },
                                                [&](unsigned n) {
                                                  // Exactly one message box means the load gave up:
                                                  // the stored form must match the bytes taken before,
                                                  // and the document must still count as modified.
                                                  if (uao::RecordedMessageBoxes().size() == 1) {
                                                    EXPECT_EQ(StoredFile(*doc), before) << n;
                                                    EXPECT_EQ(doc->bModified, 1) << n;
                                                  } else {
                                                    EXPECT_TRUE(uao::RecordedMessageBoxes().empty()) << n;
                                                    // The 11 annotations of the file join the mark that
                                                    // was already there.
                                                    EXPECT_EQ(doc->lstRir.GetCount(), 12) << n;
                                                    EXPECT_EQ(doc->bModified, 0) << n;
                                                  }
                                                  uao::ClearRecordedMessageBoxes();
                                                  // Needed after an absorbed failure above all, as
                                                  // that document has already taken in the file's
                                                  // annotations.
                                                  doc = prepare();
                                                });
  EXPECT_GT(failures, 11);
  EXPECT_EQ(doc->lstRir.GetCount(), 12);
  EXPECT_EQ(doc->bModified, 0);
}

TEST_F(AllocationFailureTest, BlobReadersKeepWholeAnnotationsAndTheBlock) {
  CUAOList source;
  FillEveryKind(source);
  void* blob = nullptr;
  source.ListToMem(&blob);
  auto* block = static_cast<HGLOBAL>(blob);
  const Bytes bytes = BytesOf(block);

  CUAOList read;
  // A shortage ends the reading early but keeps the annotations already completed. They are
  // deleted after each failing run, so the count of the last run is its own.
  EXPECT_GT(ForEachAllocationFailure([&] { read.MemToList(block); },
                                     [&](unsigned n) {
                                       EXPECT_LE(read.GetCount(), 11) << n;
                                       read.DeleteContents();
                                     }),
            11);
  EXPECT_EQ(read.GetCount(), 11);

  CUAODoc doc;
  int added = 0;
  EXPECT_GT(ForEachAllocationFailure([&] { added = doc.AddRir(blob); },
                                     [&](unsigned n) {
                                       // Even after a shortage the returned number must agree with
                                       // what really entered the list.
                                       EXPECT_EQ(added, doc.lstRir.GetCount()) << n;
                                       EXPECT_LE(added, 11) << n;
                                       doc.DeleteRirContent();
                                     }),
            0);
  EXPECT_EQ(added, 11);

  CUAO* first = nullptr;
  ForEachAllocationFailure([&] { first = doc.MemToRir(blob); },
                           [&](unsigned /*n*/) {
                             // A failing run may return null or an annotation that the caller
                             // owns; deleting null does nothing.
                             delete first;
                             first = nullptr;
                           });
  ASSERT_NE(first, nullptr);
  // The first entry of the filled list is a plain CUAO, not one of the derived kinds.
  EXPECT_EQ(first->GetRuntimeClass(), RUNTIME_CLASS(CUAO));
  delete first;
  // All the readings above must have left the block's bytes untouched.
  EXPECT_EQ(BytesOf(block), bytes);
  doc.FreeMem(blob);
}

TEST_F(AllocationFailureTest, BlobWritersHandBackAValidList) {
  CUAOList list;
  FillEveryKind(list);
  void* blob = nullptr;
  const int failures = ForEachAllocationFailure([&] { list.ListToMem(&blob); },
                                                [&](unsigned n) {
                                                  if (blob != nullptr) {
                                                    // The first two bytes are the entry count. A failed
                                                    // write may hand back no block or one that counts
                                                    // zero entries, but not a half-written list.
                                                    const Bytes got = BytesOf(static_cast<HGLOBAL>(blob), 2);
                                                    EXPECT_EQ(got, (Bytes{0, 0})) << n;
                                                  }
                                                  CUAODoc().FreeMem(blob);
                                                  // Cleared so that the next check cannot take the
                                                  // freed block for the result of its own run.
                                                  blob = nullptr;
                                                });
  EXPECT_GT(failures, 0);
  CUAOList read;
  read.MemToList(blob);
  EXPECT_EQ(read.GetCount(), 11);
  CUAODoc doc;
  doc.FreeMem(blob);

  // The same loop for a single annotation; the blob of the complete run must read back as one.
  ForEachAllocationFailure([&] { doc.RirToMem(static_cast<CUAO*>(list.GetHead()), &blob); },
                           [&](unsigned /*n*/) {
                             doc.FreeMem(blob);
                             blob = nullptr;
                           });
  CUAO* copy = doc.MemToRir(blob);
  EXPECT_NE(copy, nullptr);
  delete copy;
  doc.FreeMem(blob);
}

TEST_F(AllocationFailureTest, CreationCommandsAddNothingWhenMemoryRunsOut) {
  const std::vector<std::function<void(CUAODoc&)>> commands = {
      [](CUAODoc& d) { d.OnNewMark(); },
      [](CUAODoc& d) { d.OnNewSticker(); },
      [](CUAODoc& d) { d.OnNewText(); },
      [](CUAODoc& d) { d.OnNewLine(); },
      [](CUAODoc& d) { d.OnNewStroke(); },
      [](CUAODoc& d) { d.OnNewHighlight(SCCVWPOStag{}, SCCVWPOStag{}); },
      [](CUAODoc& d) { d.OnNewTextStamp(); },
      [](CUAODoc& d) { d.OnNewBmpStamp(); },
      [](CUAODoc& d) { d.OnNewBookMark(SCCVWPOStag{}); },
  };
  for (size_t i = 0; i < commands.size(); ++i) {
    SCOPED_TRACE(i);
    auto doc = std::make_unique<CUAODoc>();
    // Filling the prototypes gives the stamp commands a text and a picture to duplicate, and so
    // more points at which memory can run out.
    doc->rirTextStamp.strRawText = "a raw text long enough to be allocated on its own";
    doc->rirBmpStampWithMask.hImage = TinyPicture();
    bool raised = false;
    // The document is deliberately not rebuilt between runs. Each failed command must leave it
    // empty and unmodified, so the single annotation at the end comes from the complete run.
    const int failures =
        ForEachAllocationFailure([&] { raised = RaisesOnlyMemoryException([&] { commands[i](*doc); }); },
                                 [&](unsigned n) {
                                   EXPECT_TRUE(raised) << n;
                                   EXPECT_TRUE(doc->lstRir.IsEmpty()) << n;
                                   EXPECT_EQ(doc->bModified, 0) << n;
                                 });
    EXPECT_GT(failures, 0);
    EXPECT_EQ(doc->lstRir.GetCount(), 1);
  }
}

}  // namespace
