#include "server/http/FairShares.h"

#include <utility>

namespace pelmora::server {

void FairShares::run(const std::string& key, std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    Share& share = shares_[key];
    if (share.running >= perKey_) {
      share.waiting.push_back(std::move(work));
      return;
    }
    ++share.running;
  }
  for (;;) {
    work();
    work = nullptr;  // what it holds goes before the lock is taken
    std::lock_guard lock(mutex_);
    auto share = shares_.find(key);
    if (share->second.waiting.empty()) {
      if (--share->second.running == 0) shares_.erase(share);
      return;
    }
    work = std::move(share->second.waiting.front());
    share->second.waiting.pop_front();
  }
}

}  // namespace pelmora::server
