/*
 * Backs the async test helpers: one manual main queue, created on first use and never destroyed,
 * plus two waits, one that runs that queue's work and one that only polls.
 */
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/Poll.h"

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
  return Poll(timeout).until(done);
}

}  // namespace pelmora::testing
