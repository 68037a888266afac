// Errors of the page API as values a program can read: what was wrong, in which file, and for
// annotation files where (byte offset, list entry, record) and under which version tag.
//
// Every fallible function of <uao/page.h> returns a Result: either its value or an Error.
// Failures, exhausted memory included, come back as errors; only asking a failed Result for
// its value raises (BadResultAccess).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace uao {

/// What kind of failure an Error reports.
enum class ErrorCode {
  kCannotRead,       ///< a file could not be opened or read
  kCannotWrite,      ///< a file could not be written; nothing was left behind
  kMalformed,        ///< the data is not what its format says it must be
  kUnknownVersion,   ///< an annotation file carries a version tag outside the three known ones
  kUnsupported,      ///< the data is valid but not something this library handles
  kInvalidArgument,  ///< the caller asked for something impossible (an empty view, a page off range)
  kOutOfMemory,      ///< memory ran out
  kCannotDraw,       ///< drawing surfaces could not be made
};

/// A failure: one line of text for people, and the same facts as fields for programs.
struct Error {
  /// What kind of failure this is.
  ErrorCode code = ErrorCode::kCannotRead;
  /// The file the failure concerns, or what was being done ("render") when no file is.
  std::string subject;
  /// What is wrong, as read after the location: "expected the annotation count, got the end of the data".
  std::string problem;
  /// Annotation files: where the element that could not be read starts.
  std::optional<uint64_t> offset;
  /// Annotation files: the list entry (0 is the head, the newest) being read when it failed.
  std::optional<uint64_t> annotation;
  /// Annotation files: the element being read ("the class tag of annotation 2", "a complete rirLine prototype record").
  std::string record;
  /// Annotation files: the version tag, once the reading got that far and it was a known one.
  std::string versionTag;

  /// "<subject>: byte <offset>: <problem>", or "<subject>: <problem>" without an offset.
  std::string Message() const;
};

/// Raised by Result::Value on a Result that holds an Error.
class BadResultAccess : public std::runtime_error {
 public:
  /// The failure asked about; what() is its Message().
  explicit BadResultAccess(Error error);
  /// The Error the Result held.
  const Error& GetError() const { return error_; }

 private:
  Error error_;
};

/// Either a T or the Error that kept it from being made.
template <typename T>
class [[nodiscard]] Result {
 public:
  /// A success holding the value.
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  /// A failure.
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  /// True when this holds a value.
  bool Ok() const { return state_.index() == 0; }
  /// Ok().
  explicit operator bool() const { return Ok(); }

  /// The value; raises BadResultAccess when this holds an Error.
  T& Value() & {
    Check();
    return std::get<0>(state_);
  }
  /// The value; raises BadResultAccess when this holds an Error.
  const T& Value() const& {
    Check();
    return std::get<0>(state_);
  }
  /// The value, moved out; raises BadResultAccess when this holds an Error.
  T&& Value() && {
    Check();
    return std::get<0>(std::move(state_));
  }
  /// &Value().
  T* operator->() { return &Value(); }
  /// &Value().
  const T* operator->() const { return &Value(); }
  /// Value().
  T& operator*() & { return Value(); }
  /// Value().
  const T& operator*() const& { return Value(); }

  /// The error; only meaningful when Ok() is false (an empty Error otherwise).
  const Error& GetError() const {
    static const Error kNone{};
    return Ok() ? kNone : std::get<1>(state_);
  }

 private:
  void Check() const {
    if (!Ok()) throw BadResultAccess(std::get<1>(state_));
  }
  std::variant<T, Error> state_;
};

/// Success, or the Error of a failed operation that makes nothing.
template <>
class [[nodiscard]] Result<void> {
 public:
  /// A success.
  Result() = default;
  /// A failure.
  Result(Error error) : error_(std::move(error)) {}

  /// True on success.
  bool Ok() const { return !error_.has_value(); }
  /// Ok().
  explicit operator bool() const { return Ok(); }
  /// Raises BadResultAccess when this holds an Error.
  void Value() const {
    if (error_) throw BadResultAccess(*error_);
  }
  /// The error; only meaningful when Ok() is false (an empty Error otherwise).
  const Error& GetError() const {
    static const Error kNone{};
    return error_ ? *error_ : kNone;
  }

 private:
  std::optional<Error> error_;
};

/// The result of an operation that makes nothing.
using Status = Result<void>;

}  // namespace uao
