/*
 * A mutex-guarded deque of work that runs only when a caller drains it; post() wakes any thread
 * blocked in runUntil(). runOne() pops under the lock but runs the work outside it, so that work
 * may post more.
 */
#include "platform/async/ManualMainQueue.h"

namespace pelmora {

void ManualMainQueue::post(Work work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  arrived_.notify_all();
}

bool ManualMainQueue::runOne() {
  Work next;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    next = std::move(queue_.front());
    queue_.pop_front();
  }
  next();
  return true;
}

std::size_t ManualMainQueue::runPending() {
  std::size_t ran = 0;
  while (runOne()) ++ran;
  return ran;
}

bool ManualMainQueue::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    runPending();
    if (done()) return true;
    std::unique_lock lock(mutex_);
    // On timeout it drains once more, then gives done() a last check.
    if (!arrived_.wait_until(lock, deadline, [this] { return !queue_.empty(); })) {
      lock.unlock();
      runPending();
      return done();
    }
  }
}

std::size_t ManualMainQueue::size() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace pelmora
