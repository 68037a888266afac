// Samples with their transparency as PNG and back, for the pictures XFDF carries.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "interchange/exchange_annotation.h"

namespace uao::interchange {

// RGB, or RGBA when the raster has transparency.
std::vector<uint8_t> EncodePng(const Raster& raster);
// Nothing when the bytes are not a PNG or break the pixel caps.
std::optional<Raster> DecodePng(std::span<const uint8_t> png);

std::string Base64(std::span<const uint8_t> bytes);
// Nothing when the text holds anything but base64 characters and white space.
std::optional<std::vector<uint8_t>> FromBase64(std::string_view text);

}  // namespace uao::interchange
