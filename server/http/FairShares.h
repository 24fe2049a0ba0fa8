#pragma once

#include "server/http/Party.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <map>
#include <optional>

namespace pelmora::server {

// Shares of the serving threads between keys (a household, or a client's source when no household
// is known, kept in the fixed bytes of a Party). Work waits in its key's queue, in order; a free
// serving thread takes the next work of the key with the fewest pieces running, round robin among
// equals, so a key with nothing running takes the next free thread however many busy keys have
// requests waiting. At most `perKey` pieces of work of one key run at once, and a source's keys of
// one home network (Party::home()) run at most twice that together, so that one home's many
// networks take the share of two. Safe to use from any thread.
class FairShares final {
 public:
  explicit FairShares(std::size_t perKey) : perKey_(perKey == 0 ? 1 : perKey) {}
  FairShares(const FairShares&) = delete;
  FairShares& operator=(const FairShares&) = delete;

  // Keeps `work` in its key's queue. Each submit owes one call of runNext(), on a serving thread.
  // Work must not throw.
  void submit(const Party& key, std::function<void()> work);
  // Runs the work whose turn it is, if a key may run one; when none may, the next thread that
  // finishes work of a key at its share runs it instead.
  void runNext();
  // submit() and runNext() on this thread.
  void run(const Party& key, std::function<void()> work) {
    submit(key, std::move(work));
    runNext();
  }

  std::size_t perKey() const { return perKey_; }

 private:
  // The keys of one home network, counted together.
  struct Home {
    std::size_t running = 0;
    std::size_t keys = 0;  // shares counted in it
  };
  using Homes = std::map<Party, Home>;
  struct Share {
    std::size_t running = 0;
    std::deque<std::function<void()>> waiting;
    bool inTurn = false;  // in turns_
    std::optional<Homes::iterator> home;
  };
  using Shares = std::map<Party, Share>;  // iterators stay valid as keys come and go

  bool homeMayRun(const Share& share) const { return !share.home || (*share.home)->second.running < 2 * perKey_; }
  void ended(Shares::iterator share);

  // Under the lock: the key whose turn it is gives its next work, and goes to the back of the
  // turns while it has more that may run. Nothing when no key may run work now.
  std::function<void()> takeTurn(Shares::iterator& taken);
  void queueTurn(Shares::iterator share);

  const std::size_t perKey_;
  std::mutex mutex_;
  Shares shares_;
  Homes homes_;
  // Keys with work waiting and a share free, in turn; a key whose home network is at its share
  // keeps its place but is passed over.
  std::list<Shares::iterator> turns_;
  std::size_t owed_ = 0;  // calls of runNext() that found no work a key could run
};

}  // namespace pelmora::server
