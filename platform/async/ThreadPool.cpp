#include "platform/async/ThreadPool.h"

#include <algorithm>

namespace pelmora {
namespace {
thread_local const ThreadPool* currentPool = nullptr;
}

ThreadPool::ThreadPool(std::size_t threads) {
  workers_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { run(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& worker : workers_) worker.join();
}

void ThreadPool::post(Work work) {
  // Notified under the lock: once it is released the work may run, and whoever waits for it may
  // then destroy the pool, so the pool must not be touched after that.
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
  wake_.notify_one();
}

bool ThreadPool::isCurrent() const { return currentPool == this; }

void ThreadPool::run() {
  currentPool = this;
  for (;;) {
    Work next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    next();
  }
}

ThreadPool& backgroundPool() {
  // Never destroyed: work may still be queued while the process exits.
  static auto* pool = new ThreadPool(std::max(2u, std::thread::hardware_concurrency()));
  return *pool;
}

}  // namespace pelmora
