#include "server/http/AnswerRoom.h"

#include <unordered_map>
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

AnswerRoom::Answer AnswerRoom::begin(Holder holder, const void* connection) {
  std::lock_guard lock(mutex_);
  std::uint64_t id = nextId_++;
  entries_.emplace(id, Entry{std::move(holder), connection});
  return Answer(this, id);
}

template <class Change>
void AnswerRoom::update(Entry& entry, Change change) {
  if (!entry.making && !entry.leaving) madeBytes_ -= entry.bytes;
  if (entry.leaving) leavingBytes_ -= entry.bytes;
  heldBytes_ -= entry.bytes;
  change(entry);
  heldBytes_ += entry.bytes;
  if (entry.leaving) leavingBytes_ += entry.bytes;
  if (!entry.making && !entry.leaving) madeBytes_ += entry.bytes;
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

bool AnswerRoom::take(Answer& answer, std::size_t bytes) {
  std::unique_lock lock(mutex_);
  auto deadline = std::chrono::steady_clock::now() + makingWait_;
  for (;;) {
    auto it = entries_.find(answer.id_);
    if (it == entries_.end()) return false;
    if (heldBytes_ + bytes <= limitBytes_) {
      update(it->second, [&](Entry& entry) { entry.bytes += bytes; });
      return true;
    }
    // What is already leaving makes room as soon as its connection closes: wait for it.
    if (heldBytes_ - leavingBytes_ + bytes <= limitBytes_) {
      if (released_.wait_until(lock, deadline) == std::cv_status::timeout) return false;
      continue;
    }
    if (Entry* victim = heaviest(&it->second.holder)) {
      update(*victim, [](Entry& entry) { entry.leaving = true; });
      const void* connection = victim->connection;
      lock.unlock();
      drop_(connection);
      lock.lock();
      continue;
    }
    // The answer begun first among those being made always goes on, so that answers waiting for
    // each other's room never all wait: one answer at a time may take the bound past its room.
    if (oldestMaking() == answer.id_) {
      update(it->second, [&](Entry& entry) { entry.bytes += bytes; });
      return true;
    }
    if (released_.wait_until(lock, deadline) == std::cv_status::timeout) return false;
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

void AnswerRoom::goingOut(Answer& answer) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(answer.id_);
  if (it != entries_.end()) it->second.out = true;
}

std::optional<const void*> AnswerRoom::nextToDrop() {
  std::lock_guard lock(mutex_);
  // Answers being made take their room themselves (see take()); what is already leaving makes
  // room as soon as its connection closes. Checked on every answer written, so kept as a total
  // rather than summed.
  if (madeBytes_ <= limitBytes_) return std::nullopt;
  Entry* victim = heaviest(nullptr);
  if (!victim) return std::nullopt;
  update(*victim, [](Entry& entry) { entry.leaving = true; });
  return victim->connection;
}

std::uint64_t AnswerRoom::oldestMaking() const {
  for (const auto& [id, entry] : entries_) {
    if (entry.making) return id;
  }
  return 0;
}

AnswerRoom::Entry* AnswerRoom::heaviest(const Holder* spare) {
  // Weighed with everything they hold, answers being made included; chosen among those with an
  // answer that may go.
  std::unordered_map<std::string, std::size_t> bySource;
  std::unordered_map<std::string, std::size_t> byParty;
  auto partyKey = [](const Holder& holder) { return holder.source + '\n' + holder.party; };
  for (const auto& [id, entry] : entries_) {
    if (entry.leaving) continue;
    bySource[entry.holder.source] += entry.bytes;
    byParty[partyKey(entry.holder)] += entry.bytes;
  }
  Entry* chosen = nullptr;
  std::size_t chosenSource = 0, chosenParty = 0;
  for (auto& [id, entry] : entries_) {
    if (!entry.out || entry.leaving) continue;
    std::size_t source = bySource[entry.holder.source];
    std::size_t party = byParty[partyKey(entry.holder)];
    // Oldest first among equals: the map is in the order answers were begun.
    if (chosen && (source < chosenSource || (source == chosenSource && party <= chosenParty))) continue;
    chosen = &entry;
    chosenSource = source;
    chosenParty = party;
  }
  if (!chosen || !spare) return chosen;
  // A holder that holds the most waits for its own answers to be read rather than take another's.
  std::size_t spareSource = bySource[spare->source];
  std::size_t spareParty = byParty[partyKey(*spare)];
  bool spareIsHeaviest =
      spareSource > chosenSource || (spare->source == chosen->holder.source && spareParty >= chosenParty);
  return spareIsHeaviest ? nullptr : chosen;
}

std::size_t AnswerRoom::heldBytes() const {
  std::lock_guard lock(mutex_);
  return heldBytes_;
}

}  // namespace pelmora::server
