#include "server/http/FairShares.h"

#include <iterator>
#include <utility>

namespace pelmora::server {

void FairShares::submit(const Party& key, std::function<void()> work) {
  std::lock_guard lock(mutex_);
  auto share = shares_.try_emplace(key).first;
  share->second.waiting.push_back(std::move(work));
  queueTurn(share);
}

void FairShares::runNext() {
  Shares::iterator share;
  std::function<void()> work;
  {
    std::lock_guard lock(mutex_);
    work = takeTurn(share);
    if (!work) {
      ++owed_;
      return;
    }
  }
  for (;;) {
    work();
    work = nullptr;  // what it holds goes before the lock is taken
    std::lock_guard lock(mutex_);
    --share->second.running;
    queueTurn(share);
    if (share->second.running == 0 && share->second.waiting.empty()) shares_.erase(share);
    // Work that waited for a share to come free has no thread of its own coming: this one runs it.
    if (owed_ == 0) return;
    work = takeTurn(share);
    if (!work) return;
    --owed_;
  }
}

// The key with the fewest pieces running goes first, and among equals the one that has waited for
// its turn longest: a household with nothing running takes the next free thread, however many busy
// ones are in turn before it.
std::function<void()> FairShares::takeTurn(Shares::iterator& taken) {
  if (turns_.empty()) return nullptr;
  auto next = turns_.begin();
  for (auto turn = std::next(next); turn != turns_.end() && (*next)->second.running > 0; ++turn) {
    if ((*turn)->second.running < (*next)->second.running) next = turn;
  }
  taken = *next;
  turns_.erase(next);
  Share& share = taken->second;
  share.inTurn = false;
  std::function<void()> work = std::move(share.waiting.front());
  share.waiting.pop_front();
  ++share.running;
  queueTurn(taken);
  return work;
}

void FairShares::queueTurn(Shares::iterator share) {
  Share& entry = share->second;
  if (entry.inTurn || entry.waiting.empty() || entry.running >= perKey_) return;
  entry.inTurn = true;
  turns_.push_back(share);
}

}  // namespace pelmora::server
