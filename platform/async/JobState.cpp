/*
 * Keeps one task's cancellation flag, outcome, error and two handler maps behind a single mutex,
 * so any thread may query, register or trigger. Both maps draw ids from one counter that starts at
 * 1, which leaves 0 free to mean that nothing was registered. cancel() and complete() each change
 * state once under the lock, swap their handlers out, and run them only after the lock is
 * released, so a handler may call back into this state.
 */
#include "platform/async/JobState.h"

namespace pelmora {

bool JobState::isCancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

bool JobState::isCompleted() const {
  std::lock_guard lock(mutex_);
  return outcome_ != JobOutcome::Running;
}

std::string JobState::cancelMessage() const {
  std::lock_guard lock(mutex_);
  return cancelMessage_;
}

JobOutcome JobState::outcome() const {
  std::lock_guard lock(mutex_);
  return outcome_;
}

std::exception_ptr JobState::failure() const {
  std::lock_guard lock(mutex_);
  return outcome_ == JobOutcome::Failed ? error_ : nullptr;
}

std::exception_ptr JobState::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

JobState::HandlerId JobState::onCancel(Work handler) {
  std::lock_guard lock(mutex_);
  if (cancelled_) return 0;
  HandlerId id = nextId_++;
  cancelHandlers_.emplace(id, std::move(handler));
  return id;
}

void JobState::removeCancelHandler(HandlerId id) {
  std::lock_guard lock(mutex_);
  cancelHandlers_.erase(id);
}

JobState::HandlerId JobState::onComplete(Work handler) {
  std::lock_guard lock(mutex_);
  if (outcome_ != JobOutcome::Running) return 0;
  HandlerId id = nextId_++;
  completionHandlers_.emplace(id, std::move(handler));
  return id;
}

void JobState::removeCompletionHandler(HandlerId id) {
  std::lock_guard lock(mutex_);
  completionHandlers_.erase(id);
}

void JobState::cancel(const std::string& message) {
  std::map<HandlerId, Work> handlers;
  {
    std::lock_guard lock(mutex_);
    // A job that has already ended is never marked cancelled afterwards, so isCancelled() keeps
    // reporting how it really finished.
    if (cancelled_ || outcome_ != JobOutcome::Running) return;
    cancelled_ = true;
    cancelMessage_ = message;
    handlers.swap(cancelHandlers_);
  }
  for (auto& [id, handler] : handlers) handler();
}

void JobState::complete(JobOutcome outcome, std::exception_ptr error) {
  std::map<HandlerId, Work> handlers;
  {
    std::lock_guard lock(mutex_);
    if (outcome_ != JobOutcome::Running) return;
    outcome_ = outcome;
    error_ = std::move(error);
    if (outcome == JobOutcome::Cancelled) cancelled_ = true;
    handlers.swap(completionHandlers_);
    // Cancel handlers are dropped without running, because a finished job can no longer be
    // cancelled.
    cancelHandlers_.clear();
  }
  for (auto& [id, handler] : handlers) handler();
}

}  // namespace pelmora
