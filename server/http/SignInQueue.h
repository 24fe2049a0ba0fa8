#pragma once

#include "server/api/GuessSource.h"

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
// - Places per source: no source holds more than its share of a lane's places, so one source
//   never fills a lane that others wait in, whatever accounts it uses.
// - Turns by source: within a lane the sources take turns, so a source with many waiting keeps
//   another behind at most one of its hashes.
// A client that hangs up gives its place back at once; its work still waits for its turn (it holds
// the request), so a lane holds at most four times its places, live or not. Safe from any thread.
class SignInQueue final {
 public:
  enum class Lane { Known, Others };
  struct Limits {
    std::size_t perLane = 16;
    std::size_t perSource = 4;
  };
  using Ticket = std::uint64_t;
  // Told whether its client is still there when its turn comes.
  using Work = std::function<void(bool clientThere)>;

  explicit SignInQueue(Limits limits);
  SignInQueue(const SignInQueue&) = delete;
  SignInQueue& operator=(const SignInQueue&) = delete;

  // Keeps `work` in `lane` in `source`'s turn, or gives nothing when the lane, or the source's
  // share of it, is full. Each ticket owes one call of runNext(), on a hashing thread. Work must
  // not throw.
  std::optional<Ticket> push(Lane lane, const GuessSource& source, Work work);
  // The client of a waiting sign-in has gone: its place is free for another.
  void abandon(Ticket ticket);
  // Runs the work whose turn it is, its place already given back.
  void runNext();

 private:
  struct Waiting {
    Ticket ticket = 0;
    Work work;
  };
  struct SourceLine {
    std::deque<Waiting> waiting;
    std::size_t live = 0;  // places it holds: waiting ones whose client is there
  };
  struct LaneState {
    std::map<GuessSource, SourceLine> sources;
    std::list<GuessSource> turns;  // sources with work waiting, whose turn is next first
    std::size_t live = 0;
    std::size_t held = 0;  // abandoned ones included
  };
  struct Holder {
    Lane lane;
    GuessSource source;
  };

  LaneState& laneOf(Lane lane) { return lane == Lane::Known ? known_ : others_; }
  // Under the lock: a live ticket's place given back; false when its client had gone.
  bool release(Ticket ticket);

  const Limits limits_;
  std::mutex mutex_;
  LaneState known_;
  LaneState others_;
  std::unordered_map<Ticket, Holder> live_;
  Ticket nextTicket_ = 1;
};

}  // namespace pelmora::server
