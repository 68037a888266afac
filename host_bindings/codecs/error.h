// The single origin of codec failures: every reader, writer and check reports through Fail (or
// FailOutOfMemory), so one breakpoint finds where any image was refused.
#pragma once

#include <stdexcept>
#include <string>

namespace uao::codecs {

class CodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A picture that is valid but cannot be held in the memory there is: readers that tell the two
// apart catch it before CodecError.
class CodecMemoryError : public CodecError {
 public:
  using CodecError::CodecError;
};

[[noreturn]] void Fail(const std::string& message);
[[noreturn]] void FailOutOfMemory(const std::string& message);

}  // namespace uao::codecs
