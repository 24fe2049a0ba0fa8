/*
 * Turns a task's failure into an exception pointer that a caller can inspect, and that pointer
 * into text for the user.
 */
#include "features/household/util/Attempt.h"

namespace pelmora {

Task<std::exception_ptr> attemptVoid(Task<void> task) {
  std::exception_ptr failure;
  try {
    co_await std::move(task);
  } catch (const CancellationError&) {
    // Cancellation passes on unchanged instead of becoming a returned failure.
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  co_return failure;
}

std::string failureText(const std::exception_ptr& failure, std::string_view fallback) {
  if (!failure) return std::string(fallback);
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    std::string message = error.what();
    if (!message.empty()) return message;
  } catch (...) {
  }
  // Reached for a non-standard exception or one whose what() is empty.
  return std::string(fallback);
}

}  // namespace pelmora
