/*
 * Gives Python the page image type and the functions that draw annotations on it. Pictures enter
 * through PageImage's readers and leave as encoded bytes, as a file or as a numpy array, whose
 * pixels are unpacked here from the packed DIB that the image holds. Rendering and burning work on
 * a copy of the annotation file, set the code page first and run without the interpreter lock.
 * Take turns a failed result into a Python exception after the lock is back.
 */
#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host_bindings/image.h"
#include "page/burn.h"
#include "page/page_image.h"
#include "page/render.h"
#include "platform/win/code_page.h"
#include "python/src/binding.h"
#include "python/src/document_binding.h"

namespace uao::python {

namespace {

// The format a file name asks for by its extension.
ImageFormat FormatOfName(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  // The extension keeps its dot and is folded to lower case, so "scan.TIF" gives ".tif". The
  // parameter is unsigned char because tolower is undefined for negative values other than EOF.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (extension == ".png") return ImageFormat::kPng;
  if (extension == ".jpg" || extension == ".jpeg") return ImageFormat::kJpeg;
  if (extension == ".tif" || extension == ".tiff") return ImageFormat::kTiff;
  if (extension == ".bmp") return ImageFormat::kBmp;
  throw py::value_error(path +
                        ": cannot tell the picture format from the name; give format='png', 'jpeg', 'tiff' or 'bmp'");
}

ImageFormat FormatOfOption(const std::string& format) {
  if (format == "png") return ImageFormat::kPng;
  if (format == "jpeg" || format == "jpg") return ImageFormat::kJpeg;
  if (format == "tiff") return ImageFormat::kTiff;
  if (format == "bmp") return ImageFormat::kBmp;
  throw py::value_error("format '" + format + "' is not png, jpeg, tiff or bmp");
}

py::bytes BytesOf(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Where the pixel rows of a packed DIB start, after its header, masks and colour table.
size_t PixelOffset(const BITMAPINFOHEADER& h) {
  // Three 4-byte masks follow the header only when it is the plain 40-byte one; the longer headers
  // hold the masks inside themselves.
  const size_t masks = h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER) ? 12 : 0;
  // A count of 0 means a full table up to 8 bits and none above. A 4-bit picture then has 16
  // entries, so its pixels start at 40 + 16 * 4 = 104.
  const size_t colours = h.biClrUsed != 0 ? h.biClrUsed : (h.biBitCount <= 8 ? size_t{1} << h.biBitCount : 0);
  return h.biSize + masks + colours * sizeof(RGBQUAD);
}

// Height x width x 3 bytes, red, green and blue, top row first, whatever the page's format.
py::array_t<uint8_t> ToNumpy(const PageImage& page) {
  if (page.IsEmpty()) throw py::value_error(page.Name() + ": the page is empty");
  const auto* info = page.Image().GetBI();
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int width = page.Width();
  const int height = page.Height();
  py::array_t<uint8_t> out({height, width, 3});
  uint8_t* target = out.mutable_data();
  {
    // From here on only raw memory is touched. The array was allocated and its pointer taken while
    // the lock was still held.
    py::gil_scoped_release release;
    const auto* base = reinterpret_cast<const BYTE*>(info);
    const auto* palette = reinterpret_cast<const RGBQUAD*>(base + h.biSize);
    const BYTE* bits = base + PixelOffset(h);
    const int bpp = h.biBitCount;
    // Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes for 15 of colour.
    const size_t stride = (static_cast<size_t>(width) * bpp + 31) / 32 * 4;
    for (int y = 0; y < height; ++y) {
      // A positive height means the bottom row is stored first, so output row 0 is read from
      // stored row height - 1. A negative height means the rows already run from the top.
      const BYTE* row = bits + stride * static_cast<size_t>(h.biHeight > 0 ? height - 1 - y : y);
      uint8_t* to = target + static_cast<size_t>(y) * width * 3;
      for (int x = 0; x < width; ++x, to += 3) {
        if (bpp >= 24) {
          const BYTE* p = row + static_cast<size_t>(x) * (bpp / 8);
          // The DIB stores blue, green, red, so the order is reversed here. At 32 bits the fourth
          // byte is skipped.
          to[0] = p[2];
          to[1] = p[1];
          to[2] = p[0];
          continue;
        }
        const int bit = x * bpp;
        // The leftmost pixel sits in the highest bits of its byte. At 1 bit, x = 10 is bit 10, so
        // byte 1 shifted right by 8 - 1 - 2 = 5; at 4 bits, x = 1 is the low half of byte 0.
        const int index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
        to[0] = palette[index].rgbRed;
        to[1] = palette[index].rgbGreen;
        to[2] = palette[index].rgbBlue;
      }
    }
  }
  return out;
}

// Duplicates the picture into an image of its own, so that burning can change the copy and leave
// the caller's page alone. An empty page is refused before any copying is tried.
PageImage CopyOf(PageImage& page) {
  auto copy = std::make_unique<Vemo>();
  if (page.IsEmpty() || copy->GenerateImage(&page.Image(), 15, 0, 0) == 0) {
    throw py::value_error(page.Name() + ": the page cannot be copied");
  }
  return PageImage(std::move(copy), page.Name());
}

// A bitmap stamp's picture, a packed DIB, as a PNG file's bytes.
py::bytes DibToPng(const py::bytes& dib) {
  const std::string bytes = dib;
  if (bytes.size() < sizeof(BITMAPINFOHEADER)) throw py::value_error("the picture is shorter than its header");
  BITMAPINFOHEADER h{};
  // Copied out rather than read in place, since the bytes carry no promise of the alignment the
  // struct needs. The length check above keeps this read inside the data.
  std::memcpy(&h, bytes.data(), sizeof h);
  // A BMP file is the packed DIB behind a 14-byte file header.
  const size_t offset = 14 + PixelOffset(h);
  const size_t size = 14 + bytes.size();
  std::vector<uint8_t> file(size);
  file[0] = 'B';
  file[1] = 'M';
  // Both numbers are written lowest byte first, the size at byte 2 and the pixel offset at byte
  // 10: a size of 1000 becomes E8 03 00 00. The four bytes between them stay zero from the
  // vector's construction.
  for (int i = 0; i < 4; ++i) {
    file[2 + i] = static_cast<uint8_t>(size >> (8 * i));
    file[10 + i] = static_cast<uint8_t>(offset >> (8 * i));
  }
  std::memcpy(file.data() + 14, bytes.data(), bytes.size());
  PageImage picture = Take(Unlocked([&] { return PageImage::Decode(file, "picture"); }));
  return BytesOf(Take(Unlocked([&] { return picture.Encode(ImageFormat::kPng); })));
}

}  // namespace

void BindPage(py::module_& m) {
  py::class_<PageImage>(m, "PageImage", "A page image: 1, 4 or 8 bits with a colour table, 24 or 32 bits.")
      .def_static(
          "open",
          [](const std::filesystem::path& path) {
            return Take(Unlocked([&] { return PageImage::Read(path.string()); }));
          },
          py::arg("path"), "Reads a PNG, JPEG, TIFF or BMP file.")
      .def_static(
          "decode",
          [](const py::bytes& data, const std::string& name) {
            // An own copy of the data, which the decoder can read while the interpreter lock is
            // released.
            const std::string bytes = data;
            return Take(Unlocked([&] {
              return PageImage::Decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), name);
            }));
          },
          py::arg("data"), py::arg("name") = "page", "Reads a picture file's bytes.")
      .def_static(
          "blank",
          [](int width, int height, int bitCount, int dpi) {
            return Take(Unlocked([&] { return PageImage::Blank(width, height, bitCount, dpi); }));
          },
          py::arg("width"), py::arg("height"), py::arg("bit_count") = 24, py::arg("dpi") = 0, "A white page.")
      .def_property_readonly("width", &PageImage::Width)
      .def_property_readonly("height", &PageImage::Height)
      .def_property_readonly("bit_count", &PageImage::BitCount)
      .def_property_readonly("dpi", &PageImage::Dpi)
      .def_property_readonly("name", &PageImage::Name)
      .def("to_numpy", &ToNumpy, "The pixels as a height x width x 3 uint8 array of red, green and blue.")
      .def(
          "save",
          [](const PageImage& page, const std::filesystem::path& path, const std::optional<std::string>& format) {
            // Chosen before anything is written, so an unknown format or extension raises without
            // touching the path.
            const ImageFormat chosen = format ? FormatOfOption(*format) : FormatOfName(path.string());
            Take(Unlocked([&] { return page.Write(path.string(), chosen); }));
          },
          py::arg("path"), py::arg("format") = py::none(),
          "Writes the picture through a temporary file renamed over path; the format follows the name unless given.")
      .def(
          "encode",
          [](const PageImage& page, const std::string& format) {
            const ImageFormat chosen = FormatOfOption(format);
            return BytesOf(Take(Unlocked([&] { return page.Encode(chosen); })));
          },
          py::arg("format") = "png", "The picture file's bytes.");

  m.def(
      "render",
      [](const File& file, const PageImage& page, int zoom, std::optional<int> dpi) {
        RenderOptions options;
        options.zoom = zoom;
        options.dpi = dpi;
        // Drawing fits notes and texts to their text: a copy takes that, the document stays.
        return Take(Unlocked([&] {
          // Must live until drawing ends, because HeadFirst lends pointers to the annotations it
          // owns.
          const File copy = file.Copy();
          // The setting lives outside the File, so each call sets it to its own file's code page
          // before drawing.
          uao::win::SetAnsiCodePage(file.codePage);
          return RenderAnnotations(copy.HeadFirst(), page, options);
        }));
      },
      py::arg("file"), py::arg("page"), py::arg("zoom") = 100, py::arg("dpi") = py::none(),
      "The page with the annotations over it, as rir render draws it; the file is not changed.");
  m.def(
      "burn",
      [](const File& file, PageImage& page) {
        PageImage burned = CopyOf(page);
        // The annotations are drawn into burned itself; Take is here only to raise an error if
        // that fails, in which case the copy is dropped.
        Take(Unlocked([&] {
          const File copy = file.Copy();
          uao::win::SetAnsiCodePage(file.codePage);
          return BurnAnnotations(copy.HeadFirst(), burned);
        }));
        return burned;
      },
      py::arg("file"), py::arg("page"), "A copy of the page with the annotations burned in, as rir burn makes it.");
  m.def("dib_to_png", &DibToPng, py::arg("dib"), "A packed DIB as PNG bytes.");
}

}  // namespace uao::python
