#pragma once

#include "platform/async/CancellationError.h"
#include "platform/async/Task.h"

#include <cassert>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace pelmora {

// The outcome of one call that may fail: its value, or the failure it ended with. The value is only
// read once `succeeded()` said yes; a debug build stops on a read that did not ask first, or on
// reading the value of a failure. `valueOr` and `toOptional` need no check: they say what stands in
// for a failure.
template <class T>
class [[nodiscard]] Attempt {
 public:
  static Attempt success(T value) { return Attempt(std::move(value), nullptr); }
  static Attempt failed(std::exception_ptr failure) { return Attempt(std::nullopt, std::move(failure)); }

  bool succeeded() const {
    markChecked();
    return value_.has_value();
  }
  // Empty after a success.
  const std::exception_ptr& failure() const { return failure_; }

  T& value() & {
    checkValue();
    return *value_;
  }
  const T& value() const& {
    checkValue();
    return *value_;
  }
  T&& value() && {
    checkValue();
    return std::move(*value_);
  }

  T valueOr(T fallback) && { return value_ ? std::move(*value_) : std::move(fallback); }
  std::optional<T> toOptional() && { return std::move(value_); }

 private:
  Attempt(std::optional<T> value, std::exception_ptr failure)
      : value_(std::move(value)), failure_(std::move(failure)) {}

  void checkValue() const {
    assert(checked_ && "an attempt's value is read before asking whether it succeeded");
    assert(value_.has_value() && "the value of a failed attempt is read");
  }
  void markChecked() const {
#ifndef NDEBUG
    checked_ = true;
#endif
  }

  std::optional<T> value_;
  std::exception_ptr failure_;
#ifndef NDEBUG
  mutable bool checked_ = false;
#endif
};

// A call that yields nothing: it succeeded, or here is its failure.
template <>
class [[nodiscard]] Attempt<void> {
 public:
  static Attempt success() { return Attempt(nullptr); }
  static Attempt failed(std::exception_ptr failure) { return Attempt(std::move(failure)); }

  bool succeeded() const { return failure_ == nullptr; }
  const std::exception_ptr& failure() const { return failure_; }

 private:
  explicit Attempt(std::exception_ptr failure) : failure_(std::move(failure)) {}

  std::exception_ptr failure_;
};

// What `attempt` catches unless told otherwise: every failure but a cancellation.
struct AnyFailure {};

namespace detail {

template <class Caught>
bool isCaught(const std::exception_ptr& failure) {
  if constexpr (std::is_same_v<Caught, AnyFailure>) {
    return true;
  } else {
    try {
      std::rethrow_exception(failure);
    } catch (const Caught&) {
      return true;
    } catch (...) {
      return false;
    }
  }
}

}  // namespace detail

// Awaits `task` and keeps its outcome. A cancellation is never caught, so a unit that resigns stops
// at once. `attempt<std::exception>(task)` catches only standard exceptions and lets any other
// failure pass on, as a `catch (const std::exception&)` would.
template <class Caught = AnyFailure, class T>
Task<Attempt<T>> attempt(Task<T> task) {
  std::exception_ptr failure;
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
      co_return Attempt<void>::success();
    } else {
      co_return Attempt<T>::success(co_await std::move(task));
    }
  } catch (const CancellationError&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!detail::isCaught<Caught>(failure)) std::rethrow_exception(failure);
  co_return Attempt<T>::failed(std::move(failure));
}

}  // namespace pelmora
