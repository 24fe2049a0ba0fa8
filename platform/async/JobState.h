#pragma once

#include "platform/async/Executor.h"

#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <string>

namespace pelmora {

enum class JobOutcome { Running, Succeeded, Failed, Cancelled };

// The shared state of one launched task: its cancellation flag and handlers, and its outcome.
// Any thread may cancel; handlers run on the cancelling thread, outside the lock.
class JobState {
 public:
  using HandlerId = std::uint64_t;

  bool isCancelled() const;
  bool isCompleted() const;
  std::string cancelMessage() const;
  JobOutcome outcome() const;
  // The failure the task ended with, when it failed.
  std::exception_ptr failure() const;
  // How the task ended when it did not succeed: its failure, or the CancellationError that ended it
  // (none when it was cancelled before its body ran or the body swallowed the cancellation).
  std::exception_ptr error() const;

  // Registers work to run once when the job is cancelled. Returns 0, registering nothing, when the
  // job is cancelled already.
  HandlerId onCancel(Work handler);
  void removeCancelHandler(HandlerId id);
  // Registers work to run once when the job completes. Returns 0, registering nothing, when it has.
  HandlerId onComplete(Work handler);
  void removeCompletionHandler(HandlerId id);

  // Idempotent: only the first call sets the message and runs the handlers.
  void cancel(const std::string& message = {});
  void complete(JobOutcome outcome, std::exception_ptr error = nullptr);

 private:
  mutable std::mutex mutex_;
  bool cancelled_ = false;
  std::string cancelMessage_;
  JobOutcome outcome_ = JobOutcome::Running;
  std::exception_ptr error_;
  HandlerId nextId_ = 1;
  std::map<HandlerId, Work> cancelHandlers_;
  std::map<HandlerId, Work> completionHandlers_;
};

}  // namespace pelmora
