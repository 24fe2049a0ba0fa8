#pragma once

#include <atomic>
#include <thread>

namespace pelmora::server {

// Checks that what it guards runs on one thread: the one that bound it, or else the first that
// checked. In the builds with assertions (NDEBUG not defined) a call from another thread stops the
// process with a message saying which; the others let it pass. Both keep the same owner and check
// it alike, so the class has one layout and one meaning whatever NDEBUG says: code built with
// assertions and code built without may share a checker.
class SequenceChecker final {
 public:
  // Binds the checker to the calling thread.
  void bind() { owner_.store(std::this_thread::get_id()); }

  // `what`: the member that must run on the checker's thread, for the message.
  void check(const char* what) const {
    std::thread::id unbound;
    const std::thread::id self = std::this_thread::get_id();
    if (owner_.compare_exchange_strong(unbound, self) || unbound == self) return;
    offSequence(what);
  }

 private:
  // Stops the process in the builds with assertions; nothing in the others.
  static void offSequence(const char* what);

  mutable std::atomic<std::thread::id> owner_{};
};

}  // namespace pelmora::server
