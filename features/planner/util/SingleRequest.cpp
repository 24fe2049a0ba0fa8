#include "features/planner/util/SingleRequest.h"

#include <exception>

namespace pelmora {

bool SingleRequest::begin() {
  if (running_) return false;
  running_ = true;
  return true;
}

Task<void> SingleRequest::run(Task<void> request, std::function<void()> onSuccess) {
  try {
    co_await std::move(request);
  } catch (const std::exception&) {
    running_ = false;
    co_return;
  }
  running_ = false;
  onSuccess();
}

}  // namespace pelmora
