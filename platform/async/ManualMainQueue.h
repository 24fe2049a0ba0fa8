#pragma once

#include "platform/async/MainQueue.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace pelmora {

// A main queue that runs only when asked: tests step it, or wait on it for work from other threads.
class ManualMainQueue final : public MainQueue {
 public:
  void post(Work work) override;

  // Runs queued work, including work queued meanwhile, until the queue is empty. Returns how many ran.
  std::size_t runPending();
  // Runs work as it arrives until `done()` holds or `timeout` passes. Returns whether `done()` held.
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  std::size_t size() const;

 private:
  bool runOne();

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Work> queue_;
};

}  // namespace pelmora
