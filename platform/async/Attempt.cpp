/*
 * Awaits a void task and yields its failure, or an empty pointer on success, while cancellations
 * still propagate.
 */
#include "platform/async/Attempt.h"

namespace pelmora {

Task<std::exception_ptr> attemptVoid(Task<void> task) {
  std::exception_ptr failure;
  try {
    co_await std::move(task);
  } catch (const CancellationError&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  co_return failure;
}

}  // namespace pelmora
