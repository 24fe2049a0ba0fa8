#pragma once

#include "platform/async/Flow.h"
#include "platform/async/Suspend.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace pelmora {

namespace detail {

template <class T>
class StateCore : public std::enable_shared_from_this<StateCore<T>> {
 public:
  explicit StateCore(T initial) : value_(std::move(initial)) {}

  std::pair<T, std::uint64_t> snapshot() const {
    std::lock_guard lock(mutex_);
    return {value_, version_};
  }

  bool set(T value) {
    std::vector<std::shared_ptr<Completion<Unit>>> waiters;
    {
      std::lock_guard lock(mutex_);
      if (value_ == value) return false;
      value_ = std::move(value);
      ++version_;
      waiters.swap(waiters_);
    }
    // Outside the lock: a collector resumed in place may read or write this state.
    for (auto& waiter : waiters) waiter->resolve(Unit{});
    return true;
  }

  Task<void> changedSince(std::uint64_t seen) {
    auto self = this->shared_from_this();
    auto wait = suspendUntil<Unit>([self, seen](std::shared_ptr<Completion<Unit>> completion) -> Canceller<Unit> {
      {
        std::lock_guard lock(self->mutex_);
        if (self->version_ == seen) {
          self->waiters_.push_back(completion);
          std::weak_ptr<StateCore> weak = self;
          return [weak, completion] {
            if (auto core = weak.lock()) core->dropWaiter(completion);
          };
        }
      }
      completion->resolve(Unit{});
      return {};
    });
    co_await std::move(wait);
  }

  std::size_t collectorCount() const {
    std::lock_guard lock(mutex_);
    return waiters_.size();
  }

 private:
  void dropWaiter(const std::shared_ptr<Completion<Unit>>& completion) {
    std::lock_guard lock(mutex_);
    std::erase(waiters_, completion);
  }

  mutable std::mutex mutex_;
  T value_;
  std::uint64_t version_ = 0;
  std::vector<std::shared_ptr<Completion<Unit>>> waiters_;
};

template <class T>
Task<void> collectState(std::shared_ptr<StateCore<T>> core, std::function<Task<void>(T)> collector) {
  auto [value, version] = core->snapshot();
  T last = value;
  // The current value is handed over like every later one: never to a cancelled collection.
  co_await ensureActive();
  co_await collector(std::move(value));
  for (;;) {
    co_await core->changedSince(version);
    auto [next, nextVersion] = core->snapshot();
    version = nextVersion;
    // A slow collector sees only the latest value, and never the same value twice in a row.
    if (next == last) continue;
    last = next;
    co_await collector(std::move(next));
  }
}

}  // namespace detail

// The read side of a state stream: a current value, and a flow that gives it at once and then
// every change. Copies share one state.
template <class T>
class StateView {
 public:
  explicit StateView(std::shared_ptr<detail::StateCore<T>> core) : core_(std::move(core)) {}

  T value() const { return core_->snapshot().first; }
  Flow<T> flow() const {
    auto core = core_;
    return Flow<T>(
        [core](std::function<Task<void>(T)> collector) { return detail::collectState<T>(core, std::move(collector)); });
  }
  template <class F>
  Task<void> collect(F action) const {
    return flow().collect(std::move(action));
  }

 protected:
  std::shared_ptr<detail::StateCore<T>> core_;
};

// A value that changes over time. Writes of the value it already holds are dropped. A write resumes
// waiting collectors through their executors: on the main thread at depth 0, immediate collectors
// run inside set(). Thread-safe.
template <class T>
class StateStream : public StateView<T> {
 public:
  explicit StateStream(T initial = T{}) : StateView<T>(std::make_shared<detail::StateCore<T>>(std::move(initial))) {}

  // Returns whether the value changed.
  bool set(T value) const { return this->core_->set(std::move(value)); }
  StateView<T> view() const { return StateView<T>(this->core_); }
};

}  // namespace pelmora
