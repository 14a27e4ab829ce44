#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zelvaret {

// A failure as a value: a number in the style of the program's error table
// (5 unreadable keystrokes, 7 out of memory, 53 program not found, 75 path or
// file access error, 76 path not found, anything else the system's own number;
// a failed system call gets its number from SystemError.h) and a description
// for the error line.
struct Error {
    int number = 0;
    std::string description;
};

// Either a value or an Error. Small on purpose: check ok(), then value() or error().
template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<T>(state_); }
    T& value() & { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    const Error& error() const { return std::get<Error>(state_); }

  private:
    std::variant<T, Error> state_;
};

// Result of an operation that yields nothing but may fail.
class [[nodiscard]] Status {
  public:
    Status() = default;
    Status(Error error) : error_(std::move(error)) {}
    static Status success() { return {}; }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *error_; }

  private:
    std::optional<Error> error_;
};

}  // namespace zelvaret
