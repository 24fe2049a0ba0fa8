#include "server/http/SignInQueue.h"

#include <algorithm>
#include <utility>

namespace pelmora::server {

namespace {

SignInQueue::Limits bounded(SignInQueue::Limits limits) {
  limits.perLane = std::max<std::size_t>(limits.perLane, 1);
  limits.perSource = std::clamp<std::size_t>(limits.perSource, 1, limits.perLane);
  limits.hashers = std::max<std::size_t>(limits.hashers, 1);
  return limits;
}

// Takes `item` out of a list of turns, if it is there.
void dropTurn(std::list<NetworkKey>& turns, const NetworkKey& item) {
  auto found = std::find(turns.begin(), turns.end(), item);
  if (found != turns.end()) turns.erase(found);
}

// The network whose turn a source waits in: its home's, the /48, as one home holds many /56s.
NetworkKey homeOf(const NetworkKey& source) { return source.slash48(); }

}  // namespace

SignInQueue::SignInQueue(Limits limits)
    : limits_(bounded(limits)), known_(limits_.perSource), others_(limits_.perSource) {}

std::optional<SignInQueue::Ticket> SignInQueue::push(Lane lane, const NetworkKey& source, Work work) {
  std::lock_guard lock(mutex_);
  LaneState& state = laneOf(lane);
  if (state.live >= limits_.perLane || !state.places.fits(source, 1)) return std::nullopt;
  const NetworkKey network = homeOf(source);
  NetworkLine& line = state.networks[network];
  if (line.turns.empty()) state.turns.push_back(network);
  std::deque<Waiting>& waiting = line.sources[source];
  if (waiting.empty()) line.turns.push_back(source);
  const Ticket ticket = nextTicket_++;
  waiting.push_back({ticket, std::move(work)});
  state.places.add(source, 1);
  ++state.live;
  live_.emplace(ticket, Holder{lane, source});
  return ticket;
}

void SignInQueue::release(Ticket ticket) {
  auto holder = live_.find(ticket);
  if (holder == live_.end()) return;
  LaneState& state = laneOf(holder->second.lane);
  state.places.remove(holder->second.source, 1);
  --state.live;
  live_.erase(holder);
}

std::optional<SignInQueue::Work> SignInQueue::abandon(Ticket ticket) {
  std::lock_guard lock(mutex_);
  auto holder = live_.find(ticket);
  if (holder == live_.end()) return std::nullopt;
  const NetworkKey source = holder->second.source;
  LaneState& state = laneOf(holder->second.lane);
  const NetworkKey network = homeOf(source);
  NetworkLine& line = state.networks.at(network);
  std::deque<Waiting>& waiting = line.sources.at(source);
  auto found = std::find_if(waiting.begin(), waiting.end(), [&](const Waiting& w) { return w.ticket == ticket; });
  Work work = std::move(found->work);
  waiting.erase(found);
  release(ticket);
  if (waiting.empty()) {
    line.sources.erase(source);
    dropTurn(line.turns, source);
  }
  if (line.turns.empty()) {
    state.networks.erase(network);
    dropTurn(state.turns, network);
  }
  return work;
}

SignInQueue::Waiting SignInQueue::takeTurn(LaneState& state) {
  const NetworkKey network = state.turns.front();
  state.turns.pop_front();
  NetworkLine& line = state.networks.at(network);
  const NetworkKey source = line.turns.front();
  line.turns.pop_front();
  std::deque<Waiting>& waiting = line.sources.at(source);
  Waiting next = std::move(waiting.front());
  waiting.pop_front();
  release(next.ticket);
  if (waiting.empty()) {
    line.sources.erase(source);
  } else {
    line.turns.push_back(source);
  }
  if (line.turns.empty()) {
    state.networks.erase(network);
  } else {
    state.turns.push_back(network);
  }
  return next;
}

// The known lane first; in a lane, the network whose turn it is gives the oldest work of the source
// whose turn it is within it, and each goes to the back while it has more.
void SignInQueue::runNext() {
  Waiting next;
  {
    std::lock_guard lock(mutex_);
    LaneState& state = known_.turns.empty() ? others_ : known_;
    if (state.turns.empty()) return;
    next = takeTurn(state);
  }
  auto start = std::chrono::steady_clock::now();
  next.work(true);
  auto took = std::chrono::steady_clock::now() - start;
  std::lock_guard lock(mutex_);
  hashTime_ = (3 * hashTime_ + took) / 4;
}

std::chrono::seconds SignInQueue::retryAfter(Lane lane) {
  std::lock_guard lock(mutex_);
  // The known lane goes first, so the other waits for it too.
  std::size_t ahead = known_.live + (lane == Lane::Others ? others_.live : 0);
  auto wait = hashTime_ * static_cast<long>(ahead / limits_.hashers + 1);
  return std::max(std::chrono::seconds(1), std::chrono::ceil<std::chrono::seconds>(wait));
}

}  // namespace pelmora::server
