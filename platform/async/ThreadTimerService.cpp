/*
 * Runs delayed callbacks on one dedicated thread that sleeps on a condition variable until the
 * earliest deadline in an ordered map, and wakes early when schedule adds a timer or the
 * destructor sets stopping_. Each callback runs with the mutex released, so it may schedule or
 * cancel timers itself. timerService hands out an installed replacement when there is one, else a
 * process-lifetime real instance.
 */
#include "platform/async/ThreadTimerService.h"

#include <atomic>

namespace pelmora {

ThreadTimerService::ThreadTimerService() : thread_([this] { run(); }) {}

ThreadTimerService::~ThreadTimerService() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

TimerService::TimerId ThreadTimerService::schedule(std::int64_t delayMs, Work callback) {
  TimerId id;
  {
    std::lock_guard lock(mutex_);
    id = nextId_++;
    // Pairing the deadline with the id keeps equal deadlines distinct and fires them in scheduling
    // order.
    timers_.emplace(std::make_pair(Clock::now() + std::chrono::milliseconds(delayMs), id), std::move(callback));
  }
  wake_.notify_all();
  return id;
}

void ThreadTimerService::cancel(TimerId id) {
  std::lock_guard lock(mutex_);
  // A linear scan, since the map is ordered by deadline rather than id.
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->first.second != id) continue;
    timers_.erase(it);
    return;
  }
}

void ThreadTimerService::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (timers_.empty()) {
      wake_.wait(lock);
      continue;
    }
    auto first = timers_.begin();
    // A copy: the timer may be cancelled while we sleep.
    const Clock::time_point deadline = first->first.first;
    if (deadline > Clock::now()) {
      wake_.wait_until(lock, deadline);
      continue;
    }
    Work callback = std::move(first->second);
    timers_.erase(first);
    // Unlocked so a callback that calls schedule or cancel does not deadlock on the mutex.
    lock.unlock();
    callback();
    lock.lock();
  }
}

namespace {
std::atomic<TimerService*> replacement{nullptr};
}

TimerService& timerService() {
  if (TimerService* service = replacement.load()) return *service;
  // Never destroyed: timers may still be pending while the process exits.
  static auto* real = new ThreadTimerService();
  return *real;
}

void setTimerService(TimerService* service) { replacement.store(service); }

}  // namespace pelmora
