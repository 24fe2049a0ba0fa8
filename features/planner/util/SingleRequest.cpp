#include "features/planner/util/SingleRequest.h"

#include "platform/async/Attempt.h"

#include <exception>

namespace pelmora {

bool SingleRequest::begin() {
  if (running_) return false;
  running_ = true;
  return true;
}

Task<void> SingleRequest::run(Task<void> request, std::function<void()> onSuccess) {
  std::exception_ptr failure = co_await attemptVoid(std::move(request));
  running_ = false;
  if (!failure) onSuccess();
}

}  // namespace pelmora
