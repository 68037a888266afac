// The single origin of codec failures: every reader, writer and check reports through Fail,
// so one breakpoint finds where any image was refused.
#pragma once

#include <stdexcept>
#include <string>

namespace uao::codecs {

class CodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& message);

}  // namespace uao::codecs
