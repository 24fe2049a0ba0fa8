#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace pelmora {

// The current instant in milliseconds since 1970-01-01 00:00 UTC. Injected so that tests fix time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowMillis() const = 0;
};

// The machine's wall clock.
class SystemClock final : public Clock {
 public:
  std::int64_t nowMillis() const override;

  // One shared instance for code that has no clock injected.
  static std::shared_ptr<SystemClock> shared();
};

// A clock that moves only when told to; safe to read from any thread.
class TestClock final : public Clock {
 public:
  explicit TestClock(std::int64_t startMillis = 0) : now_(startMillis) {}

  std::int64_t nowMillis() const override { return now_.load(); }
  void set(std::int64_t millis) { now_.store(millis); }
  void advanceBy(std::int64_t millis) { now_.fetch_add(millis); }

 private:
  std::atomic<std::int64_t> now_;
};

}  // namespace pelmora
