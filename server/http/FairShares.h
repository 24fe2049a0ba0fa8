#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace pelmora::server {

// Shares of the serving threads: at most `perKey` pieces of work of one key (a household, or a
// client address when no household is known) run at once; the rest of that key wait in order
// and run on the thread that finishes one of its work. So a key with many requests holds a few
// threads, and another key's request never waits behind its queue. Safe to use from any thread.
class FairShares final {
 public:
  explicit FairShares(std::size_t perKey) : perKey_(perKey == 0 ? 1 : perKey) {}
  FairShares(const FairShares&) = delete;
  FairShares& operator=(const FairShares&) = delete;

  // Called on a serving thread: runs `work` there now when its key has a share free, else keeps
  // it for a thread that finishes work of the same key. Work must not throw.
  void run(const std::string& key, std::function<void()> work);

  std::size_t perKey() const { return perKey_; }

 private:
  struct Share {
    std::size_t running = 0;
    std::deque<std::function<void()>> waiting;
  };

  const std::size_t perKey_;
  std::mutex mutex_;
  std::unordered_map<std::string, Share> shares_;
};

}  // namespace pelmora::server
