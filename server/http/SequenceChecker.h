#pragma once

#include <atomic>
#include <thread>

namespace pelmora::server {

// Checks that what it guards runs on one thread: the one that bound it, or else the first that
// checked. A call from another thread stops the process with a message saying which. Checked in
// the builds with assertions only (NDEBUG not defined); compiled out of the others.
class SequenceChecker final {
 public:
  // Binds the checker to the calling thread.
  void bind() {
#ifndef NDEBUG
    owner_.store(std::this_thread::get_id());
#endif
  }

  // `what`: the member that must run on the checker's thread, for the message.
  void check([[maybe_unused]] const char* what) const {
#ifndef NDEBUG
    std::thread::id unbound;
    const std::thread::id self = std::this_thread::get_id();
    if (owner_.compare_exchange_strong(unbound, self) || unbound == self) return;
    fail(what);
#endif
  }

 private:
#ifndef NDEBUG
  [[noreturn]] static void fail(const char* what);

  mutable std::atomic<std::thread::id> owner_{};
#endif
};

}  // namespace pelmora::server
