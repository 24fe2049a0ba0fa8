/*
 * Keeps timers in a map keyed by virtual deadline and id; nothing fires until advanceBy walks the
 * due ones in order, setting the clock to each deadline before running its callback outside the
 * lock.
 */
#include "platform/async/VirtualTimerService.h"

namespace pelmora {

TimerService::TimerId VirtualTimerService::schedule(std::int64_t delayMs, Work callback) {
  std::lock_guard lock(mutex_);
  TimerId id = nextId_++;
  // Negative delays are clamped, so with now_ at 100 a delay of -5 gives deadline 100, due on
  // advanceBy(0).
  timers_.emplace(std::make_pair(now_ + (delayMs < 0 ? 0 : delayMs), id), std::move(callback));
  return id;
}

void VirtualTimerService::cancel(TimerId id) {
  std::lock_guard lock(mutex_);
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->first.second != id) continue;
    timers_.erase(it);
    return;
  }
}

void VirtualTimerService::advanceBy(std::int64_t ms) {
  std::unique_lock lock(mutex_);
  const std::int64_t target = now_ + ms;
  // Timers scheduled by a firing callback fire in the same advance when they fall due in it.
  while (!timers_.empty() && timers_.begin()->first.first <= target) {
    auto first = timers_.begin();
    now_ = first->first.first;
    Work callback = std::move(first->second);
    timers_.erase(first);
    lock.unlock();
    callback();
    lock.lock();
  }
  // The clock lands on the target even when nothing was due: with one timer at 30, advanceBy(50)
  // from 0 shows 30 inside the callback and 50 after.
  now_ = target;
}

std::int64_t VirtualTimerService::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

std::size_t VirtualTimerService::pendingCount() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

}  // namespace pelmora
