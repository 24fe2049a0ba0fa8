#pragma once

#include "platform/async/Deferred.h"
#include "platform/async/MainExecutor.h"
#include "platform/async/ManualMainQueue.h"
#include "platform/async/SupervisorScope.h"
#include "platform/async/Task.h"
#include "platform/async/VirtualTimerService.h"

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace pelmora::testing {

// The manual main queue every test binary installs on its main thread.
ManualMainQueue& mainQueue();

// Runs pending main-thread work until `done()` holds, waiting for work from other threads;
// false after `timeout`.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Waits, without pumping the main queue, until `done()` holds: for work that ends on other threads.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// `task` without its value: for tables of operations that differ in what they yield.
template <class T>
Task<void> ended(Task<T> task) {
  co_await std::move(task);
}

// Runs `task` on the main executor, pumping the main queue until it ends; returns its value or
// rethrows its failure. Fails with std::runtime_error when it does not end within `timeout`.
template <class T>
T runMain(Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  SupervisorScope scope(MainExecutor::immediate());
  Deferred<T> result = scope.async(std::move(task));
  if (!pumpUntil([&] { return result.isCompleted(); }, timeout)) {
    scope.cancel();
    pumpUntil([&] { return result.isCompleted(); }, std::chrono::seconds(2));
    throw std::runtime_error("task did not finish in time");
  }
  return result.getCompleted();
}

// Installs virtual time for the life of the object.
class VirtualTime {
 public:
  VirtualTime() { setTimerService(&timers_); }
  ~VirtualTime() { setTimerService(nullptr); }
  VirtualTime(const VirtualTime&) = delete;
  VirtualTime& operator=(const VirtualTime&) = delete;

  // Advances the clock, then runs the main-thread work that the fired timers queued.
  void advanceBy(std::int64_t ms) {
    timers_.advanceBy(ms);
    mainQueue().runPending();
  }
  std::int64_t now() const { return timers_.now(); }
  VirtualTimerService& service() { return timers_; }

 private:
  VirtualTimerService timers_;
};

}  // namespace pelmora::testing
