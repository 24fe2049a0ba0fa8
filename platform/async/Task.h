#pragma once

#include "platform/async/CancellationError.h"
#include "platform/async/Executor.h"
#include "platform/async/JobState.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace pelmora {

// What every frame of a running task knows: the job it belongs to, the executor it resumes on, and
// the owner whose steps it runs (an interactor), held weakly so that a suspended task never keeps
// its owner alive.
struct TaskContext {
  std::shared_ptr<JobState> job;
  Executor* executor = nullptr;
  std::weak_ptr<void> owner;
  // The executor of the scope that launched the task; only steps there may touch the owner.
  Executor* home = nullptr;
};

namespace detail {

// Resumes `handle` through `executor` as one step. A step on the task's home executor holds the
// owner for its length: an owner dropped from inside the step goes away only once the step ends.
inline void resumeStep(Executor& executor, std::coroutine_handle<> handle, const TaskContext& context) {
  if (&executor != context.home || context.owner.expired()) {
    executor.dispatch([handle] { handle.resume(); });
    return;
  }
  executor.dispatch([handle, owner = context.owner] {
    std::shared_ptr<void> held = owner.lock();
    handle.resume();
  });
}

inline void throwIfCancelled(const std::shared_ptr<JobState>& job) {
  if (job && job->isCancelled()) throw CancellationError(job->cancelMessage());
}

class PromiseBase {
 public:
  TaskContext context;
  std::coroutine_handle<> continuation;
  Executor* continuationExecutor = nullptr;
  std::exception_ptr error;
  // Set when the awaiter resumes through its executor's queue rather than directly: that wait is a
  // suspension of the awaiter, so it checks for cancellation like any other.
  bool resumedThroughQueue = false;

  std::suspend_always initial_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
      PromiseBase& promise = self.promise();
      if (!promise.continuation) return std::noop_coroutine();
      // A frame that moved to another executor hands control back on the awaiter's own.
      if (promise.continuationExecutor && promise.continuationExecutor != promise.context.executor) {
        promise.resumedThroughQueue = true;
        // The awaiter may run and free this frame before dispatch returns: nothing is touched after.
        resumeStep(*promise.continuationExecutor, promise.continuation, promise.context);
        return std::noop_coroutine();
      }
      return promise.continuation;
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
};

template <class T>
class TaskPromise;

}  // namespace detail

// A lazy coroutine: nothing runs until it is awaited or launched in a scope. Failures propagate to
// the awaiter. A Task owns its frame until it starts; awaiting it hands the frame its context.
template <class T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle handle) : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }

  struct Awaiter {
    Handle handle;
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> parent) noexcept {
      auto& child = handle.promise();
      child.context = parent.promise().context;
      child.continuation = parent;
      child.continuationExecutor = parent.promise().context.executor;
      return handle;
    }
    T await_resume() {
      auto& child = handle.promise();
      // A value that waited in the queue for a job cancelled meanwhile is dropped.
      if (child.resumedThroughQueue) detail::throwIfCancelled(child.context.job);
      return child.take();
    }
  };

  Awaiter operator co_await() && { return Awaiter{handle_}; }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {

template <class T>
class TaskPromise final : public PromiseBase {
 public:
  Task<T> get_return_object() { return Task<T>(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
  template <class U>
  void return_value(U&& value) {
    value_.emplace(std::forward<U>(value));
  }
  T take() {
    if (error) std::rethrow_exception(error);
    return std::move(*value_);
  }

 private:
  std::optional<T> value_;
};

template <>
class TaskPromise<void> final : public PromiseBase {
 public:
  Task<void> get_return_object() { return Task<void>(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
  void return_void() {}
  void take() {
    if (error) std::rethrow_exception(error);
  }
};

}  // namespace detail

// `co_await currentContext()` gives the running task's context without suspending.
struct CurrentContextAwaiter {
  TaskContext context;
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  bool await_suspend(std::coroutine_handle<Promise> self) noexcept {
    context = self.promise().context;
    return false;
  }
  TaskContext await_resume() const { return context; }
};
inline CurrentContextAwaiter currentContext() { return {}; }

// Throws the job's cancellation when the running task has been cancelled; a cheap check for long
// loops that may not suspend.
struct EnsureActiveAwaiter {
  std::shared_ptr<JobState> job;
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  bool await_suspend(std::coroutine_handle<Promise> self) noexcept {
    job = self.promise().context.job;
    return false;
  }
  void await_resume() const { detail::throwIfCancelled(job); }
};
inline EnsureActiveAwaiter ensureActive() { return {}; }

}  // namespace pelmora
