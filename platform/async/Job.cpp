#include "platform/async/Job.h"

#include "platform/async/Suspend.h"

namespace pelmora {

Task<void> Job::join() const {
  if (!state_ || state_->isCompleted()) co_return;
  auto state = state_;
  auto wait = suspendUntil<Unit>([state](std::shared_ptr<Completion<Unit>> completion) -> Canceller<Unit> {
    auto id = state->onComplete([completion] { completion->resolve(Unit{}); });
    if (id == 0) {
      completion->resolve(Unit{});
      return {};
    }
    return [state, id] { state->removeCompletionHandler(id); };
  });
  co_await std::move(wait);
}

}  // namespace pelmora
