#pragma once

// The one way a test waits for something it cannot be told of: it checks a condition until it holds
// or a bound passes. The bound only delays a failure, never decides a pass: set it wide, since a
// sanitised build beside a full load takes seconds for what takes milliseconds alone. Where the
// test can be told (a signal, a condition variable, a posted result), or can run the clock itself,
// it waits for that instead.

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

namespace pelmora::testing {

class Poll final {
 public:
  explicit Poll(std::chrono::milliseconds bound) : bound_(bound) {}

  // Work to run before each check: what the condition waits on that only the test's thread runs
  // (the main queue, the Qt event loop).
  Poll& each(std::function<void()> work) {
    each_ = std::move(work);
    return *this;
  }
  // How the time passes between two checks; a millisecond's sleep unless told.
  Poll& pause(std::function<void()> wait) {
    pause_ = std::move(wait);
    return *this;
  }

  // Whether `done` held before the bound passed; it is checked once more at the bound.
  bool until(const std::function<bool()>& done) const {
    const auto deadline = std::chrono::steady_clock::now() + bound_;
    for (;;) {
      if (each_) each_();
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      if (pause_) {
        pause_();
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }

 private:
  std::chrono::milliseconds bound_;
  std::function<void()> each_;
  std::function<void()> pause_;
};

}  // namespace pelmora::testing
