#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelmora::server {

// The service's bounds on guessing secrets and on opening accounts; the defaults are the shipped
// ones. Sources are counted as guessSource() tells.
struct GuessLimits {
  // Sign-ins checked per account, per account from one source, and wrong ones per source.
  int passwordsPerAccount = 15;
  int passwordsPerSource = 30;
  std::int64_t passwordWindowMs = 30'000;
  // Invitation codes checked per account, and wrong ones per source.
  int codesPerAccount = 5;
  int codesPerSource = 10;
  std::int64_t codeWindowMs = 60'000;
  // Sign-ups per source, "already exists" answers included.
  int signUpsPerSource = 2;
  std::int64_t signUpWindowMs = 60'000;
  // How long a source that signed in to an account is remembered as that account's own.
  std::int64_t knownSourceMs = 30LL * 24 * 60 * 60 * 1000;
};

// Counts guesses of a secret per key (an account, a source address, the two together) over a
// window that slides: a guess counts for `windowMs` from when it was made, so no span of that
// length ever holds more guesses than a rule lets through. Each key keeps the times of its newest
// `checksPerKey` guesses, the most any rule counts, so its memory stays bounded. A guess is checked
// against the rules and counted in one step, so guesses made at once cannot pass a limit together;
// one that turns out right is given back with forgive(). Remembers at most `maxKeys` keys: past
// that the key guessed on least recently is forgotten, in constant time. Safe to call from any
// thread.
class GuessLimiter final {
 public:
  struct Options {
    std::int64_t windowMs = 60'000;
    // The largest count any rule asks of one key; a rule asking more never holds.
    int checksPerKey = 1;
    std::size_t maxKeys = 100'000;
  };

  // A rule's part: the counter at `counter` (an index into the keys of the guess) has reached
  // `count` guesses in the window.
  struct Reached {
    std::size_t counter = 0;
    int count = 0;
  };
  // A guess is refused while every part of one of its rules holds.
  using Rule = std::vector<Reached>;

  explicit GuessLimiter(Options options) : options_(options) {}
  GuessLimiter(const GuessLimiter&) = delete;
  GuessLimiter& operator=(const GuessLimiter&) = delete;

  // Counts a guess on every one of `keys` and returns 0, or, when a rule refuses it, counts
  // nothing and returns the milliseconds until no rule that refused it still would.
  std::int64_t admit(const std::vector<std::string>& keys, const std::vector<Rule>& rules, std::int64_t nowMs);
  // Takes back a guess admitted at `admittedMs` from the keys that still count it.
  void forgive(const std::vector<std::string>& keys, std::int64_t admittedMs);
  // Guesses counted on `key` in the window that ends at `nowMs`, at most `checksPerKey`.
  int count(const std::string& key, std::int64_t nowMs);

 private:
  struct Log {
    std::string key;
    std::vector<std::int64_t> times;  // of its newest guesses, oldest first
  };
  using Logs = std::list<Log>;  // by when a guess was last counted on them, least recent first

  bool counts(std::int64_t guessMs, std::int64_t nowMs) const { return nowMs - guessMs < options_.windowMs; }
  int countLocked(const std::string& key, std::int64_t nowMs) const;
  // How long until fewer than `count` guesses of `key` are in the window; the key has that many.
  std::int64_t untilBelowMs(const std::string& key, int count, std::int64_t nowMs) const;
  void record(const std::string& key, std::int64_t nowMs);

  const Options options_;
  std::mutex mutex_;
  Logs logs_;
  std::unordered_map<std::string, Logs::iterator> byKey_;
};

// The source that a client's guesses are counted under. An address is no identity: every loopback
// address (127/8) is one machine, and one IPv6 host holds a whole /64, so each of those counts as
// one source; any other address counts as itself. Text that is no address counts as itself.
std::string guessSource(std::string_view peerAddress);

}  // namespace pelmora::server
