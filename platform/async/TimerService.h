#pragma once

#include "platform/async/Executor.h"

#include <cstdint>

namespace pelmora {

// Runs callbacks after a delay. The callback runs on a thread of the service's choosing; whoever
// waits on it must hop to its own executor.
class TimerService {
 public:
  using TimerId = std::uint64_t;

  virtual ~TimerService() = default;
  virtual TimerId schedule(std::int64_t delayMs, Work callback) = 0;
  // Cancelling a timer that fired or never existed does nothing.
  virtual void cancel(TimerId id) = 0;
};

// The timer service `delay` uses: a real one by default, a virtual one in tests.
TimerService& timerService();
// Replaces it; nullptr restores the real one. The service must outlive its use.
void setTimerService(TimerService* service);

}  // namespace pelmora
