/*
 * Reads the wall clock as milliseconds since the Unix epoch.
 */
#include "platform/time/Clock.h"

#include <chrono>

namespace pelmora {

std::int64_t SystemClock::nowMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::shared_ptr<SystemClock> SystemClock::shared() {
  // Made once, even when first calls come at the same time, and shared by every caller.
  static const auto clock = std::make_shared<SystemClock>();
  return clock;
}

}  // namespace pelmora
