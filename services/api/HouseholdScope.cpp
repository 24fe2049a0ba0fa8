/*
 * Tracks, under one mutex, the household the screens show (named_), the one answers last placed
 * the member in (latest_) and what answers told of each household, and publishes Current, Stale or
 * Moved through a state stream that is set after the lock scope ends.
 */
#include "services/api/HouseholdScope.h"

#include <utility>

namespace pelmora {

std::string HouseholdScope::named() const {
  std::lock_guard lock(mutex_);
  return named_;
}

namespace {

// Returns a copy of the entry for `id`, or nothing when no answer told of it.
std::optional<HouseholdScope::Seen> find(const std::map<std::string, HouseholdScope::Seen>& seen,
                                         const std::string& id) {
  auto it = seen.find(id);
  if (it == seen.end()) return std::nullopt;
  return it->second;
}

}  // namespace

// The first id seen becomes named_; a later, different id leaves named_ alone and only flags
// Moved, so requests keep naming the old household. E.g. named_ "h1", sawMember("h2") gives
// latest_ "h2" and state Moved.
void HouseholdScope::sawMember(const std::string& id, std::optional<Seen> seen) {
  {
    std::lock_guard lock(mutex_);
    latest_ = id;
    if (seen) seen_[id] = std::move(*seen);
    if (named_.empty()) named_ = id;
    if (named_ == id) return;
  }
  state_.set(State::Moved);
}

// A refused read moves the screens outright, while a refused change only turns Current into Stale.
void HouseholdScope::sawRefusal(bool reading) {
  if (reading) {
    state_.set(State::Moved);
    return;
  }
  // A read that already moved the screens stays the stronger news.
  if (state_.value() == State::Current) state_.set(State::Stale);
}

void HouseholdScope::choose(const std::string& id) {
  {
    std::lock_guard lock(mutex_);
    named_ = id;
    latest_ = id;
  }
  state_.set(State::Current);
}

// When latest_ still equals named_ (both empty included), no answer showed another household: the
// move has no `now`, and named_ is cleared so the next sawMember sets it. Otherwise named_ takes
// latest_.
void HouseholdScope::moveOn() {
  {
    std::lock_guard lock(mutex_);
    const bool unknown = latest_ == named_;
    move_ = Move{find(seen_, named_), unknown ? std::nullopt : find(seen_, latest_)};
    named_ = unknown ? std::string() : latest_;
  }
  state_.set(State::Current);
}

// exchange hands the move out once; a second call gets nothing.
std::optional<HouseholdScope::Move> HouseholdScope::takeMove() {
  std::lock_guard lock(mutex_);
  return std::exchange(move_, std::nullopt);
}

void HouseholdScope::reset() {
  {
    std::lock_guard lock(mutex_);
    named_.clear();
    latest_.clear();
    seen_.clear();
    move_.reset();
  }
  state_.set(State::Current);
}

}  // namespace pelmora
