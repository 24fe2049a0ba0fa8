#include "tests/support/AsyncTestSupport.h"

namespace pelmora::testing {

ManualMainQueue& mainQueue() {
  static auto* queue = new ManualMainQueue();
  return *queue;
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return mainQueue().runUntil(done, timeout);
}

}  // namespace pelmora::testing
