// Two threads load, draw, burn and search documents of their own at the same time, and each
// gets exactly what it gets alone.
#include <gtest/gtest.h>

#include <thread>

#include "annotations/bmp_stamp.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/masked_stamp.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "annotations/text.h"
#include "annotations/text_stamp.h"
#include "page/burn.h"
#include "page/dib_block.h"
#include "page/document_io.h"
#include "page/render.h"
#include "platform/afx/file.h"
#include "tests/page/temp_folder.h"

namespace uao {
namespace {

// What one run of Work produced, in a form that can be compared between runs. The numbers start at
// -1, which no count of annotations equals, so a step that stored nothing stands out.
struct Outcome {
  std::vector<uint8_t> saved;
  std::vector<uint8_t> rendered;
  std::vector<uint8_t> burned;
  int found = -1;
  int missed = -1;
  int loaded = -1;
  int loadedBroken = -1;

  // The defaulted comparison takes in each field, so a field added later is compared between the
  // runs too.
  bool operator==(const Outcome&) const = default;
};

// A 2 x 2 picture of one colour as a packed 24-bit DIB.
HGLOBAL Picture(COLORREF colour) {
  // Two 24-bit pixels take 6 bytes and a DIB row is padded to a multiple of 4, so each of the two
  // rows takes 8 bytes after the header.
  std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + size_t{2} * 8, 0);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 2;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 24;
  std::memcpy(dib.data(), &header, sizeof header);
  for (size_t row = 0; row < 2; ++row) {
    for (size_t x = 0; x < 2; ++x) {
      BYTE* p = dib.data() + sizeof header + row * 8 + x * 3;
      // A 24-bit DIB stores blue first and red last.
      p[0] = GetBValue(colour);
      p[1] = GetGValue(colour);
      p[2] = GetRValue(colour);
    }
  }
  return NewBlock(dib);
}

// Every kind, placed and worded by `n` so that the two threads' documents differ.
void Fill(CUAODoc& doc, int n, const std::string& word) {
  // Work is run with 0 and 1, so the shift is 0 or 7 pixels.
  const int d = 7 * n;
  LOGFONTA font{};
  MakeDefaultLogFont(&font);
  auto* mark = new CUAOMark;
  mark->rcPos = CRect(5 + d, 5, 40 + d, 25);
  doc.AddRir(mark);
  auto* line = new CUAOLine;
  // The line climbs from y 70 to 40 for the first document and from 63 to 47 for the second, so
  // the slope differs as well as the place.
  line->rcPos = CRect(10, 70 - d, 110, 40 + d);
  line->iPenWidth = 3 + n;
  line->iArrowStyle = 3;
  doc.AddRir(line);
  auto* stroke = new CUAOStroke;
  stroke->rcPos = CRect(60, 5, 110, 35);
  stroke->arrPoint.Add(CPoint(1, 1 + d));
  stroke->arrPoint.Add(CPoint(45, 25 - d));
  doc.AddRir(stroke);
  auto* stamp = new CUAOBmpStamp;
  stamp->hDib = Picture(RGB(0, 200, 0));
  stamp->rcPos = CRect(80 + d, 60, 100 + d, 80);
  doc.AddRir(stamp);
  auto* seal = new CUAOBmpStampWithMask;
  seal->hImage = Picture(RGB(200, 0, 200));
  seal->hMask = Picture(RGB(0, 0, 0));
  seal->rcPos = CRect(5, 60, 25, 80);
  doc.AddRir(seal);
  CString text(word.c_str());
  auto* note = new CUAOSticker(text, font);
  note->rcPos = CRect(30 + d, 30, 30 + d, 30);
  doc.AddRir(note);
  auto* remark = new CUAOText(&font, RGB(0, 0, 200));
  remark->SetText(text);
  remark->rcPos = CRect(50, 45 + d, 50, 45 + d);
  doc.AddRir(remark);
  auto* approved = new CUAOTextStamp(&font, &text, RGB(200, 0, 0), 0x00008080);
  approved->FormatText(0);
  approved->rcPos = CRect(70, 20 + d, 70, 20 + d);
  doc.AddRir(approved);
}

// Takes one document through encoding, reading, rendering, burning, saving, searching and loading.
// Everything it works on is local apart from the file it saves, so two runs with different n share
// only what the library itself shares.
Outcome Work(int n, const std::string& folder) {
  const std::string word = n == 0 ? "alpha" : "beta";
  Outcome outcome;
  CUAODoc made;
  Fill(made, n, word);
  outcome.saved = EncodeDocument(made).Value();
  // The later steps use the document read back from the bytes, not the one that was filled, so
  // reading affects each later result.
  const LoadedDocument loaded = ReadDocument(outcome.saved, word).Value();

  const PageImage page = PageImage::Blank(120, 90, 24, 100).Value();
  RenderOptions options;
  options.zoom = 150;
  outcome.rendered = RenderPage(*loaded.doc, page, options).Value().Encode(ImageFormat::kBmp).Value();
  // The burned page has 8 bits per pixel while the rendered one has 24, so the two steps cover
  // both a palette page and a true-colour page.
  PageImage burned = PageImage::Blank(120, 90, 8, 100).Value();
  (void)BurnPage(*loaded.doc, burned).Value();
  outcome.burned = burned.Encode(ImageFormat::kBmp).Value();

  // The word is part of the file name, so the threads write alpha.rir and beta.rir and do not
  // overwrite each other's file.
  const std::string path = folder + "/" + word + ".rir";
  SaveDocument(*loaded.doc, path).Value();
  CUAODoc searcher;
  outcome.found = searcher.Find(path.c_str(), word.c_str(), 0);
  outcome.missed = searcher.Find(path.c_str(), "gamma", 1);

  // The interface's Load, of the file and of a broken one, which it reports by message box.
  CFile file(path.c_str(), CFile::modeRead);
  CUAODoc viaLoad;
  viaLoad.Load(file);
  outcome.loaded = viaLoad.lstRir.GetCount();
  // The first 40 bytes are the start of a real document cut short. The copy must live as long as
  // the memory file that reads from it.
  const std::vector<uint8_t> broken(outcome.saved.begin(), outcome.saved.begin() + 40);
  CMemFile cut(const_cast<BYTE*>(broken.data()), static_cast<UINT>(broken.size()));
  CUAODoc brokenLoad;
  brokenLoad.Load(cut);
  outcome.loadedBroken = brokenLoad.lstRir.GetCount();
  return outcome;
}

TEST(Threads, TwoDocumentsAtOnceGiveWhatEachGivesAlone) {
  testing::TempFolder dir;
  // Joining an empty name gives the folder itself as a string, which Work extends with the file
  // name.
  const std::string folder = dir / "";
  // These runs follow one another on one thread and are the reference for the rounds below.
  const Outcome alone[2] = {Work(0, folder), Work(1, folder)};
  ASSERT_EQ(alone[0].found, 1);
  ASSERT_EQ(alone[1].found, 1);
  ASSERT_EQ(alone[0].missed, 0);
  // Fill adds eight annotations, and all of them must come back. The broken file must leave its
  // document empty.
  ASSERT_EQ(alone[0].loaded, 8);
  ASSERT_EQ(alone[0].loadedBroken, 0);
  // If both documents looked the same, a mix-up between the threads would go unnoticed.
  ASSERT_NE(alone[0].rendered, alone[1].rendered);
  // A race need not show each time, so the pair is run three times.
  for (int round = 0; round < 3; ++round) {
    Outcome together[2];
    std::thread first([&] { together[0] = Work(0, folder); });
    std::thread second([&] { together[1] = Work(1, folder); });
    // Each thread writes its own element, and both are joined before the elements are read or go
    // out of scope.
    first.join();
    second.join();
    EXPECT_TRUE(together[0] == alone[0]) << "round " << round;
    EXPECT_TRUE(together[1] == alone[1]) << "round " << round;
  }
}

}  // namespace
}  // namespace uao
