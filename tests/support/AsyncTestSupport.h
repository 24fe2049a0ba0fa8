#pragma once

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

namespace detail {
template <class T>
Task<void> storeResult(Task<T> task, std::shared_ptr<std::optional<T>> out) {
  out->emplace(co_await std::move(task));
}
inline Task<void> storeResult(Task<void> task, std::shared_ptr<std::optional<bool>> out) {
  co_await std::move(task);
  out->emplace(true);
}
}  // namespace detail

// Runs `task` on the main executor, pumping the main queue until it ends; returns its value or
// rethrows its failure. Fails with std::runtime_error when it does not end within `timeout`.
template <class T>
T runMain(Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  SupervisorScope scope(MainExecutor::immediate());
  using Slot = std::conditional_t<std::is_void_v<T>, bool, T>;
  auto out = std::make_shared<std::optional<Slot>>();
  Job job = scope.launch(detail::storeResult(std::move(task), out));
  if (!pumpUntil([&] { return job.isCompleted(); }, timeout)) {
    scope.cancel();
    pumpUntil([&] { return job.isCompleted(); }, std::chrono::seconds(2));
    throw std::runtime_error("task did not finish in time");
  }
  if (auto failure = job.failure()) std::rethrow_exception(failure);
  if (job.outcome() == JobOutcome::Cancelled) throw CancellationError("cancelled");
  if constexpr (!std::is_void_v<T>) return std::move(**out);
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
