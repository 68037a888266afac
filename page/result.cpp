/*
 * Builds the error values that failed operations return and words them as one line of text.
 */
#include "page/result.h"
#include "page/errors.h"

namespace uao {

std::string Error::Message() const {
  std::string message = subject;
  message += ": ";
  if (offset) message += "byte " + std::to_string(*offset) + ": ";
  message += problem;
  return message;
}

// The base class is initialised first, so the message is made before the error is moved from.
BadResultAccess::BadResultAccess(Error error) : std::runtime_error(error.Message()), error_(std::move(error)) {}

namespace page {

Error MakeError(ErrorCode code, std::string subject, std::string problem) {
  Error error;
  error.code = code;
  error.subject = std::move(subject);
  error.problem = std::move(problem);
  return error;
}

std::string Unnamed(const std::string& name, const std::string& why, std::string_view fallback) {
  std::string_view problem = why;
  // Message puts the subject in front again, so "a.tif: bad header" becomes "bad header" here.
  if (const std::string prefix = name + ": "; problem.starts_with(prefix)) problem.remove_prefix(prefix.size());
  return std::string(problem.empty() ? fallback : problem);
}

}  // namespace page
}  // namespace uao
