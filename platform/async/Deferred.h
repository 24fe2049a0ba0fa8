#pragma once

#include "platform/async/CancellationError.h"
#include "platform/async/Job.h"
#include "platform/async/Suspend.h"
#include "platform/async/Task.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace pelmora {

namespace detail {

template <class T>
struct DeferredSlot {
  std::optional<T> value;
};
template <>
struct DeferredSlot<void> {};

template <class T>
Task<void> fillSlot(Task<T> task, std::shared_ptr<DeferredSlot<T>> slot) {
  if constexpr (std::is_void_v<T>) {
    co_await std::move(task);
  } else {
    slot->value.emplace(co_await std::move(task));
  }
}

// How the job of a deferred result ended: its value, or its failure or cancellation rethrown. Every
// taker gets the value; a value that cannot be copied goes to the first.
template <class T>
T takeResult(const JobState& job, DeferredSlot<T>& slot) {
  if (auto error = job.error()) std::rethrow_exception(error);
  if (job.outcome() == JobOutcome::Cancelled) throw CancellationError(job.cancelMessage());
  if constexpr (!std::is_void_v<T>) {
    if constexpr (std::is_copy_constructible_v<T>) {
      return *slot.value;
    } else {
      return std::move(*slot.value);
    }
  }
}

// Waits for the job of a deferred result and hands over how it ended. The wait is a suspension
// point of the awaiting task: it throws the awaiter's cancellation, even when the result is there.
template <class T>
class DeferredAwaiter {
 public:
  DeferredAwaiter(std::shared_ptr<JobState> job, std::shared_ptr<DeferredSlot<T>> slot)
      : job_(job), slot_(std::move(slot)), wait_(awaitCompletion(std::move(job))) {}

  bool await_ready() const noexcept { return false; }
  template <class Promise>
  bool await_suspend(std::coroutine_handle<Promise> self) {
    caller_ = self.promise().context.job;
    if (job_->isCompleted()) return false;
    waited_ = true;
    return wait_.await_suspend(self);
  }
  T await_resume() {
    if (waited_) wait_.await_resume();
    throwIfCancelled(caller_);
    return takeResult<T>(*job_, *slot_);
  }

 private:
  std::shared_ptr<JobState> job_;
  std::shared_ptr<DeferredSlot<T>> slot_;
  std::shared_ptr<JobState> caller_;
  SuspendAwaiter<Unit> wait_;
  bool waited_ = false;
};

}  // namespace detail

// The result of a task started with SupervisorScope::async. `co_await deferred` waits for the task
// and gives its value, or rethrows its failure or cancellation. It may be awaited more than once.
template <class T>
class Deferred {
 public:
  Deferred(Job job, std::shared_ptr<detail::DeferredSlot<T>> slot) : job_(std::move(job)), slot_(std::move(slot)) {}

  const Job& job() const { return job_; }
  void cancel(const std::string& message = {}) const { job_.cancel(message); }
  bool isCompleted() const { return job_.isCompleted(); }
  // For plain code once the task has ended (a test that pumped the queue): what `co_await` gives.
  T getCompleted() const {
    if (!isCompleted()) throw std::logic_error("The deferred result is not there yet.");
    return detail::takeResult<T>(*job_.state(), *slot_);
  }

  detail::DeferredAwaiter<T> operator co_await() const { return {job_.state(), slot_}; }

 private:
  Job job_;
  std::shared_ptr<detail::DeferredSlot<T>> slot_;
};

}  // namespace pelmora
