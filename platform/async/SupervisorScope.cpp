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
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() {}
  };
  std::coroutine_handle<promise_type> handle;
};

RootTask runRoot(Task<void> task, std::shared_ptr<JobState> job, std::shared_ptr<void> keepAlive) {
  (void)keepAlive;
  if (job->isCancelled()) {
    job->complete(JobOutcome::Cancelled);
    co_return;
  }
  try {
    co_await std::move(task);
    job->complete(job->isCancelled() ? JobOutcome::Cancelled : JobOutcome::Succeeded);
  } catch (const CancellationError&) {
    job->complete(JobOutcome::Cancelled);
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
};

SupervisorScope::SupervisorScope(Executor& executor) : impl_(std::make_shared<Impl>(executor)) {}

SupervisorScope::~SupervisorScope() { cancel(); }

Job SupervisorScope::launch(Task<void> task) {
  auto job = std::make_shared<JobState>();
  std::shared_ptr<void> owner;
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->cancelled) {
      job->cancel();
      job->complete(JobOutcome::Cancelled);
      return Job(job);
    }
    auto& jobs = impl_->jobs;
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [](const auto& j) { return j->isCompleted(); }), jobs.end());
    jobs.push_back(job);
    owner = impl_->keepAlive.lock();
  }
  RootTask root = runRoot(std::move(task), job, std::move(owner));
  root.handle.promise().context = TaskContext{job, &impl_->executor};
  impl_->executor.dispatch([handle = root.handle] { handle.resume(); });
  return Job(job);
}

void SupervisorScope::cancel(const std::string& message) {
  // Cancelling may resume tasks in place, and one of them may drop this scope: keep the state.
  auto impl = impl_;
  std::vector<std::shared_ptr<JobState>> jobs;
  {
    std::lock_guard lock(impl->mutex);
    impl->cancelled = true;
    jobs.swap(impl->jobs);
  }
  for (auto& job : jobs) job->cancel(message);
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

std::size_t SupervisorScope::runningCount() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<std::size_t>(
      std::count_if(impl_->jobs.begin(), impl_->jobs.end(), [](const auto& j) { return !j->isCompleted(); }));
}

}  // namespace pelmora
