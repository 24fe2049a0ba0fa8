#include "platform/async/Job.h"

namespace pelmora {

namespace detail {

Starter<Unit> awaitCompletion(std::shared_ptr<JobState> state) {
  return [state](std::shared_ptr<Completion<Unit>> completion) -> Canceller<Unit> {
    auto id = state->onComplete([completion] { completion->resolve(Unit{}); });
    if (id == 0) {
      completion->resolve(Unit{});
      return {};
    }
    return [state, id] { state->removeCompletionHandler(id); };
  };
}

}  // namespace detail

namespace {

Task<void> joinState(std::shared_ptr<JobState> state) {
  if (!state || state->isCompleted()) {
    co_await ensureActive();
    co_return;
  }
  auto wait = suspendUntil<Unit>(detail::awaitCompletion(state));
  co_await std::move(wait);
}

}  // namespace

// Not a coroutine itself: the returned task may be awaited after this handle is gone or reused.
Task<void> Job::join() const { return joinState(state_); }

}  // namespace pelmora
