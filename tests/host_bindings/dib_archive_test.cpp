/*
 * Checks how a DIB is stored in and loaded from a CArchive: a 32-bit length followed by that many
 * bytes of a BMP file. Store collects what SaveDIBArchiveFile writes, while Record builds the same
 * form by hand so that damaged files can be put in it. Loading then feeds the bytes to
 * ReadDIBArchiveFile. Many tests place a marker behind the record and read it afterwards, because
 * a picture that is refused must not shift whatever the archive holds next. When the data ends
 * early, the archive has to be at its end instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host_bindings/support.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/win/global_memory.h"
#include "tests/host_bindings/codecs/test_support.h"

namespace {

using uao::codecs::testing::BmpFile;
using uao::codecs::testing::BmpLayout;
using uao::codecs::testing::ByteString;
using uao::codecs::testing::Owned;
using uao::codecs::testing::PackedDib;
using uao::codecs::testing::Put32;

// Written behind records as a plain int. If a read stops too early or too late, other bytes are
// taken for it and the comparison fails.
constexpr int kMarker = 0x5A5A1234;

// Spaces are dropped first, so digits can be grouped by field. Bytes are taken from left to right,
// which means numbers must be spelled low byte first: 3E000000 is 62.
ByteString Hex(const std::string& text) {
  ByteString out;
  std::string digits;
  for (char c : text)
    if (c != ' ') digits += c;
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

ByteString Store(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    // Closing flushes the archive's buffer into the file; before that, GetLength could miss bytes
    // still waiting there.
    ar.Close();
  }
  ByteString out(static_cast<size_t>(file.GetLength()));
  // Writing left the position at the end, so it has to go back before the bytes can be read.
  file.SeekToBegin();
  file.Read(out.data(), static_cast<UINT>(out.size()));
  return out;
}

// A loading archive over a copy of the bytes.
class Loading {
 public:
  explicit Loading(ByteString bytes)
      : bytes_(std::move(bytes)), file_(bytes_.data(), static_cast<UINT>(bytes_.size())), ar_(&file_, CArchive::load) {}
  CArchive& Ar() { return ar_; }
  // The bytes left after the reads so far.
  size_t Left() {
    // Asking for one byte more than the whole input means the request can't be filled, so the
    // count returned is what was left. The call also uses those bytes up, so a second one gives 0.
    ByteString rest(bytes_.size() + 1);
    return ar_.Read(rest.data(), static_cast<UINT>(rest.size()));
  }

 private:
  // The order of these members matters: file_ is set up on the buffer of bytes_, and ar_ on file_.
  // Members are initialised as declared and destroyed in reverse, so each outlives its user.
  ByteString bytes_;
  CMemFile file_;
  CArchive ar_;
};

// Slack adds zero bytes behind the DIB, as when a block is larger than the picture in it.
HGLOBAL Block(const ByteString& bytes, size_t slack = 0) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size() + slack);
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Copies the full GlobalSize, so a comparison with the packed DIB also fails if the block has
// extra bytes at its end.
ByteString BytesOf(HGLOBAL block) {
  const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
  ByteString out(p, p + GlobalSize(block));
  GlobalUnlock(block);
  return out;
}

// A length prefix in front of bytes, as a stored picture.
ByteString Record(const ByteString& file) {
  ByteString out;
  Put32(out, static_cast<uint32_t>(file.size()));
  out.insert(out.end(), file.begin(), file.end());
  return out;
}

// Takes the bytes by value, so the caller's record stays without a marker.
ByteString WithMarker(ByteString bytes) {
  Put32(bytes, static_cast<uint32_t>(kMarker));
  return bytes;
}

// 2 x 1, 24 bits: pixels (B, G, R) 01 02 03 and 04 05 06, then two bytes of row padding.
const BmpLayout kTwoPixels{40, 2, 1, 24, BI_RGB, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0}};

TEST(SaveDIBArchiveFile, WritesTheLengthAndABmpFileOfTheBlock) {
  // n = 14 + 48 = 62; bfOffBits = 14 + 40 = 54; the block's 16 bytes of slack are not written.
  Owned dib(Block(PackedDib(kTwoPixels), 16));
  BOOL written = FALSE;
  const ByteString bytes = Store([&](CArchive& ar) { written = SaveDIBArchiveFile(dib.Get(), ar); });
  EXPECT_TRUE(written);
  // 3E is 62, once as the record's length and once as the size inside the BMP header. 36 is 54,
  // the pixel offset, and 130B0000 is 0x0B13 = 2835 pixels per metre.
  EXPECT_EQ(bytes, Hex("3E000000"
                       "424D 3E000000 00000000 36000000"
                       "28000000 02000000 01000000 0100 1800 00000000 08000000 130B0000 130B0000 00000000 00000000"
                       "010203 040506 0000"));
}

TEST(SaveDIBArchiveFile, WritesAnEmptyRecordForNoPictureOrAnInvalidOne) {
  // The first four bytes give a header size of 12, which is none of 40, 108 and 124.
  Owned junk(Block(Hex("0C000000 01000100")));
  for (HGLOBAL dib : {static_cast<HGLOBAL>(nullptr), junk.Get()}) {
    // Starts as the opposite of the expected result, so FALSE can only come from the call.
    BOOL written = TRUE;
    const ByteString bytes = Store([&](CArchive& ar) { written = SaveDIBArchiveFile(dib, ar); });
    EXPECT_FALSE(written);
    // A zero length is still written, so a reader that expects a record at this place finds one.
    EXPECT_EQ(bytes, Hex("00000000"));
  }
}

// One bottom-up, uncompressed picture for each of 1, 4, 8, 24 and 32 bits. A colour count of 0
// stands for the full table, 2 entries at 1 bit and 16 at 4 bits; the 8-bit picture names its 3
// colours instead.
std::vector<BmpLayout> PlainPictures() {
  ByteString ramp16;
  // Gives sixteen even greys from 0x000000 to 15 * 0x111111 = 0xFFFFFF, with the fourth byte of
  // each entry staying zero.
  for (int i = 0; i < 16; ++i) Put32(ramp16, static_cast<uint32_t>(i * 0x111111));
  return {
      {40, 9, 2, 1, BI_RGB, 0, {}, Hex("00000000 FFFFFF00"), Hex("A5800000 5A000000")},
      {40, 3, 1, 4, BI_RGB, 0, {}, ramp16, Hex("12300000")},
      {40, 2, 2, 8, BI_RGB, 3, {}, Hex("0000FF00 00FF0000 FF000000"), Hex("00010000 02000000")},
      kTwoPixels,
      {40, 1, 2, 32, BI_RGB, 0, {}, {}, Hex("01020300 04050600")},
  };
}

TEST(ReadDIBArchiveFile, GivesBackEveryPlainBlockByteForByte) {
  for (const BmpLayout& layout : PlainPictures()) {
    const ByteString dib = PackedDib(layout);
    // The five spare bytes must not reach the archive: the blocks read back are compared with the
    // DIB alone.
    Owned block(Block(dib, 5));
    // Two records in a row show that the first read ends exactly where the second begins.
    const ByteString bytes = Store([&](CArchive& ar) {
      SaveDIBArchiveFile(block.Get(), ar);
      SaveDIBArchiveFile(block.Get(), ar);
      ar << kMarker;
    });
    Loading in(bytes);
    Owned first(ReadDIBArchiveFile(in.Ar()));
    Owned second(ReadDIBArchiveFile(in.Ar()));
    ASSERT_TRUE(first) << layout.bits << " bits";
    ASSERT_TRUE(second) << layout.bits << " bits";
    EXPECT_EQ(BytesOf(first.Get()), dib) << layout.bits << " bits";
    EXPECT_EQ(BytesOf(second.Get()), dib) << layout.bits << " bits";
    int marker = 0;
    in.Ar() >> marker;
    EXPECT_EQ(marker, kMarker) << "the archive stands right after each picture";
  }
}

// Out of memory is said as such, not taken for a picture that cannot be read, and the archive
// still stands right after the record: for a plain picture, copied as it is, and for a
// run-length one, decoded into a new block.
TEST(ReadDIBArchiveFile, RaisesTheMemoryExceptionWhenThePictureCannotBeHeld) {
  const BmpLayout rle{40, 2, 1, 8, BI_RLE8, 2, {}, Hex("00000000 0000FF00"), Hex("0201 0000 0001")};
  const ByteString records[] = {Record(BmpFile(PlainPictures().front())), Record(BmpFile(rle))};
  for (const ByteString& record : records) {
    Loading in(WithMarker(record));
    // Set only once the archive is ready, and put back to 0 straight after the try block, so that
    // the checks that follow and later tests don't run under it.
    uao::win::FailGlobalAllocationAfter(1);
    bool raised = false;
    try {
      Owned lost(ReadDIBArchiveFile(in.Ar()));
    } catch (const CMemoryException&) {
      raised = true;
    }
    uao::win::FailGlobalAllocationAfter(0);
    // The loop variable is a reference, so its address equals the start of the array for the first
    // record only.
    EXPECT_TRUE(raised) << (&record == records ? "plain" : "run-length");
    int marker = 0;
    in.Ar() >> marker;
    EXPECT_EQ(marker, kMarker);
  }
}

TEST(ReadDIBArchiveFile, ConvertsOtherBmpFilesAsOpenDibDoes) {
  // Top-down rows (01 02 03) over (04 05 06) become bottom-up; run-length 8 bits: two of
  // index 1, end of line, end of bitmap.
  const BmpLayout topDown{40, 1, -2, 24, BI_RGB, 0, {}, {}, Hex("01020300 04050600")};
  const BmpLayout rle{40, 2, 1, 8, BI_RLE8, 2, {}, Hex("00000000 0000FF00"), Hex("0201 0000 0001")};
  struct Case {
    BmpLayout layout;
    ByteString pixels;  // as stored afterwards, bottom row first
  };
  // The top-down rows change places, each keeping its padding byte. The run of two index-1 pixels
  // becomes 01 01 plus two bytes that fill the row to four.
  const Case cases[] = {{topDown, Hex("04050600 01020300")}, {rle, Hex("01010000")}};
  for (const Case& c : cases) {
    Loading in(WithMarker(Record(BmpFile(c.layout))));
    Owned dib(ReadDIBArchiveFile(in.Ar()));
    ASSERT_TRUE(dib) << c.layout.bits;
    const BITMAPINFOHEADER h = uao::codecs::testing::HeaderOf(dib.Get());
    EXPECT_EQ(h.biCompression, BI_RGB);
    EXPECT_GT(h.biHeight, 0);
    const ByteString bytes = BytesOf(dib.Get());
    // Pixels are the last part of a packed DIB, so counting back from the end works whatever the
    // size of the header and colour table.
    EXPECT_EQ(ByteString(bytes.end() - static_cast<ptrdiff_t>(c.pixels.size()), bytes.end()), c.pixels);
    int marker = 0;
    in.Ar() >> marker;
    EXPECT_EQ(marker, kMarker);
  }
}

// Starts from a new valid 62-byte file on each call, so the damage of one case can't carry over
// into another.
ByteString Changed(const std::function<void(ByteString&)>& change) {
  ByteString file = BmpFile(kTwoPixels);
  change(file);
  return file;
}

// Overwrites four bytes in place, low byte first: 12345 is 0x3039 and becomes 39 30 00 00. The
// caller must keep at + 4 within the array.
void Set32(ByteString& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(ReadDIBArchiveFile, SkipsAPictureItCannotDecodeAndStandsRightAfterIt) {
  // Offsets in the BMP file: 10 bfOffBits, 14 biSize, 18 biWidth, 22 biHeight, 28 biBitCount,
  // 30 biCompression, 46 biClrUsed.
  struct Case {
    ByteString file;
    const char* why;
  };
  // Each file sits in a record whose length is right, so only the picture is at fault. Three rows,
  // for example, need 3 * 8 = 24 pixel bytes where the file has 8, and the height 0x80000000 is
  // -2^31, which has no positive counterpart in 32 bits.
  const Case cases[] = {
      {Hex("00112233445566778899"), "ten bytes of junk"},
      {Changed([](ByteString& f) { f[0] = 'X'; }), "no BM signature"},
      {Changed([](ByteString& f) { Set32(f, 14, 12345); }), "header size"},
      {Changed([](ByteString& f) { Set32(f, 18, 0); }), "zero width"},
      {Changed([](ByteString& f) { Set32(f, 18, 70000); }), "width beyond the cap"},
      {Changed([](ByteString& f) { Set32(f, 22, 3); }), "more rows than the data"},
      {Changed([](ByteString& f) { Set32(f, 22, 0x80000000); }), "the most negative height"},
      {Changed([](ByteString& f) { f[28] = 7; }), "bit count 7"},
      {Changed([](ByteString& f) { Set32(f, 30, 9); }), "unknown compression"},
      {Changed([](ByteString& f) { Set32(f, 10, 0xFFFFFFF0); }), "pixel offset beyond the file"},
      {Changed([](ByteString& f) {
         // The bit count is a 16-bit field whose high byte is already zero, so setting the low
         // byte is enough. Eight bits can index at most 256 colours.
         f[28] = 8;
         Set32(f, 46, 300);
       }),
       "300 colours for 8 bits"},
      {Changed([](ByteString& f) { f.resize(f.size() - 1); }), "a pixel byte missing"},
      {Changed([](ByteString& f) {
         // 20000 x 20000 run-length pixels: more than 2^28, refused before allocating.
         Set32(f, 18, 20000);
         Set32(f, 22, 20000);
         f[28] = 8;
         Set32(f, 30, BI_RLE8);
         // Offset 34 is biSizeImage, the byte count of the compressed data.
         Set32(f, 34, 2);
       }),
       "run-length picture beyond the pixel cap"},
  };
  for (const Case& c : cases) {
    Loading in(WithMarker(Record(c.file)));
    EXPECT_EQ(ReadDIBArchiveFile(in.Ar()), nullptr) << c.why;
    int marker = 0;
    in.Ar() >> marker;
    EXPECT_EQ(marker, kMarker) << c.why;
  }
  // Here nothing is damaged: a length of 0 means no picture, and only the four length bytes are
  // used up.
  Loading empty(WithMarker(Hex("00000000")));
  EXPECT_EQ(ReadDIBArchiveFile(empty.Ar()), nullptr) << "an empty record";
  int marker = 0;
  empty.Ar() >> marker;
  EXPECT_EQ(marker, kMarker);
}

TEST(ReadDIBArchiveFile, FailsAtEveryCutOfARecord) {
  const ByteString record = Record(BmpFile(kTwoPixels));
  // The record has 4 + 62 = 66 bytes. Cuts 0 to 3 break the length itself and cuts 4 to 65 the BMP
  // file; in both ranges the result must be null, with no exception leaving the call.
  for (size_t cut = 0; cut < record.size(); ++cut) {
    Loading in(ByteString(record.begin(), record.begin() + static_cast<ptrdiff_t>(cut)));
    EXPECT_EQ(ReadDIBArchiveFile(in.Ar()), nullptr) << "cut at " << cut;
    EXPECT_EQ(in.Left(), 0u) << "cut at " << cut << ": the archive is at its end";
  }
  Loading whole(record);
  Owned dib(ReadDIBArchiveFile(whole.Ar()));
  EXPECT_TRUE(dib);
}

TEST(ReadDIBArchiveFile, NeverTrustsALengthBeyondTheDataOrTheCap) {
  const ByteString picture = BmpFile(kTwoPixels);
  // Only 62 bytes follow each of these lengths. The cap itself is listed because a permitted
  // length can still exceed the data, and the last entry, 63, is too long by a single byte.
  const uint32_t lengths[] = {0xFFFFFFFF, kMaxArchivedDibBytes + 1, kMaxArchivedDibBytes, 0x7FFFFFFF,
                              static_cast<uint32_t>(picture.size()) + 1};
  for (uint32_t n : lengths) {
    ByteString bytes;
    Put32(bytes, n);
    bytes.insert(bytes.end(), picture.begin(), picture.end());
    Loading in(bytes);
    EXPECT_EQ(ReadDIBArchiveFile(in.Ar()), nullptr) << n;
    EXPECT_EQ(in.Left(), 0u) << n << ": the bytes present are consumed";
  }
}

// A file of `head`, then `fill` generated bytes, then `tail`, made up as it is read so that
// a record larger than the cap needs no memory in the test either.
class GeneratedFile : public CFile {
 public:
  GeneratedFile(ByteString head, ULONGLONG fill, ByteString tail)
      : head_(std::move(head)), fill_(fill), tail_(std::move(tail)) {}
  UINT Read(void* buffer, UINT count) override {
    auto* out = static_cast<uint8_t*>(buffer);
    UINT done = 0;
    // One request can span several parts, so each pass copies from one part up to its end. With a
    // 4-byte head and a request for 100 bytes, the first pass gives 4 and the second 96 of the
    // fill. Fewer bytes than asked for are returned only at the end of the file.
    while (done < count && position_ < GetLength()) {
      const ULONGLONG fillEnd = head_.size() + fill_;
      const UINT want = count - done;
      UINT step = 0;
      if (position_ < head_.size()) {
        // The minimum is taken in 64 bits because the rest of a part may not fit a UINT; the
        // result does, being no larger than want.
        step = static_cast<UINT>(std::min<ULONGLONG>(want, head_.size() - position_));
        std::memcpy(out + done, head_.data() + position_, step);
      } else if (position_ < fillEnd) {
        step = static_cast<UINT>(std::min<ULONGLONG>(want, fillEnd - position_));
        // Four fill bytes read as 0xEEEEEEEE, so stopping inside the fill can't be mistaken for
        // the marker.
        std::memset(out + done, 0xEE, step);
      } else {
        step = static_cast<UINT>(std::min<ULONGLONG>(want, GetLength() - position_));
        std::memcpy(out + done, tail_.data() + (position_ - fillEnd), step);
      }
      done += step;
      position_ += step;
    }
    return done;
  }
  ULONGLONG Seek(LONGLONG offset, UINT from) override {
    const ULONGLONG base = from == begin ? 0 : from == current ? position_ : GetLength();
    // A negative offset wraps when made unsigned, and the sum wraps back: 10 with -4 gives 6.
    // Nothing limits the position, but past the end Read returns 0.
    position_ = base + static_cast<ULONGLONG>(offset);
    return position_;
  }
  ULONGLONG GetPosition() const override { return position_; }
  ULONGLONG GetLength() const override { return head_.size() + fill_ + tail_.size(); }
  // No system handle stands behind this file, so closing has nothing to release.
  void Close() override {}
  void Abort() override {}

 private:
  ByteString head_;
  ULONGLONG fill_;
  ByteString tail_;
  ULONGLONG position_ = 0;
};

TEST(ReadDIBArchiveFile, StepsOverARecordBeyondTheCapWithoutHoldingIt) {
  // Widened before adding, so the sum is formed in 64 bits; it must still fit the 32-bit length
  // field written below.
  const ULONGLONG n = ULONGLONG{kMaxArchivedDibBytes} + 1;
  ByteString head;
  Put32(head, static_cast<uint32_t>(n));
  // The marker is the whole tail, so it can be read only after exactly n fill bytes have been
  // passed.
  GeneratedFile file(head, n, WithMarker({}));
  // The last argument sets the archive's buffer to 1 MiB.
  CArchive ar(&file, CArchive::load, 1 << 20);
  EXPECT_EQ(ReadDIBArchiveFile(ar), nullptr);
  int marker = 0;
  ar >> marker;
  EXPECT_EQ(marker, kMarker);
}

}  // namespace
