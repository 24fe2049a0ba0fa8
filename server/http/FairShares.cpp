#include "server/http/FairShares.h"

#include <iterator>
#include <utility>

namespace pelmora::server {

void FairShares::submit(const Party& key, std::function<void()> work) {
  std::lock_guard lock(mutex_);
  auto [share, added] = shares_.try_emplace(key);
  if (added) {
    if (auto home = key.home()) {
      share->second.home = homes_.try_emplace(*home).first;
      ++(*share->second.home)->second.keys;
    }
  }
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
    ended(share);
    // Work that waited for a share to come free has no thread of its own coming: this one runs it.
    if (owed_ == 0) return;
    work = takeTurn(share);
    if (!work) return;
    --owed_;
  }
}

// The key with the fewest pieces running goes first, and among equals the one that has waited for
// its turn longest: a household with nothing running takes the next free thread, however many busy
// ones are in turn before it. A key whose home network runs its share waits for it.
std::function<void()> FairShares::takeTurn(Shares::iterator& taken) {
  auto next = turns_.end();
  for (auto turn = turns_.begin(); turn != turns_.end(); ++turn) {
    if (!homeMayRun((*turn)->second)) continue;
    if (next == turns_.end() || (*turn)->second.running < (*next)->second.running) next = turn;
    if ((*next)->second.running == 0) break;
  }
  if (next == turns_.end()) return nullptr;
  taken = *next;
  turns_.erase(next);
  Share& share = taken->second;
  share.inTurn = false;
  std::function<void()> work = std::move(share.waiting.front());
  share.waiting.pop_front();
  ++share.running;
  if (share.home) ++(*share.home)->second.running;
  queueTurn(taken);
  return work;
}

void FairShares::ended(Shares::iterator share) {
  Share& entry = share->second;
  --entry.running;
  if (entry.home) --(*entry.home)->second.running;
  queueTurn(share);
  if (entry.running > 0 || !entry.waiting.empty()) return;
  if (entry.home && --(*entry.home)->second.keys == 0) homes_.erase(*entry.home);
  shares_.erase(share);
}

void FairShares::queueTurn(Shares::iterator share) {
  Share& entry = share->second;
  if (entry.inTurn || entry.waiting.empty() || entry.running >= perKey_) return;
  entry.inTurn = true;
  turns_.push_back(share);
}

}  // namespace pelmora::server
