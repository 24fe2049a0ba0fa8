#include "server/http/AnswerRoom.h"

#include <algorithm>
#include <utility>

namespace pelmora::server {

AnswerRoom::Answer& AnswerRoom::Answer::operator=(Answer&& other) noexcept {
  if (this == &other) return *this;
  reset();
  room_ = std::exchange(other.room_, nullptr);
  id_ = std::exchange(other.id_, 0);
  return *this;
}

void AnswerRoom::Answer::reset() {
  if (!room_) return;
  std::exchange(room_, nullptr)->release(id_);
  id_ = 0;
}

AnswerRoom::AnswerRoom(std::size_t limitBytes, Timing timing, Drop drop, std::function<Clock::time_point()> now)
    : limitBytes_(limitBytes),
      timing_(timing),
      drop_(std::move(drop)),
      now_(now ? std::move(now) : [] { return Clock::now(); }) {}

AnswerRoom::Answer AnswerRoom::begin(Holder holder, const void* connection) {
  std::lock_guard lock(mutex_);
  std::uint64_t id = nextId_++;
  entries_.emplace(id, Entry{std::move(holder), connection});
  return Answer(this, id);
}

template <class Change>
void AnswerRoom::update(Entry& entry, Change change) {
  auto weigh = [&](bool add) {
    if (entry.leaving || entry.bytes == 0) return;
    const NetworkKey home = entry.holder.source.slash48();
    std::size_t& wide = byHome_[home];
    std::size_t& source = bySource_[entry.holder.source];
    std::size_t& party = byParty_[entry.holder];
    if (add) {
      wide += entry.bytes;
      source += entry.bytes;
      party += entry.bytes;
      return;
    }
    wide -= entry.bytes;
    source -= entry.bytes;
    party -= entry.bytes;
    if (wide == 0) byHome_.erase(home);
    if (source == 0) bySource_.erase(entry.holder.source);
    if (party == 0) byParty_.erase(entry.holder);
  };
  weigh(false);
  if (!entry.making && !entry.leaving) madeBytes_ -= entry.bytes;
  if (entry.leaving) leavingBytes_ -= entry.bytes;
  heldBytes_ -= entry.bytes;
  change(entry);
  heldBytes_ += entry.bytes;
  if (entry.leaving) leavingBytes_ += entry.bytes;
  if (!entry.making && !entry.leaving) madeBytes_ += entry.bytes;
  weigh(true);
}

void AnswerRoom::release(std::uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    update(it->second, [](Entry& entry) { entry.bytes = 0; });
    entries_.erase(it);
  }
  released_.notify_all();
}

AnswerRoom::Taken AnswerRoom::take(Answer& answer, std::size_t bytes, bool mayWait) {
  std::unique_lock lock(mutex_);
  std::optional<Clock::time_point> deadline;
  if (mayWait) deadline = Clock::now() + timing_.makingWait;
  return takeLocked(lock, answer.id_, bytes, deadline);
}

AnswerRoom::Taken AnswerRoom::await(Answer& answer, std::size_t bytes, Clock::time_point deadline,
                                    const std::function<bool()>& mayWait) {
  std::unique_lock lock(mutex_);
  return takeLocked(lock, answer.id_, bytes, deadline, mayWait);
}

// Taking the lock first: a waiter that has just asked its `mayWait` is waiting by the time it is
// woken, so no change it was to see is missed.
void AnswerRoom::wake() {
  { std::lock_guard lock(mutex_); }
  released_.notify_all();
}

AnswerRoom::Taken AnswerRoom::takeLocked(std::unique_lock<std::mutex>& lock, std::uint64_t id, std::size_t bytes,
                                         std::optional<Clock::time_point> deadline,
                                         const std::function<bool()>& mayWait) {
  // Waits for an answer to be given back or to become one that may go (a stall is seen only as
  // time passes, so the wait wakes then too). Nothing when it waited; else what the caller is told.
  auto wait = [&]() -> std::optional<Taken> {
    if (!deadline || (mayWait && !mayWait())) return Taken::Wait;
    auto now = Clock::now();
    if (now >= *deadline) return Taken::Refused;
    released_.wait_until(lock, std::min(*deadline, now + timing_.stall));
    return std::nullopt;
  };
  for (;;) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return Taken::Refused;
    if (heldBytes_ + bytes <= limitBytes_) {
      update(it->second, [&](Entry& entry) { entry.bytes += bytes; });
      return Taken::Granted;
    }
    // What is already leaving makes room as soon as its connection closes: wait for it.
    if (heldBytes_ - leavingBytes_ + bytes <= limitBytes_) {
      if (auto told = wait()) return *told;
      continue;
    }
    if (Entry* chosen = victim(&it->second.holder)) {
      update(*chosen, [](Entry& entry) { entry.leaving = true; });
      const void* connection = chosen->connection;
      lock.unlock();
      drop_(connection);
      lock.lock();
      continue;
    }
    // The answer begun first among those being made always goes on, so that answers waiting for
    // each other's room never all wait: one answer at a time may take the bound past its room.
    if (oldestMaking() == id) {
      update(it->second, [&](Entry& entry) { entry.bytes += bytes; });
      return Taken::Granted;
    }
    if (auto told = wait()) return *told;
  }
}

