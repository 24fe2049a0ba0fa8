/*
 * Launches tasks as self-freeing root coroutines and keeps their job states, so that the scope can
 * cancel and join them. launch() builds a context whose executor and home are both the scope's
 * executor, records the job under the lock, wraps the task in runRoot(), and starts its first step
 * through resumeStep(). runRoot() turns however the task ended into a JobOutcome, so no exception
 * escapes the root frame. Impl is shared, so cancel() and joinAll() keep it alive even when the
 * scope is destroyed during the call.
 */
#include "platform/async/SupervisorScope.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace pelmora {
namespace {

// The outermost frame of a launched task: records how the task ended and frees itself.
struct RootTask {
  struct promise_type : detail::PromiseBase {
    RootTask get_return_object() { return RootTask{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    // Never suspending at the end lets the frame free itself as soon as runRoot() finishes;
    // nothing destroys the handle afterwards.
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() {}
  };
  std::coroutine_handle<promise_type> handle;
};

RootTask runRoot(Task<void> task, std::shared_ptr<JobState> job) {
  // A job cancelled before its first step never runs the body and records no error.
  if (job->isCancelled()) {
    job->complete(JobOutcome::Cancelled);
    co_return;
  }
  try {
    co_await std::move(task);
    // A body that caught its cancellation and returned normally still ends as Cancelled, with no
    // error recorded.
    job->complete(job->isCancelled() ? JobOutcome::Cancelled : JobOutcome::Succeeded);
  } catch (const CancellationError&) {
    job->complete(JobOutcome::Cancelled, std::current_exception());
  } catch (...) {
    job->complete(JobOutcome::Failed, std::current_exception());
  }
}

}  // namespace

struct SupervisorScope::Impl {
  explicit Impl(Executor& executor) : executor(executor) {}
  Executor& executor;
  mutable std::mutex mutex;
  bool cancelled = false;
  std::weak_ptr<void> keepAlive;
  std::vector<std::shared_ptr<JobState>> jobs;

  std::vector<std::shared_ptr<JobState>> running() const {
    std::lock_guard lock(mutex);
    std::vector<std::shared_ptr<JobState>> result;
    std::copy_if(jobs.begin(), jobs.end(), std::back_inserter(result), [](const auto& j) { return !j->isCompleted(); });
    return result;
  }
};

SupervisorScope::SupervisorScope(Executor& executor) : impl_(std::make_shared<Impl>(executor)) {}

SupervisorScope::~SupervisorScope() { cancel(); }

Job SupervisorScope::launch(Task<void> task) {
  auto job = std::make_shared<JobState>();
  TaskContext context{job, &impl_->executor, {}, &impl_->executor};
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->cancelled) {
      job->cancel();
      job->complete(JobOutcome::Cancelled);
      return Job(job);
    }
    auto& jobs = impl_->jobs;
    // Pruning finished jobs on every launch stops the list from growing; running() filters again
    // anyway.
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [](const auto& j) { return j->isCompleted(); }), jobs.end());
    jobs.push_back(job);
    context.owner = impl_->keepAlive;
  }
  RootTask root = runRoot(std::move(task), job);
  root.handle.promise().context = context;
  detail::resumeStep(impl_->executor, root.handle, context);
  return Job(job);
}

void SupervisorScope::cancel(const std::string& message) {
  // Cancelling may resume tasks in place, and one of them may drop this scope: keep the state.
  auto impl = impl_;
  std::vector<std::shared_ptr<JobState>> jobs;
  {
    std::lock_guard lock(impl->mutex);
    impl->cancelled = true;
    // Kept, not moved out, so that join() still waits for the tasks that are winding down.
    jobs = impl->jobs;
  }
  for (auto& job : jobs) job->cancel(message);
}

Task<void> SupervisorScope::joinAll(std::shared_ptr<Impl> impl) {
  for (;;) {
    auto running = impl->running();
    if (running.empty()) break;
    // Waits on one snapshot at a time and then re-reads the list, so tasks launched during the
    // wait are picked up by the next pass.
    for (auto& state : running) {
      auto wait = Job(state).join();
      co_await std::move(wait);
    }
  }
  // Raises the caller's own cancellation even when there was nothing to wait for.
  co_await ensureActive();
}

Task<void> SupervisorScope::join() const { return joinAll(impl_); }

Task<void> SupervisorScope::cancelAndJoin(const std::string& message) {
  cancel(message);
  return joinAll(impl_);
}

bool SupervisorScope::isCancelled() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->cancelled;
}

Executor& SupervisorScope::executor() const { return impl_->executor; }

void SupervisorScope::setKeepAlive(std::weak_ptr<void> owner) {
  std::lock_guard lock(impl_->mutex);
  impl_->keepAlive = std::move(owner);
}

std::size_t SupervisorScope::runningCount() const { return impl_->running().size(); }

}  // namespace pelmora
