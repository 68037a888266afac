/*
 * Throws from one place per failure type, with the message as given.
 */
#include "host_bindings/codecs/error.h"

namespace uao::codecs {

void Fail(const std::string& message) { throw CodecError(message); }

void FailOutOfMemory(const std::string& message) { throw CodecMemoryError(message); }

}  // namespace uao::codecs
