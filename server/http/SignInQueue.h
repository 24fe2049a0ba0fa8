#pragma once

#include "server/api/NetworkKey.h"
#include "server/api/NetworkShares.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace pelmora::server {

// The sign-ins and sign-ups that the limits let through, waiting for a password hash, and all that
// decides who waits and who goes:
// - Two lanes, each with places of its own: sign-ins from a source their account has signed in
//   from go first, so that strangers filling the other lane never keep a member out.
// - Places per source: no source holds more than its share of a lane's places, and the sources of
//   one network take that share together (see NetworkShares), so one home never fills a lane that
//   others wait in, whatever accounts and addresses it uses.
// - Turns by home network (its /48), and within it by source: within a lane the homes take turns,
//   so a home with many waiting, on however many of its networks, keeps another behind at most one
//   of its hashes.
// A client that hangs up takes its sign-in out of the queue at once: abandon() hands its work back
// to be run without a hash, so a gone client holds no place and nothing waits for its turn. Safe
// from any thread.
class SignInQueue final {
 public:
  enum class Lane { Known, Others };
  struct Limits {
    std::size_t perLane = 16;
    std::size_t perSource = 4;
    // Hashes made at once, for the wait a refused client is told.
    std::size_t hashers = 2;
  };
  using Ticket = std::uint64_t;
  // Told whether its client is still there when it runs.
  using Work = std::function<void(bool clientThere)>;

  explicit SignInQueue(Limits limits);
  SignInQueue(const SignInQueue&) = delete;
  SignInQueue& operator=(const SignInQueue&) = delete;

  // Keeps `work` in `lane` in `source`'s turn, or gives nothing when the lane, or the share of the
  // source or of its network, is full. Each ticket owes one call of runNext(), on a hashing thread
  // (one that finds nothing to run returns at once). Work must not throw.
  std::optional<Ticket> push(Lane lane, const NetworkKey& source, Work work);
  // The client of a waiting sign-in has gone: its place is free for another, and its work, taken
  // out of the queue, is the caller's to run (telling it the client is gone). Nothing when its
  // turn has already come.
  std::optional<Work> abandon(Ticket ticket);
  // Runs the work whose turn it is, its place already given back.
  void runNext();
  // How long a sign-in refused a place now had best wait before it comes back: the hashes of the
  // places taken in its lane, at the pace hashes are made, at least a second.
  std::chrono::seconds retryAfter(Lane lane);

 private:
  struct Waiting {
    Ticket ticket = 0;
    Work work;
  };
  // One network's sign-ins waiting in a lane, by source, and the turns of its sources.
  struct NetworkLine {
    std::map<NetworkKey, std::deque<Waiting>> sources;
    std::list<NetworkKey> turns;
  };
  struct LaneState {
    explicit LaneState(std::size_t perSource) : places(perSource) {}
    std::map<NetworkKey, NetworkLine> networks;  // by the network whose share they take
    std::list<NetworkKey> turns;                 // networks with work waiting, whose turn is next first
    NetworkShares places;
    std::size_t live = 0;
  };
  struct Holder {
    Lane lane;
    NetworkKey source;
  };

  LaneState& laneOf(Lane lane) { return lane == Lane::Known ? known_ : others_; }
  // Under the lock: the next waiting work of the network whose turn it is, its place given back.
  Waiting takeTurn(LaneState& state);
  void release(Ticket ticket);

  const Limits limits_;
  std::mutex mutex_;
  LaneState known_;
  LaneState others_;
  std::unordered_map<Ticket, Holder> live_;
  Ticket nextTicket_ = 1;
  std::chrono::steady_clock::duration hashTime_ = std::chrono::seconds(1);  // a running mean
};

}  // namespace pelmora::server
