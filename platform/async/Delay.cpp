/*
 * For a non-positive wait, delay only checks for cancellation. Otherwise a timer resolves the
 * suspension, and the returned canceller removes that timer if the wait is abandoned.
 */
#include "platform/async/Delay.h"

#include "platform/async/Suspend.h"
#include "platform/async/TimerService.h"

namespace pelmora {

Task<void> delay(std::int64_t ms) {
  if (ms <= 0) {
    co_await ensureActive();
    co_return;
  }
  auto wait = suspendUntil<Unit>([ms](std::shared_ptr<Completion<Unit>> completion) -> Canceller<Unit> {
    TimerService& timers = timerService();
    auto id = timers.schedule(ms, [completion] { completion->resolve(Unit{}); });
    return [&timers, id] { timers.cancel(id); };
  });
  co_await std::move(wait);
}

}  // namespace pelmora
