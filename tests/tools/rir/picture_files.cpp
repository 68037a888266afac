/*
 * Makes, reads and writes pictures held as packed DIBs in global memory, and writes annotation
 * files through the library's document. A Picture checks its block once, keeps the resulting
 * layout and works out pixel positions from it. It also holds one lock on the block for as long as
 * it owns it, which the pixel methods rely on. The makers allocate a block, wrap it in a Picture,
 * fill it through SetValue and hand back either the Picture or the released block. Failures
 * surface as std::runtime_error.
 */
#include "tests/tools/rir/picture_files.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include "document/doc.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/win/global_memory.h"

namespace uao::rir::testing {
namespace {

codecs::DibLayout LayoutOf(HGLOBAL block) {
  std::string why;
  auto layout = codecs::ValidateDib(block, &why);
  if (!layout) throw std::runtime_error("not a valid picture: " + why);
  return *layout;
}

HGLOBAL NewBlock(int width, int height, int bitCount, uint32_t colours) {
  std::string why;
  HGLOBAL block = codecs::AllocateDib(width, height, static_cast<uint16_t>(bitCount), colours, &why);
  if (block == nullptr) throw std::runtime_error("cannot make a picture: " + why);
  return block;
}

}  // namespace

// The lock taken here stays until the destructor or Release, so a pointer from Bytes() remains
// good after its own unlock. The layout is checked first, and an invalid block raises before a
// lock is taken.
Picture::Picture(HGLOBAL block) : block_(block), layout_(LayoutOf(block)) { GlobalLock(block_); }

Picture::~Picture() {
  if (block_ == nullptr) return;
  GlobalUnlock(block_);
  GlobalFree(block_);
}

// The block moves together with its lock. The source is left with null, which makes its destructor
// do nothing.
Picture::Picture(Picture&& other) noexcept : block_(std::exchange(other.block_, nullptr)), layout_(other.layout_) {}

HGLOBAL Picture::Release() {
  // This gives back the constructor's lock, so the caller receives the block unlocked and has to
  // free it or pass it on.
  GlobalUnlock(block_);
  return std::exchange(block_, nullptr);
}

// Each call adds a lock, which the caller must match with one GlobalUnlock.
uint8_t* Picture::Bytes() const { return static_cast<uint8_t*>(GlobalLock(block_)); }

DWORD Picture::DpmX() const {
  const uint8_t* bytes = Bytes();
  DWORD dpm = reinterpret_cast<const BITMAPINFOHEADER*>(bytes)->biXPelsPerMeter;
  GlobalUnlock(block_);
  return dpm;
}

std::vector<RGBQUAD> Picture::Table() const {
  const RGBQUAD* colours = codecs::DibColors(Bytes(), layout_);
  std::vector<RGBQUAD> table(colours, colours + layout_.colorCount);
  GlobalUnlock(block_);
  return table;
}

// The row pointer is used after the unlock, which works because the constructor's lock still
// holds. The coordinates are not checked, so they must lie inside the picture.
uint32_t Picture::Value(int x, int y) const {
  const uint8_t* row = codecs::DibRow(Bytes(), layout_, static_cast<uint32_t>(y));
  GlobalUnlock(block_);
  const auto ux = static_cast<uint32_t>(x);
  switch (layout_.bitCount) {
    case 1:
      // The leftmost pixel is the top bit: x = 10 reads byte 1, shifted right by 5.
      return (row[ux / 8] >> (7 - ux % 8)) & 1u;
    case 4:
      // An even x is the high half of the byte, so x = 5 reads the low half of byte 2.
      return (row[ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 0xFu;
    case 8:
      return row[ux];
    default: {
      const uint8_t* p = row + size_t{ux} * (layout_.bitCount / 8u);
      // Bytes are stored blue, green, red. In a 32-bit picture the step is four and the fourth
      // byte is ignored.
      return RGB(p[2], p[1], p[0]);
    }
  }
}

COLORREF Picture::Colour(int x, int y) const {
  const uint32_t v = Value(x, y);
  if (layout_.bitCount > 8) return v;
  // An index past the table raises instead of reading pixel data as a colour.
  if (v >= layout_.colorCount) throw std::runtime_error("a pixel beyond the colour table");
  const RGBQUAD c = codecs::DibColors(Bytes(), layout_)[v];
  GlobalUnlock(block_);
  return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

void Picture::SetValue(int x, int y, uint32_t value) {
  uint8_t* row = codecs::DibRow(Bytes(), layout_, static_cast<uint32_t>(y));
  GlobalUnlock(block_);
  const auto ux = static_cast<uint32_t>(x);
  switch (layout_.bitCount) {
    case 1: {
      const auto bit = static_cast<uint8_t>(0x80u >> (ux % 8));
      row[ux / 8] = static_cast<uint8_t>(value != 0 ? row[ux / 8] | bit : row[ux / 8] & ~bit);
      break;
    }
    case 4: {
      const uint32_t shift = ux % 2 == 0 ? 4 : 0;
      // The value must be below 16: at an odd x a larger one would spill into the pixel to its
      // left.
      row[ux / 2] = static_cast<uint8_t>((row[ux / 2] & ~(0xFu << shift)) | (value << shift));
      break;
    }
    case 8:
      row[ux] = static_cast<uint8_t>(value);
      break;
    default: {
      uint8_t* p = row + size_t{ux} * (layout_.bitCount / 8u);
      p[0] = static_cast<uint8_t>(GetBValue(value));
      p[1] = static_cast<uint8_t>(GetGValue(value));
      p[2] = static_cast<uint8_t>(GetRValue(value));
    }
  }
}

Picture MakePage(int width, int height, int bitCount, const std::vector<RGBQUAD>& table,
                 const std::function<uint32_t(int, int)>& value) {
  // The table's size is passed on as the number of colours, so a true-colour page comes with an
  // empty table.
  Picture page(NewBlock(width, height, bitCount, static_cast<uint32_t>(table.size())));
  auto* bytes = static_cast<uint8_t*>(GlobalLock(page.Handle()));
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(bytes);
  header->biXPelsPerMeter = kPageDpm;
  header->biYPelsPerMeter = kPageDpm;
  if (!table.empty()) std::memcpy(bytes + header->biSize, table.data(), table.size() * sizeof(RGBQUAD));
  GlobalUnlock(page.Handle());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) page.SetValue(x, y, value(x, y));
  return page;
}

// There must be at least one row, and no row shorter than the first, which sets the width. The
// returned block belongs to the caller.
HGLOBAL MakeStampPicture(const std::vector<std::vector<COLORREF>>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows.front().size());
  Picture picture(NewBlock(width, height, 24, 0));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      picture.SetValue(x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
    }
  return picture.Release();
}

HGLOBAL MakeStampMask(const std::vector<std::vector<uint8_t>>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows.front().size());
  std::vector<RGBQUAD> ramp(256);
  // Index i holds grey i, so the levels given can be stored directly as pixel values.
  for (int i = 0; i < 256; ++i) {
    const auto level = static_cast<BYTE>(i);
    ramp[static_cast<size_t>(i)] = RGBQUAD{level, level, level, 0};
  }
  return MakePage(width, height, 8, ramp,
                  [&](int x, int y) { return rows[static_cast<size_t>(y)][static_cast<size_t>(x)]; })
      .Release();
}

void WritePicture(const Picture& picture, codecs::ImageFormat format, const std::string& path) {
  std::string why;
  if (!codecs::WriteImageFile(picture.Handle(), format, path.c_str(), &why)) {
    throw std::runtime_error(path + ": " + why);
  }
}

Picture ReadPicture(const std::string& path) {
  std::string why;
  HGLOBAL block = codecs::ReadImageFile(path.c_str(), &why);
  if (block == nullptr) throw std::runtime_error(path + ": " + why);
  // The Picture takes the block over and frees it.
  return Picture(block);
}

void WriteAnnotationFile(const std::string& path, std::initializer_list<CUAO*> oldestFirst) {
  CUAODoc doc;
  for (CUAO* annotation : oldestFirst) doc.AddRir(annotation);
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive archive(&file, CArchive::store);
  doc.Serialize(archive);
  archive.Close();
  file.Close();
}

}  // namespace uao::rir::testing
