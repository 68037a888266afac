/*
 * Turns page images and annotation pictures into PDF image streams, and reads such streams back
 * into samples. PageImage tries three routes in order: the bytes of a JPEG copied whole, then the
 * single G4 strip of a TIFF, and at last the pixel rows of the decoded image. A copying route
 * answers nullopt when the file does not fit it, so that the next can run. All the routes and
 * RasterImages build their streams through ImageStream; ReadRasterImage goes the other way and
 * calls itself for a soft mask.
 */
#include "interchange/pdf_images.h"

#include <tiffio.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include "host_bindings/image.h"
#include "interchange/pdf_objects.h"

namespace uao::interchange::pdf {
namespace {

// The data is stored with no filter named, so it has to be plain rows of `bits` per component,
// each row filled up to a whole byte. The copying routes pass an empty string and then replace the
// stream's data together with its filter, keeping the entries set here.
QPDFObjectHandle ImageStream(QPDF& pdf, const std::string& data, int width, int height, const QPDFObjectHandle& space,
                             int bits) {
  QPDFObjectHandle image = pdf.newStream(data);
  QPDFObjectHandle dict = image.getDict();
  dict.replaceKey("/Type", Name("XObject"));
  dict.replaceKey("/Subtype", Name("Image"));
  dict.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
  dict.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
  dict.replaceKey("/ColorSpace", space);
  dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(bits));
  return image;
}

// The number of components of a baseline or progressive JPEG, from its frame header.
int JpegComponents(std::span<const uint8_t> file) {
  // Starts behind the two-byte start marker, which JpegAsItIs has checked, and hops from segment
  // to segment. Zero means that no frame header was found or that the chain of markers broke.
  size_t at = 2;
  while (at + 4 <= file.size()) {
    if (file[at] != 0xFF) return 0;
    const uint8_t marker = file[at + 1];
    const size_t length = (size_t{file[at + 2]} << 8) | file[at + 3];
    // The codes C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC
    // (arithmetic coding conditions), which share the range.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    // The count stands behind the marker (2 bytes), length (2), precision (1), height (2) and
    // width (2), so at offset 9 of the segment.
    if (frame) return at + 9 < file.size() ? file[at + 9] : 0;
    // The length counts its own two bytes but not the marker's. Even a length of 0 moves on by 2,
    // so the loop ends.
    at += 2 + length;
  }
  return 0;
}

std::optional<QPDFObjectHandle> JpegAsItIs(QPDF& pdf, const PageSource& page) {
  const auto file = page.encoded;
  if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return std::nullopt;
  const int components = JpegComponents(file);
  // Other counts, such as the four of a CMYK JPEG, go on to the pixel route, because only grey and
  // RGB are given a colour space here.
  if (components != 1 && components != 3) return std::nullopt;
  QPDFObjectHandle image = ImageStream(pdf, "", page.image->GetImageWidth(), page.image->GetImageHeight(),
                                       Name(components == 1 ? "DeviceGray" : "DeviceRGB"), 8);
  image.replaceStreamData(std::string(reinterpret_cast<const char*>(file.data()), file.size()), Name("DCTDecode"),
                          QPDFObjectHandle::newNull());
  return image;
}

// libtiff reads the file from memory through these.
struct MemoryFile {
  std::span<const uint8_t> bytes;
  // The read position that ReadMemory and SeekMemory share; it may lie beyond the end.
  toff_t at = 0;
};

tsize_t ReadMemory(thandle_t h, tdata_t buffer, tsize_t size) {
  auto* file = static_cast<MemoryFile*>(h);
  // At or past the end nothing is left and the read returns 0 bytes. Without the test the unsigned
  // subtraction would wrap to a huge count.
  const toff_t left = file->at < file->bytes.size() ? file->bytes.size() - file->at : 0;
  const toff_t n = std::min<toff_t>(left, static_cast<toff_t>(size));
  std::memcpy(buffer, file->bytes.data() + file->at, n);
  file->at += n;
  return static_cast<tsize_t>(n);
}
tsize_t WriteNothing(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t SeekMemory(thandle_t h, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(h);
  // The arithmetic is unsigned, yet a negative offset still works by wrapping: from position 100,
  // an offset of -20 gives 80.
  const toff_t base = whence == SEEK_CUR ? file->at : whence == SEEK_END ? file->bytes.size() : 0;
  file->at = base + offset;
  return file->at;
}
int CloseNothing(thandle_t) { return 0; }
toff_t SizeOfMemory(thandle_t h) { return static_cast<MemoryFile*>(h)->bytes.size(); }
// Returning 0 says that the file can't be mapped, so libtiff has to go through ReadMemory.
int MapNothing(thandle_t, tdata_t*, toff_t*) { return 0; }
void UnmapNothing(thandle_t, tdata_t, toff_t) {}

// The strip of a one-strip G4 page, with the colour its zero bits mean.
std::optional<QPDFObjectHandle> G4AsItIs(QPDF& pdf, const PageSource& page) {
  // The byte order mark, II or MM, sorts out files that are not TIFF before libtiff is asked.
  const auto file = page.encoded;
  if (file.size() < 4 || !((file[0] == 'I' && file[1] == 'I') || (file[0] == 'M' && file[1] == 'M'))) {
    return std::nullopt;
  }
  // Declared before the TIFF handle so that it is destroyed after it: libtiff keeps this address
  // and may call back until TIFFClose is done.
  MemoryFile memory{file};
  // libtiff holds these handlers for the whole process, so its messages stay off after this call
  // too.
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(
      TIFFClientOpen("page", "rm", &memory, ReadMemory, WriteNothing, SeekMemory, CloseNothing, SizeOfMemory,
                     MapNothing, UnmapNothing),
      TIFFClose);
  // Directories count from 0, so tiffPage has to be an index from 0 as well.
  if (!tiff || TIFFSetDirectory(tiff.get(), static_cast<tdir_t>(page.tiffPage)) == 0) return std::nullopt;
  uint16_t compression = 0, photometric = 0, fillOrder = FILLORDER_MSB2LSB, bits = 0;
  uint32_t width = 0, height = 0;
  TIFFGetField(tiff.get(), TIFFTAG_COMPRESSION, &compression);
  TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_FILLORDER, &fillOrder);
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  // The PDF filter decodes one unbroken G4 run with the high bit first, while the strips of a TIFF
  // are each coded on their own, so just a one-strip page can be copied. A size that differs from
  // the decoded image's also sends the page to the pixel route.
  if (compression != COMPRESSION_CCITTFAX4 || bits != 1 || fillOrder != FILLORDER_MSB2LSB ||
      TIFFNumberOfStrips(tiff.get()) != 1 || width != static_cast<uint32_t>(page.image->GetImageWidth()) ||
      height != static_cast<uint32_t>(page.image->GetImageHeight())) {
    return std::nullopt;
  }
  uint64_t* counts = nullptr;
  // The count comes from the file and sets the size of the buffer below; a strip larger than the
  // whole file is refused before anything is allocated.
  if (TIFFGetField(tiff.get(), TIFFTAG_STRIPBYTECOUNTS, &counts) == 0 || counts == nullptr || counts[0] == 0 ||
      counts[0] > file.size()) {
    return std::nullopt;
  }
  std::string strip(counts[0], '\0');
  // The raw read hands over the strip still compressed, which is what the stream needs.
  if (TIFFReadRawStrip(tiff.get(), 0, strip.data(), static_cast<tmsize_t>(strip.size())) < 0) return std::nullopt;

  QPDFObjectHandle image =
      ImageStream(pdf, "", static_cast<int>(width), static_cast<int>(height), Name("DeviceGray"), 1);
  QPDFObjectHandle parms = QPDFObjectHandle::newDictionary();
  // A negative /K selects Group 4. /Columns is needed because the filter otherwise assumes 1728
  // pixels a row.
  parms.replaceKey("/K", QPDFObjectHandle::newInteger(-1));
  parms.replaceKey("/Columns", QPDFObjectHandle::newInteger(width));
  parms.replaceKey("/Rows", QPDFObjectHandle::newInteger(height));
  // The decoder gives white runs as 1; where the page's zero bits are black, that shows
  // them inverted.
  if (photometric == PHOTOMETRIC_MINISBLACK) {
    image.getDict().replaceKey("/Decode", QPDFObjectHandle::newArray({Number(1), Number(0)}));
  }
  image.replaceStreamData(strip, Name("CCITTFaxDecode"), parms);
  return image;
}

// Bytes of a DIB row, which is filled up to a multiple of four: 1700 pixels of 1 bit give (1700 +
// 31) / 32 = 54 words, so 216 bytes.
size_t Stride(LONG width, int bitCount) { return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4; }

// Rows top down, each padded to a whole byte only.
std::string Rows(const Vemo& image, int bitCount, int componentsOut) {
  const BITMAPINFOHEADER& header = image.GetBI()->bmiHeader;
  const LONG width = image.GetImageWidth();
  const LONG height = image.GetImageHeight();
  // Up to 8 bits a colour table stands between header and pixels; biClrUsed of 0 means a full one,
  // so 256 entries at 8 bits.
  const size_t table =
      header.biBitCount <= 8 ? (header.biClrUsed != 0 ? header.biClrUsed : (1u << header.biBitCount)) : 0;
  const auto* pixels = reinterpret_cast<const uint8_t*>(image.GetBI()) + header.biSize + table * sizeof(RGBQUAD);
  const size_t stride = Stride(width, bitCount);
  // A negative biHeight marks rows stored from the top; otherwise the last stored row is the top
  // one and the source is read backwards.
  const bool topDown = header.biHeight < 0;
  // PDF rows end at a whole byte, not at four: 1700 pixels of 1 bit take 213 bytes here against a
  // stride of 216. From 24 bits up each pixel is written as three bytes.
  const size_t rowBytes =
      bitCount >= 24 ? static_cast<size_t>(width) * componentsOut : (static_cast<size_t>(width) * bitCount + 7) / 8;
  std::string out(rowBytes * static_cast<size_t>(height), '\0');
  for (LONG y = 0; y < height; ++y) {
    const uint8_t* in = pixels + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
    auto* to = reinterpret_cast<uint8_t*>(out.data()) + rowBytes * static_cast<size_t>(y);
    // Packed pixels have the same bit order in both formats, so the row is copied without its
    // padding.
    if (bitCount < 24) {
      std::memcpy(to, in, rowBytes);
      continue;
    }
    const size_t step = bitCount / 8;
    // DIB pixels are stored blue, green, red and PDF wants red first. With 32 bits the step of 4
    // passes over the fourth byte.
    for (LONG x = 0; x < width; ++x, in += step, to += 3) {
      to[0] = in[2];
      to[1] = in[1];
      to[2] = in[0];
    }
  }
  return out;
}

QPDFObjectHandle PixelsOf(QPDF& pdf, const Vemo& image) {
  const BITMAPINFO* info = image.GetBI();
  const int bitCount = info->bmiHeader.biBitCount;
  const LONG width = image.GetImageWidth();
  const LONG height = image.GetImageHeight();
  if (bitCount >= 24) return ImageStream(pdf, Rows(image, bitCount, 3), width, height, Name("DeviceRGB"), 8);
  const int type = image.GetImageType();
  const RGBQUAD* colors = info->bmiColors;
  // Images of these two types are written as grey without their colour table; other types of less
  // than 24 bits keep theirs as an indexed space.
  if (type == 0 || type == 5) {
    QPDFObjectHandle out = ImageStream(pdf, Rows(image, bitCount, 1), width, height, Name("DeviceGray"), bitCount);
    // DeviceGray shows 0 as black. If the first colour has any red, the zero bits stand for the
    // light colour, and the reversed /Decode turns the image round without touching its bits.
    if (type == 0 && colors[0].rgbRed != 0) {
      out.getDict().replaceKey("/Decode", QPDFObjectHandle::newArray({Number(1), Number(0)}));
    }
    return out;
  }
  const int entries = 1 << bitCount;
  const int used = info->bmiHeader.biClrUsed != 0 ? static_cast<int>(info->bmiHeader.biClrUsed) : entries;
  std::string lookup;
  for (int i = 0; i < entries; ++i) {
    // The table is filled with black up to the full 2^bitCount entries, so that each possible
    // index has a colour. At 4 bits with 10 colours used, the lookup has 16 entries in 48 bytes,
    // the last six black, and the highest index is 15.
    const RGBQUAD c = i < used ? colors[i] : RGBQUAD{0, 0, 0, 0};
    lookup += static_cast<char>(c.rgbRed);
    lookup += static_cast<char>(c.rgbGreen);
    lookup += static_cast<char>(c.rgbBlue);
  }
  QPDFObjectHandle space =
      QPDFObjectHandle::newArray({Name("Indexed"), Name("DeviceRGB"), QPDFObjectHandle::newInteger(entries - 1),
                                  QPDFObjectHandle::newString(lookup)});
  return ImageStream(pdf, Rows(image, bitCount, 1), width, height, space, bitCount);
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

}  // namespace

// The order matters: PixelsOf takes what is left and has no refusal of its own, so it has to come
// last.
QPDFObjectHandle PageImage(QPDF& pdf, const PageSource& page) {
  if (auto jpeg = JpegAsItIs(pdf, page)) return *jpeg;
  if (auto g4 = G4AsItIs(pdf, page)) return *g4;
  return PixelsOf(pdf, *page.image);
}

QPDFObjectHandle RasterImages::Image(const Raster& raster) {
  const auto bytes = [](const std::vector<uint8_t>& v) {
    return std::string_view(reinterpret_cast<const char*>(v.data()), v.size());
  };
  const std::hash<std::string_view> hasher;
  // The hash only narrows the search. It leaves out the component count, and different pictures
  // may share a value, so the loop compares size, components and all the bytes before an image is
  // reused.
  const uint64_t hash = hasher(bytes(raster.samples)) ^ (hasher(bytes(raster.alpha)) * 31) ^
                        (static_cast<uint64_t>(raster.width) << 32) ^ static_cast<uint64_t>(raster.height);
  const auto [first, last] = written_.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    const Raster& r = it->second.raster;
    if (r.width == raster.width && r.height == raster.height && r.components == raster.components &&
        r.samples == raster.samples && r.alpha == raster.alpha) {
      return it->second.image;
    }
  }
  QPDF& pdf = pdf_;
  QPDFObjectHandle image = ImageStream(pdf, Bytes(raster.samples), raster.width, raster.height,
                                       Name(raster.components == 1 ? "DeviceGray" : "DeviceRGB"), 8);
  if (!raster.alpha.empty()) {
    image.getDict().replaceKey(
        "/SMask", ImageStream(pdf, Bytes(raster.alpha), raster.width, raster.height, Name("DeviceGray"), 8));
  }
  // The entry keeps its own copy of the raster for those comparisons, so the samples stay in
  // memory as long as this object does.
  written_.emplace(hash, Written{raster, image});
  return image;
}

