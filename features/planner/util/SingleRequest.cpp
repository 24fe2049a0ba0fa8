/*
 * begin() claims the single slot; run() awaits the request, frees the slot, then reports success
 * or a refusal.
 */
#include "features/planner/util/SingleRequest.h"

#include "features/support/FailureText.h"
#include "platform/async/Attempt.h"

namespace pelmora {

bool SingleRequest::begin() {
  if (running_) return false;
  running_ = true;
  return true;
}

Task<void> SingleRequest::run(Task<void> request, std::function<void()> onSuccess, Refused onRefused) {
  Attempt<void> sent = co_await attempt(std::move(request));
  // Freed before either callback, so a callback may begin another request.
  running_ = false;
  if (sent.succeeded()) {
    onSuccess();
    co_return;
  }
  onRefused(failureText(sent.failure(), kRefusedText));
}

}  // namespace pelmora
