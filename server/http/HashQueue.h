#pragma once

#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>

namespace pelmora::server {

// The sign-ins and sign-ups waiting for a password hash, which the limits have let through. Those
// from a source their account has signed in from go first; within each lane the sources take turns,
// so a source (or an account guessed from it) with a flood waiting keeps no other source behind more
// than one of its hashes, and never keeps a known source waiting at all. Safe from any thread.
class HashQueue final {
 public:
  HashQueue() = default;
  HashQueue(const HashQueue&) = delete;
  HashQueue& operator=(const HashQueue&) = delete;

  // Keeps `work` in `source`'s turn. Each push owes one call of runNext(), on a hashing thread.
  // Work must not throw.
  void push(bool known, const std::string& source, std::function<void()> work);
  // Runs the work whose turn it is.
  void runNext();

 private:
  struct Lane {
    std::map<std::string, std::deque<std::function<void()>>> waiting;
    std::list<std::string> turns;  // sources with work waiting, whose turn is next first
  };

  static std::function<void()> take(Lane& lane);

  std::mutex mutex_;
  Lane known_;
  Lane others_;
};

}  // namespace pelmora::server
