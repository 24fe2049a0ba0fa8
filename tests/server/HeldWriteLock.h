#pragma once

#include "server/api/HouseholdApi.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pelmora::testing {

// Holds the service's write lock from a thread of its own, inside an open write transaction, until
// it goes out of scope: what must not wait for a write answers meanwhile, and what must waits.
// Bounded, so that a failing test cannot hang, by far more than any caller in the tests waits:
// a call that waited for the lock is never answered in its caller's time.
class HeldWriteLock final {
 public:
  explicit HeldWriteLock(server::HouseholdApi& api)
      : writer_([this, &api] {
          api.change([this](server::HouseholdStore&) {
            std::unique_lock lock(mutex_);
            holding_ = true;
            changed_.notify_all();
            changed_.wait_for(lock, std::chrono::seconds(300), [this] { return release_; });
          });
        }) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(60), [this] { return holding_; });
  }

  ~HeldWriteLock() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    changed_.notify_all();
    writer_.join();
  }

  HeldWriteLock(const HeldWriteLock&) = delete;
  HeldWriteLock& operator=(const HeldWriteLock&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool holding_ = false;
  bool release_ = false;
  std::thread writer_;  // last: starts once the fields it uses exist
};

}  // namespace pelmora::testing
