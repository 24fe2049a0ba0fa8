#pragma once

#include "platform/async/JobState.h"
#include "platform/async/Suspend.h"
#include "platform/async/Task.h"

#include <exception>
#include <memory>
#include <string>

namespace pelmora {

// A handle on one launched task.
class Job {
 public:
  Job() = default;
  explicit Job(std::shared_ptr<JobState> state) : state_(std::move(state)) {}

  // Cancels the task: at its current or next suspension point it resumes with a CancellationError.
  void cancel(const std::string& message = {}) const {
    if (state_) state_->cancel(message);
  }
  bool isCancelled() const { return state_ && state_->isCancelled(); }
  bool isCompleted() const { return !state_ || state_->isCompleted(); }
  JobOutcome outcome() const { return state_ ? state_->outcome() : JobOutcome::Succeeded; }
  // The failure that escaped the task, if it ended with one.
  std::exception_ptr failure() const { return state_ ? state_->failure() : nullptr; }
  // Suspends until the task has completed, however it ended. Like every suspension point it throws
  // the caller's cancellation, even when the task has already completed.
  Task<void> join() const;

  const std::shared_ptr<JobState>& state() const { return state_; }

 private:
  std::shared_ptr<JobState> state_;
};

namespace detail {
// Starts a wait for `state` to complete; resolves at once when it has.
Starter<Unit> awaitCompletion(std::shared_ptr<JobState> state);
}  // namespace detail

}  // namespace pelmora
