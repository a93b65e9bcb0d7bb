/*
 * Holds either a value or an error text, with asserts on access to the side that is not there.
 * Callers test ok() or the bool conversion first, then use the value or pass the failure on with
 * take_error(), whose Error converts to a Result of another type.
 */
#pragma once
// Errors are values: every fallible operation returns Result<T>, whose error is the
// exact text that reaches the web interface.
#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace varn {

struct Error {
  std::string message;
};

inline Error make_error(std::string message) { return Error{std::move(message)}; }

template <class T>
class [[nodiscard]] Result {
 public:
  // The index, not the type, picks the side, so a T that converts to or from Error cannot land on
  // the wrong one.
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT(implicit)
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}  // NOLINT(implicit)

  bool ok() const noexcept { return v_.index() == 0; }
  explicit operator bool() const noexcept { return ok(); }

  T& value() & { assert(ok()); return std::get<0>(v_); }
  const T& value() const& { assert(ok()); return std::get<0>(v_); }
  T&& value() && { assert(ok()); return std::get<0>(std::move(v_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const std::string& error() const { assert(!ok()); return std::get<1>(v_).message; }
  Error take_error() && { assert(!ok()); return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error.message)), failed_(true) {}  // NOLINT(implicit)

  bool ok() const noexcept { return !failed_; }
  explicit operator bool() const noexcept { return ok(); }
  const std::string& error() const { assert(failed_); return error_; }
  Error take_error() && { return Error{std::move(error_)}; }

 private:
  std::string error_;
  // Failure is marked by this flag and not by the text, so an error with an empty message still
  // counts.
  bool failed_ = false;
};

}  // namespace varn
