#pragma once

#include "platform/async/Executor.h"
#include "platform/async/Task.h"

#include <cstdint>

namespace pelmora {

// Suspends for `ms` milliseconds on the current timer service; cancellable. For ms <= 0 it does not
// wait, but a cancelled task still stops here.
Task<void> delay(std::int64_t ms);

// Moves the rest of the calling task frame onto `executor`. When the frame returns, its awaiter
// resumes back on the awaiter's own executor. Throws the cancellation when the job is cancelled.
class ResumeOnAwaiter {
 public:
  explicit ResumeOnAwaiter(Executor& target) : target_(target) {}
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  bool await_suspend(std::coroutine_handle<Promise> self) {
    auto& context = self.promise().context;
    job_ = context.job;
    context.executor = &target_;
    if (target_.isCurrent()) return false;
    detail::resumeStep(target_, self, context);
    return true;
  }
  void await_resume() const { detail::throwIfCancelled(job_); }

 private:
  Executor& target_;
  std::shared_ptr<JobState> job_;
};

inline ResumeOnAwaiter resumeOn(Executor& executor) { return ResumeOnAwaiter(executor); }

}  // namespace pelmora
