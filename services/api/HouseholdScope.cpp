#include "services/api/HouseholdScope.h"

namespace pelmora {

std::string HouseholdScope::named() const {
  std::lock_guard lock(mutex_);
  return named_;
}

void HouseholdScope::sawMember(const std::string& id) {
  {
    std::lock_guard lock(mutex_);
    latest_ = id;
    if (named_.empty()) named_ = id;
    if (named_ == id) return;
  }
  state_.set(State::Moved);
}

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

void HouseholdScope::moveOn() {
  {
    std::lock_guard lock(mutex_);
    named_ = latest_ == named_ ? std::string() : latest_;
  }
  state_.set(State::Current);
}

void HouseholdScope::reset() {
  {
    std::lock_guard lock(mutex_);
    named_.clear();
    latest_.clear();
  }
  state_.set(State::Current);
}

}  // namespace pelmora
