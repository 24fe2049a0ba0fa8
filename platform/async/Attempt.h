#pragma once

#include "platform/async/CancellationError.h"
#include "platform/async/Task.h"

#include <cassert>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace pelmora {

namespace detail {

// Whether anyone looked at how an attempt ended. A checking build (assertions on, as in the
// sanitizer and thread-sanitizer builds) stops when a failure is destroyed unread; the shipped build
// (NDEBUG) never stops. Both keep the same two flags and set them alike, so the class has one layout
// and one meaning whatever NDEBUG says: code built with assertions and code built without can hand
// attempts to each other. A move hands the duty to read on to the new owner.
class AttemptReadCheck {
 public:
  explicit AttemptReadCheck(bool failed) noexcept : unreadFailure_(failed) {}
  AttemptReadCheck(const AttemptReadCheck&) = delete;
  AttemptReadCheck& operator=(const AttemptReadCheck&) = delete;
  AttemptReadCheck(AttemptReadCheck&& other) noexcept { takeFrom(other); }
  AttemptReadCheck& operator=(AttemptReadCheck&& other) noexcept {
    if (this != &other) {
      stopIfUnread();
      takeFrom(other);
    }
    return *this;
  }
  ~AttemptReadCheck() { stopIfUnread(); }

  // Asked whether it succeeded: the value may be read now. A failure still waits to be read:
  // `if (!x.succeeded()) return;` would drop it with nobody having looked at it.
  void markAsked() const noexcept { asked_ = true; }
  // The failure was taken, replaced by a fallback or dropped on purpose.
  void markRead() const noexcept { unreadFailure_ = false; }
  void checkAsked() const noexcept {
    assert(asked_ && "an attempt's value is read before asking whether it succeeded");
  }

 private:
  void takeFrom(AttemptReadCheck& other) noexcept {
    asked_ = other.asked_;
    unreadFailure_ = std::exchange(other.unreadFailure_, false);
  }
  void stopIfUnread() const noexcept {
    assert(!unreadFailure_ &&
           "an attempt holding a failure is destroyed unread: take failure(), say what stands in "
           "for it (valueOr, toOptional), or call ignoreFailure() where dropping it is meant");
  }

  mutable bool asked_ = false;
  mutable bool unreadFailure_ = false;
};

}  // namespace detail

// The outcome of one call that may fail: its value, or the failure it ended with. The value is only
// read once `succeeded()` said yes; a checking build (assertions on) stops on a read that did not ask
// first, on reading the value of a failure, and when an attempt holding a failure is destroyed with
// nobody having read it. Taking `failure()`, `valueOr` and `toOptional` (which say what stands in
// for a failure) read it; `ignoreFailure()` drops it on purpose, and each caller says why. Asking
// `succeeded()` is not reading: a failure only asked about still stops a checking build.
// `failed(nullptr)` is a failure all the same, whose `failure()` is empty.
template <class T>
class [[nodiscard]] Attempt {
 public:
  static Attempt success(T value) { return Attempt(std::move(value), nullptr); }
  static Attempt failed(std::exception_ptr failure) { return Attempt(std::nullopt, std::move(failure)); }

  bool succeeded() const {
    check_.markAsked();
    return value_.has_value();
  }
  // Empty after a success.
  const std::exception_ptr& failure() const {
    check_.markRead();
    return failure_;
  }
  void ignoreFailure() && { check_.markRead(); }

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

  T valueOr(T fallback) && {
    check_.markRead();
    return value_ ? std::move(*value_) : std::move(fallback);
  }
  std::optional<T> toOptional() && {
    check_.markRead();
    return std::move(value_);
  }

 private:
  Attempt(std::optional<T> value, std::exception_ptr failure)
      : check_(!value.has_value()), value_(std::move(value)), failure_(std::move(failure)) {}

  void checkValue() const {
    check_.checkAsked();
    assert(value_.has_value() && "the value of a failed attempt is read");
  }

  detail::AttemptReadCheck check_;
  std::optional<T> value_;
  std::exception_ptr failure_;
};

// A call that yields nothing: it succeeded, or here is its failure.
template <>
class [[nodiscard]] Attempt<void> {
 public:
  static Attempt success() { return Attempt(true, nullptr); }
  static Attempt failed(std::exception_ptr failure) { return Attempt(false, std::move(failure)); }

  bool succeeded() const {
    check_.markAsked();
    return succeeded_;
  }
  // Empty after a success.
  const std::exception_ptr& failure() const {
    check_.markRead();
    return failure_;
  }
  void ignoreFailure() && { check_.markRead(); }

 private:
  Attempt(bool succeeded, std::exception_ptr failure)
      : check_(!succeeded), succeeded_(succeeded), failure_(std::move(failure)) {}

  detail::AttemptReadCheck check_;
  bool succeeded_;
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
