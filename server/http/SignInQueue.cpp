#include "server/http/SignInQueue.h"

#include <algorithm>
#include <utility>

namespace pelmora::server {

namespace {

SignInQueue::Limits bounded(SignInQueue::Limits limits) {
  limits.perLane = std::max<std::size_t>(limits.perLane, 1);
  limits.perSource = std::clamp<std::size_t>(limits.perSource, 1, limits.perLane);
  return limits;
}

}  // namespace

SignInQueue::SignInQueue(Limits limits) : limits_(bounded(limits)) {}

std::optional<SignInQueue::Ticket> SignInQueue::push(Lane lane, const GuessSource& source, Work work) {
  std::lock_guard lock(mutex_);
  LaneState& state = laneOf(lane);
  if (state.live >= limits_.perLane || state.held >= 4 * limits_.perLane) return std::nullopt;
  auto found = state.sources.find(source);
  if (found != state.sources.end() && found->second.live >= limits_.perSource) return std::nullopt;
  SourceLine& line = found != state.sources.end() ? found->second : state.sources[source];
  if (line.waiting.empty()) state.turns.push_back(source);
  const Ticket ticket = nextTicket_++;
  line.waiting.push_back({ticket, std::move(work)});
  ++line.live;
  ++state.live;
  ++state.held;
  live_.emplace(ticket, Holder{lane, source});
  return ticket;
}

void SignInQueue::abandon(Ticket ticket) {
  std::lock_guard lock(mutex_);
  release(ticket);
}

bool SignInQueue::release(Ticket ticket) {
  auto holder = live_.find(ticket);
  if (holder == live_.end()) return false;
  LaneState& state = laneOf(holder->second.lane);
  --state.sources.at(holder->second.source).live;
  --state.live;
  live_.erase(holder);
  return true;
}

// The known lane first; in a lane, the source whose turn it is gives its oldest work and goes to
// the back while it has more.
void SignInQueue::runNext() {
  Waiting next;
  bool clientThere = false;
  {
    std::lock_guard lock(mutex_);
    LaneState& state = known_.turns.empty() ? others_ : known_;
    if (state.turns.empty()) return;
    auto source = state.sources.find(state.turns.front());
    state.turns.pop_front();
    next = std::move(source->second.waiting.front());
    source->second.waiting.pop_front();
    clientThere = release(next.ticket);
    --state.held;
    if (source->second.waiting.empty()) {
      state.sources.erase(source);
    } else {
      state.turns.push_back(source->first);
    }
  }
  next.work(clientThere);
}

}  // namespace pelmora::server
