#pragma once

#include "platform/async/CancellationError.h"
#include "platform/async/Task.h"

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace pelmora {

// The value of an operation that produces nothing but its completion.
struct Unit {
  bool operator==(const Unit&) const = default;
};

// The meeting point of a suspended task and the operation it waits for. Whichever comes first of
// the result and the cancellation claims it; the other finds it claimed and does nothing. The task
// always resumes on its own executor, whatever thread resolves it.
template <class T>
class Completion {
 public:
  // Keeps where and for whom to resume, but not the job: the job's cancel handler holds this.
  Completion(std::coroutine_handle<> handle, const TaskContext& context)
      : handle_(handle), context_{nullptr, context.executor, context.owner, context.home} {}

  bool resolve(T value) {
    if (!claim()) return false;
    value_.emplace(std::move(value));
    resume();
    return true;
  }
  bool fail(std::exception_ptr error) {
    if (!claim()) return false;
    error_ = std::move(error);
    resume();
    return true;
  }

  // For the awaiting side only.
  bool claim() { return !claimed_.exchange(true); }
  void resume() {
    if (!context_.executor) {
      handle_.resume();
      return;
    }
    detail::resumeStep(*context_.executor, handle_, context_);
  }
  // Hands the outcome over to the resumed task, so that the operation's thread, which may hold this
  // completion longer, never ends up owning the failure.
  T take() {
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    return std::move(*value_);
  }

 private:
  std::atomic<bool> claimed_{false};
  std::optional<T> value_;
  std::exception_ptr error_;
  std::coroutine_handle<> handle_;
  TaskContext context_;
};

template <class T>
using Canceller = std::function<void()>;
template <class T>
using Starter = std::function<Canceller<T>(std::shared_ptr<Completion<T>>)>;

namespace detail {

// Holds the operation's canceller, which arrives only after the operation started, against a
// cancellation that may come from another thread in the meantime. Until `started` is set the
// awaiter is still running on the task's thread and reading its own frame, so a cancellation only
// marks the slot and leaves resuming the task to the awaiter.
struct CancelSlot {
  std::mutex mutex;
  std::function<void()> canceller;
  bool started = false;
  bool cancelled = false;
};

template <class T>
class SuspendAwaiter {
 public:
  explicit SuspendAwaiter(Starter<T> start) : start_(std::move(start)) {}

  bool await_ready() const noexcept { return false; }

  template <class Promise>
  bool await_suspend(std::coroutine_handle<Promise> self) {
    const TaskContext& context = self.promise().context;
    job_ = context.job;
    if (job_ && job_->isCancelled()) return false;
    completion_ = std::make_shared<Completion<T>>(self, context);
    auto slot = std::make_shared<CancelSlot>();
    if (job_) {
      cancelId_ = job_->onCancel([completion = completion_, slot] {
        std::function<void()> cancelOperation;
        {
          std::lock_guard lock(slot->mutex);
          slot->cancelled = true;
          if (!slot->started) return;
          cancelOperation = slot->canceller;
        }
        if (!completion->claim()) return;
        if (cancelOperation) cancelOperation();
        completion->resume();
      });
      if (cancelId_ == 0) return false;
    }
    // Once the operation starts it may finish and resume the task on another thread, which ends
    // this awaiter: from here on only locals are touched.
    Starter<T> start = std::move(start_);
    std::shared_ptr<Completion<T>> completion = completion_;
    Canceller<T> canceller;
    std::exception_ptr startFailure;
    try {
      canceller = start(completion);
    } catch (...) {
      startFailure = std::current_exception();
    }
    bool cancelledMeanwhile;
    {
      std::lock_guard lock(slot->mutex);
      slot->started = true;
      cancelledMeanwhile = slot->cancelled;
      slot->canceller = canceller;
    }
    if (cancelledMeanwhile) {
      // The cancellation left resuming to us; a result that claimed the completion first resumes
      // the task itself (as a cancellation all the same).
      if (!completion->claim()) return true;
      if (canceller) canceller();
      return false;
    }
    // Resumes with the failure, unless a cancellation resumed the task first.
    if (startFailure) completion->fail(startFailure);
    return true;
  }

  T await_resume() {
    if (job_ && cancelId_) job_->removeCancelHandler(cancelId_);
    detail::throwIfCancelled(job_);
    return completion_->take();
  }

 private:
  Starter<T> start_;
  std::shared_ptr<Completion<T>> completion_;
  std::shared_ptr<JobState> job_;
  JobState::HandlerId cancelId_ = 0;
};

}  // namespace detail

// Suspends the calling task until the operation that `start` begins resolves or fails the
// completion. `start` returns a canceller (may be empty), called once when the task is cancelled
// first; the task then resumes with a CancellationError. A result that arrives before the
// cancellation but is not yet taken also resumes as a cancellation.
template <class T>
Task<T> suspendUntil(Starter<T> start) {
  detail::SuspendAwaiter<T> awaiter(std::move(start));
  co_return co_await awaiter;
}

}  // namespace pelmora
