// Base64 (RFC 4648, standard alphabet, padded), used for pictures and for raw bytes in JSON.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace uao::rir {

std::string EncodeBase64(std::span<const BYTE> bytes);
// Nothing for text that is not canonical padded base64 (no white space, no other characters).
std::optional<std::vector<BYTE>> DecodeBase64(std::string_view text);

}  // namespace uao::rir
