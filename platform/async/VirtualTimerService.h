#pragma once

#include "platform/async/TimerService.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <utility>

namespace pelmora {

// Virtual time for tests: nothing fires until the test advances the clock, and then every due
// timer fires in deadline order on the advancing thread, with the clock set to its deadline.
class VirtualTimerService final : public TimerService {
 public:
  TimerId schedule(std::int64_t delayMs, Work callback) override;
  void cancel(TimerId id) override;

  void advanceBy(std::int64_t ms);
  std::int64_t now() const;
  std::size_t pendingCount() const;

 private:
  mutable std::mutex mutex_;
  std::int64_t now_ = 0;
  TimerId nextId_ = 1;
  std::map<std::pair<std::int64_t, TimerId>, Work> timers_;
};

}  // namespace pelmora
