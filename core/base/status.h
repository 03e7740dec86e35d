// Status: the outcome of an operation that can fail, returned as a value.
// Readers and writers of files return one instead of throwing, so that the
// caller decides whether a failure is fatal (start-up) or only logged (a run).
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace zeb {

class Status {
 public:
  enum class Kind { kOk, kNotFound, kCorruption, kIOError, kInvalidArgument };

  Status() = default;
  static Status ok() { return Status(); }
  static Status not_found(std::string msg) { return Status(Kind::kNotFound, std::move(msg)); }
  static Status corruption(std::string msg) { return Status(Kind::kCorruption, std::move(msg)); }
  static Status io_error(std::string msg) { return Status(Kind::kIOError, std::move(msg)); }
  static Status invalid_argument(std::string msg) { return Status(Kind::kInvalidArgument, std::move(msg)); }

  bool is_ok() const { return kind_ == Kind::kOk; }
  explicit operator bool() const { return is_ok(); }
  Kind kind() const { return kind_; }
  bool is_not_found() const { return kind_ == Kind::kNotFound; }
  const std::string& message() const { return message_; }
  std::string to_string() const;

 private:
  Status(Kind kind, std::string msg) : kind_(kind), message_(std::move(msg)) {}
  Kind kind_ = Kind::kOk;
  std::string message_;
};

inline std::string Status::to_string() const {
  switch (kind_) {
    case Kind::kOk: return "OK";
    case Kind::kNotFound: return "not found: " + message_;
    case Kind::kCorruption: return "corrupt: " + message_;
    case Kind::kIOError: return "I/O error: " + message_;
    case Kind::kInvalidArgument: return "invalid argument: " + message_;
  }
  return message_;
}

}  // namespace zeb
