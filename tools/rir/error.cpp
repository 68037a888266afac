/*
 * Joins subject and problem, or takes a library error's message, and throws it as Error.
 */
#include "tools/rir/error.h"

namespace uao::rir {

void Fail(std::string_view subject, std::string_view problem) {
  std::string message(subject);
  message += ": ";
  message += problem;
  throw Error(message);
}

void Fail(const uao::Error& error) { throw Error(error.Message()); }

}  // namespace uao::rir
