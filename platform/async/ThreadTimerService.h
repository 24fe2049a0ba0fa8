/*
 * Declares the real-time timer service, whose map is keyed by deadline and then id, so its first
 * entry is the next timer due.
 */
#pragma once

#include "platform/async/TimerService.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace pelmora {

// Real time: one thread sleeping until the earliest deadline.
class ThreadTimerService final : public TimerService {
 public:
  ThreadTimerService();
  ~ThreadTimerService() override;
  ThreadTimerService(const ThreadTimerService&) = delete;
  ThreadTimerService& operator=(const ThreadTimerService&) = delete;

  TimerId schedule(std::int64_t delayMs, Work callback) override;
  void cancel(TimerId id) override;

 private:
  using Clock = std::chrono::steady_clock;
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::pair<Clock::time_point, TimerId>, Work> timers_;
  TimerId nextId_ = 1;
  bool stopping_ = false;
  // Declared last: members are built in declaration order, and the constructor starts run() at
  // once, which needs the mutex and map already built.
  std::thread thread_;
};

}  // namespace pelmora
