#include "tests/support/AsyncTestSupport.h"

#include <thread>

namespace pelmora::testing {

ManualMainQueue& mainQueue() {
  static auto* queue = new ManualMainQueue();
  return *queue;
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return mainQueue().runUntil(done, timeout);
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

}  // namespace pelmora::testing
