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

BadResultAccess::BadResultAccess(Error error) : std::runtime_error(error.Message()), error_(std::move(error)) {}

namespace page {

Error MakeError(ErrorCode code, std::string subject, std::string problem) {
  Error error;
  error.code = code;
  error.subject = std::move(subject);
  error.problem = std::move(problem);
  return error;
}

}  // namespace page
}  // namespace uao
