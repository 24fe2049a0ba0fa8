#pragma once

#include "platform/async/CancellationError.h"
#include "platform/async/Task.h"

#include <exception>
#include <optional>
#include <utility>

namespace pelmora {

// The outcome of one service call: its value, or the failure it ended with. A cancellation is
// never caught here, so a unit that resigns stops at once.
template <class T>
struct Attempt {
  std::optional<T> value;
  std::exception_ptr failure;

  bool succeeded() const { return value.has_value(); }
};

template <class T>
Task<Attempt<T>> attempt(Task<T> task) {
  Attempt<T> result;
  try {
    result.value.emplace(co_await std::move(task));
  } catch (const CancellationError&) {
    throw;
  } catch (...) {
    result.failure = std::current_exception();
  }
  co_return result;
}

// Nothing when the call succeeded, else its failure; cancellations pass through.
Task<std::exception_ptr> attemptVoid(Task<void> task);

}  // namespace pelmora
