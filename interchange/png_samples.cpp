/*
 * Turns rasters into PNG bytes and back through libpng's simplified interface, and bytes into
 * base64 text and back. On the way out, the separate colour and alpha arrays are interleaved
 * before encoding; on the way in, they are split apart again. The functions share no state, and
 * input that cannot be converted gives an empty vector or optional.
 */
#include "interchange/png_samples.h"

#include <png.h>

#include <cctype>
#include <cstring>

namespace uao::interchange {
namespace {

// Bounds the memory one picture can claim: 2^28 pixels take 1 GiB as RGBA. It also keeps the width
// and height within an int.
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;

}  // namespace

std::vector<uint8_t> EncodePng(const Raster& raster) {
  const bool alpha = !raster.alpha.empty();
  const size_t pixels = static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height);
  std::vector<uint8_t> interleaved(pixels * (alpha ? 4 : 3));
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t* to = interleaved.data() + i * (alpha ? 4 : 3);
    for (int c = 0; c < 3; ++c) {
      // A grey raster has one sample a pixel, which is repeated for red, green and blue.
      to[c] = raster.components == 3 ? raster.samples[i * 3 + static_cast<size_t>(c)] : raster.samples[i];
    }
    if (alpha) to[3] = raster.alpha[i];
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(raster.width);
  image.height = static_cast<png_uint_32>(raster.height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only works out the size; the second call writes the bytes. A row
  // stride of 0 means tightly packed rows.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, interleaved.data(), 0, nullptr) == 0) return {};
  std::vector<uint8_t> out(size);
  if (png_image_write_to_memory(&image, out.data(), &size, 0, interleaved.data(), 0, nullptr) == 0) return {};
  out.resize(size);
  return out;
}

std::optional<Raster> DecodePng(std::span<const uint8_t> png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return std::nullopt;
  if (image.width == 0 || image.height == 0 || static_cast<uint64_t>(image.width) * image.height > kMaxPixels) {
    // A begun read holds libpng memory until it is finished or freed, and this exit comes before
    // png_image_finish_read, which frees it itself.
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) return std::nullopt;
  Raster out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  const size_t pixels = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
  out.samples.resize(pixels * 3);
  out.alpha.resize(pixels);
  bool opaque = true;
  for (size_t i = 0; i < pixels; ++i) {
    std::memcpy(&out.samples[i * 3], &rgba[i * 4], 3);
    out.alpha[i] = rgba[i * 4 + 3];
    opaque = opaque && out.alpha[i] == 255;
  }
  // An empty alpha array is how a raster says it is opaque, and EncodePng then writes plain RGB.
  if (opaque) out.alpha.clear();
  return out;
}

std::string Base64(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Missing bytes of the last group count as zero: the single byte 0x4D gives n = 0x4D0000,
    // digits 19 and 16, so "TQ==".
    const uint32_t n = (uint32_t{bytes[i]} << 16) | (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> FromBase64(std::string_view text) {
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int v = -1;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    if (c >= '0' && c <= '9') v = c - '0' + 52;
    if (c == '+') v = 62;
    if (c == '/') v = 63;
    if (c == '=') break;
    if (v < 0) {
      if (std::isspace(static_cast<unsigned char>(c)) != 0) continue;
      return std::nullopt;
    }
    bits = (bits << 6) | static_cast<uint32_t>(v);
    if (++count == 4) {
      out.push_back(static_cast<uint8_t>(bits >> 16));
      out.push_back(static_cast<uint8_t>(bits >> 8));
      out.push_back(static_cast<uint8_t>(bits));
      bits = 0;
      count = 0;
    }
  }
  // Two digits left over hold 12 bits, of which the low 4 are filler: "TQ" gives 19 * 64 + 16 =
  // 1232, and 1232 >> 4 is 0x4D again. Three digits hold 18 bits with 2 of filler.
  if (count == 2) out.push_back(static_cast<uint8_t>(bits >> 4));
  if (count == 3) {
    out.push_back(static_cast<uint8_t>(bits >> 10));
    out.push_back(static_cast<uint8_t>(bits >> 2));
  }
  return out;
}

}  // namespace uao::interchange