std::optional<Raster> ReadRasterImage(QPDFObjectHandle image) {
  if (!image.isStream()) return std::nullopt;
  QPDFObjectHandle dict = image.getDict();
  const int width = static_cast<int>(NumberOf(dict.getKey("/Width")));
  const int height = static_cast<int>(NumberOf(dict.getKey("/Height")));
  const int bits = static_cast<int>(NumberOf(dict.getKey("/BitsPerComponent"), 8));
  // Limits what a file's own numbers can make the code allocate: 32768 a side and 2^28 pixels in
  // all. A picture of 16384 by 16384 just passes; 32768 by 8193 does not.
  constexpr int kMaxSide = 32768;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      static_cast<int64_t>(width) * height > (int64_t{1} << 28)) {
    return std::nullopt;
  }
  QPDFObjectHandle space = dict.getKey("/ColorSpace");
  std::string lookup;
  int components = 0;
  if (space.isName() && space.getName() == "/DeviceGray") components = 1;
  if (space.isName() && space.getName() == "/DeviceRGB") components = 3;
  if (space.isArray() && space.getArrayNItems() == 4 && space.getArrayItem(0).isName() &&
      space.getArrayItem(0).getName() == "/Indexed" && space.getArrayItem(1).isName() &&
      space.getArrayItem(1).getName() == "/DeviceRGB") {
    QPDFObjectHandle table = space.getArrayItem(3);
    if (table.isString()) lookup = table.getStringValue();
    if (table.isStream()) {
      auto data = table.getStreamData(qpdf_dl_all);
      lookup.assign(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    }
    // -1 marks an indexed image: one value a pixel in the stream, but three components in the
    // result.
    components = -1;
  }
  if (components == 0 || !(bits == 8 || (bits == 1 && components == 1) || (components == -1 && bits <= 8))) {
    return std::nullopt;
  }
  std::shared_ptr<Buffer> data;
  try {
    data = image.getStreamData(qpdf_dl_all);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // Rows are filled up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes. Data that
  // is too short is refused, while surplus bytes at the end are ignored.
  const size_t rowBytes = (static_cast<size_t>(width) * (components == 3 ? 3 : 1) * bits + 7) / 8;
  if (data->getSize() < rowBytes * static_cast<size_t>(height)) return std::nullopt;
  const uint8_t* in = data->getBuffer();
  Raster out;
  out.width = width;
  out.height = height;
  out.components = components == 1 ? 1 : 3;
  out.samples.resize(static_cast<size_t>(width) * height * out.components);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = in + rowBytes * static_cast<size_t>(y);
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      if (components == 3) {
        std::memcpy(&out.samples[i * 3], row + static_cast<size_t>(x) * 3, 3);
        continue;
      }
      // Takes one packed value, high bits first. For x = 3 at 4 bits, the byte is 12 / 8 = 1 and
      // the shift 8 - 4 - 4 = 0, so the result is the low half of the second byte.
      const int value = bits == 8 ? row[x] : (row[(x * bits) / 8] >> (8 - bits - (x * bits) % 8)) & ((1 << bits) - 1);
      if (components == 1) {
        // A single bit is stretched to the full range, 0 or 255, as the raster holds a byte per
        // component.
        out.samples[i] = static_cast<uint8_t>(bits == 1 ? value * 255 : value);
        continue;
      }
      for (int c = 0; c < 3; ++c) {
        const size_t at = static_cast<size_t>(value) * 3 + c;
        // An index beyond the palette's data gives black instead of a read past its end.
        out.samples[i * 3 + c] = at < lookup.size() ? static_cast<uint8_t>(lookup[at]) : 0;
      }
    }
  }
  QPDFObjectHandle decode = dict.getKey("/Decode");
  // Undoes a reversed /Decode such as [1 0], which PixelsOf can write. It runs after the values
  // became bytes, so 1-bit and 8-bit grey are treated alike.
  if (components == 1 && decode.isArray() && decode.getArrayNItems() == 2 && NumberOf(decode.getArrayItem(0)) > 0.5) {
    for (uint8_t& s : out.samples) s = static_cast<uint8_t>(255 - s);
  }
  QPDFObjectHandle mask = dict.getKey("/SMask");
  if (mask.isStream()) {
    std::optional<Raster> alpha = ReadRasterImage(mask);
    // Alpha has to match the picture pixel for pixel; a mask of another size, or one in colour, is
    // dropped and the picture comes back without transparency.
    if (alpha && alpha->components == 1 && alpha->width == width && alpha->height == height) {
      out.alpha = std::move(alpha->samples);
    }
  }
  return out;
}

}  // namespace uao::interchange::pdf
