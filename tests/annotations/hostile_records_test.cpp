// Damaged records of every kind load or fail with the class library's exceptions; a record
// that loads stores again into a record that loads back the same.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "annotations/bmp_stamp.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/masked_stamp.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "annotations/text.h"
#include "annotations/text_stamp.h"
#include "platform/afx/exceptions.h"
#include "platform/win/global_memory.h"
#include "tests/annotations/record_bytes.h"

namespace {

using uao::annotations::testing::Bytes;
using uao::annotations::testing::Hex;
using uao::annotations::testing::Load;
using uao::annotations::testing::Store;

// CreateObject returns a new heap object, which the unique_ptr takes over. The cast needs a class
// derived from CUAO, which holds for the kinds listed in this test.
std::unique_ptr<CUAO> Make(const CRuntimeClass* runtime) {
  return std::unique_ptr<CUAO>(static_cast<CUAO*>(runtime->CreateObject()));
}

// A record of the kind with some content: texts, points, a picture.
Bytes SampleRecord(const CRuntimeClass* runtime) {
  std::unique_ptr<CUAO> a = Make(runtime);
  a->rcPos = {1, 2, 300, 400};
  // Each cast gives null unless the object is of that C++ type, so a kind that matches none keeps
  // just its rectangle as content.
  if (auto* note = dynamic_cast<CUAOSticker*>(a.get())) note->strText = "note\r\ntext";
  if (auto* text = dynamic_cast<CUAOText*>(a.get())) text->strText = "free text";
  if (auto* stamp = dynamic_cast<CUAOTextStamp*>(a.get())) {
    stamp->strRawText = "%d";
    stamp->strText = "1/2/2003";
  }
  if (auto* stroke = dynamic_cast<CUAOStroke*>(a.get())) {
    for (int i = 0; i < 6; ++i) stroke->arrPoint.Add(CPoint(i, 2 * i));
  }
  // One pixel of 24 bits: the 40-byte header and a row of 3 bytes padded to 4, 44 bytes in all.
  const Bytes dib =
      Hex("28 00 00 00 01 00 00 00 01 00 00 00 01 00 18 00 00 00 00 00 00 00 00 00"
          " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 02 03 00");
  // Allocates a new block on each call, because the masked stamp owns its picture and its mask
  // separately.
  auto block = [&dib] {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    std::memcpy(GlobalLock(h), dib.data(), dib.size());
    GlobalUnlock(h);
    return h;
  };
  if (auto* stamp = dynamic_cast<CUAOBmpStamp*>(a.get())) stamp->hDib = block();
  if (auto* stamp = dynamic_cast<CUAOBmpStampWithMask*>(a.get())) {
    stamp->hImage = block();
    stamp->hMask = block();
  }
  return Store(*a);
}

TEST(HostileRecordsTest, MutatedRecordsLoadOrRaise) {
  const CRuntimeClass* kinds[] = {
      RUNTIME_CLASS(CUAO),
      RUNTIME_CLASS(CUAOMark),
      RUNTIME_CLASS(CUAOTextHighlight),
      RUNTIME_CLASS(CUAOBookMark),
      RUNTIME_CLASS(CUAOSticker),
      RUNTIME_CLASS(CUAOText),
      RUNTIME_CLASS(CUAOLine),
      RUNTIME_CLASS(CUAOStroke),
      RUNTIME_CLASS(CUAOTextStamp),
      RUNTIME_CLASS(CUAOBmpStamp),
      RUNTIME_CLASS(CUAOBmpStampWithMask),
  };
  const size_t live = uao::win::LiveGlobalBlocks();
  // The fixed seed makes each run use the same damage, so a reported round can be repeated. The
  // kinds share the generator, so changing their order or the number of rounds changes the damage
  // for those that follow.
  std::mt19937 random(20030101);
  for (const CRuntimeClass* kind : kinds) {
    const Bytes sample = SampleRecord(kind);
    for (int round = 0; round < 400; ++round) {
      Bytes bytes = sample;
      const int changes = 1 + static_cast<int>(random() % 4);
      for (int i = 0; i < changes; ++i) {
        // The index is below the size, so the resize further down can only shorten the record,
        // down to nothing when it is 0.
        const size_t at = random() % bytes.size();
        switch (random() % 3) {
          case 0:
            bytes[at] = static_cast<BYTE>(random());
            break;
          case 1:
            bytes[at] = 0xFF;
            break;
          default:
            bytes.resize(at);
            break;
        }
        // An empty record has no byte left to change, and the next remainder by its size would
        // divide by zero.
        if (bytes.empty()) break;
      }
      std::unique_ptr<CUAO> loaded = Make(kind);
      // Either of the two library exceptions is a valid outcome. One of another type would leave
      // the test body and fail the test.
      try {
        const size_t left = Load(*loaded, bytes);
        const Bytes stored = Store(*loaded);
        std::unique_ptr<CUAO> again = Make(kind);
        // A damaged record may load with other values than the sample, so the sample is no
        // yardstick. What must hold is that the stored form loads completely and stores again to
        // the same bytes.
        EXPECT_EQ(Load(*again, stored), 0u) << kind->m_lpszClassName << " round " << round;
        EXPECT_EQ(Store(*again), stored) << kind->m_lpszClassName << " round " << round;
        EXPECT_LE(left, bytes.size());
      } catch (const CArchiveException&) {
      } catch (const CMemoryException&) {
      }
    }
  }
  // The objects of each round are destroyed by now, including those whose load raised halfway, so
  // a block still alive was leaked.
  EXPECT_EQ(uao::win::LiveGlobalBlocks(), live);
}

}  // namespace