void AnswerRoom::made(Answer& answer, std::size_t bytes) {
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(answer.id_);
    if (it == entries_.end()) return;
    update(it->second, [&](Entry& entry) {
      entry.bytes = bytes;
      entry.making = false;
    });
  }
  released_.notify_all();
}

void AnswerRoom::remake(Answer& answer) {
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(answer.id_);
    if (it == entries_.end()) return;
    update(it->second, [](Entry& entry) { entry.bytes = 0; });
  }
  released_.notify_all();
}

// An answer going out is one that may go: whoever waits for room looks again.
void AnswerRoom::goingOut(Answer& answer) {
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(answer.id_);
    if (it == entries_.end()) return;
    it->second.out = true;
    it->second.outAt = it->second.readAt = now_();
  }
  released_.notify_all();
}

void AnswerRoom::read(Answer& answer) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(answer.id_);
  if (it != entries_.end()) it->second.readAt = now_();
}

std::optional<const void*> AnswerRoom::nextToDrop() {
  std::lock_guard lock(mutex_);
  // Answers being made take their room themselves (see take()); what is already leaving makes
  // room as soon as its connection closes. Checked on every answer written, so kept as a total
  // rather than summed.
  if (madeBytes_ <= limitBytes_) return std::nullopt;
  Entry* chosen = victim(nullptr);
  if (!chosen) return std::nullopt;
  update(*chosen, [](Entry& entry) { entry.leaving = true; });
  return chosen->connection;
}

std::chrono::seconds AnswerRoom::retryAfter() const {
  std::lock_guard lock(mutex_);
  auto now = now_();
  auto first = now + std::chrono::seconds(1);
  bool any = false;
  for (const auto& [id, entry] : entries_) {
    if (!entry.out || entry.leaving) continue;
    first = any ? std::min(first, entry.outAt + timing_.writeLimit) : entry.outAt + timing_.writeLimit;
    any = true;
  }
  return std::max(std::chrono::seconds(1), std::chrono::ceil<std::chrono::seconds>(first - now));
}

std::uint64_t AnswerRoom::oldestMaking() const {
  for (const auto& [id, entry] : entries_) {
    if (entry.making) return id;
  }
  return 0;
}

AnswerRoom::Entry* AnswerRoom::victim(const Holder* spare) {
  // Weighed with everything they hold, answers being made included: the home network (its /48),
  // the network within it, and the party within that.
  auto weight = [this](const Holder& holder) {
    auto held = [](const auto& totals, const auto& key) {
      auto found = totals.find(key);
      return found == totals.end() ? std::size_t{0} : found->second;
    };
    return Weight{held(byHome_, holder.source.slash48()), held(bySource_, holder.source), held(byParty_, holder)};
  };
  // The heaviest holder's oldest answer among those `may` lets go; oldest first among equals, as
  // the map is in the order answers were begun.
  auto heaviest = [&](auto may) {
    Entry* chosen = nullptr;
    Weight chosenWeight{};
    for (auto& [id, entry] : entries_) {
      if (!may(entry)) continue;
      Weight entryWeight = weight(entry.holder);
      if (chosen && entryWeight <= chosenWeight) continue;
      chosen = &entry;
      chosenWeight = entryWeight;
    }
    return std::pair{chosen, chosenWeight};
  };
  const Clock::time_point now = now_();
  if (auto [stalledOne, unused] = heaviest([&](const Entry& entry) { return stalled(entry, now); }); stalledOne)
    return stalledOne;
  auto [chosen, chosenWeight] = heaviest([](const Entry& entry) { return entry.out && !entry.leaving; });
  if (!chosen || !spare) return chosen;
  // A holder that holds the most waits for its own answers to be read rather than take another's.
  // Compared level by level while both are in one network: a home heavier than the chosen one's,
  // or within one home a heavier network, or within one network a party holding as much or more.
  const Weight spareWeight = weight(*spare);
  const NetworkKey& spareSource = spare->source;
  const NetworkKey& chosenSource = chosen->holder.source;
  if (spareWeight.home != chosenWeight.home || spareSource.slash48() != chosenSource.slash48())
    return spareWeight.home > chosenWeight.home ? nullptr : chosen;
  if (spareSource != chosenSource) return spareWeight.network > chosenWeight.network ? nullptr : chosen;
  return spareWeight.party >= chosenWeight.party ? nullptr : chosen;
}

std::size_t AnswerRoom::heldBytes() const {
  std::lock_guard lock(mutex_);
  return heldBytes_;
}

}  // namespace pelmora::server
