#pragma once

#include "server/api/NetworkKey.h"
#include "server/api/NetworkShares.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <list>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelmora::server {

// What a limiter counts guesses under: a keyed hash of a kind and a text, so that a key costs the
// same few bytes however long the text a client sent, and nobody outside can choose texts whose
// keys meet (the hash's key is drawn when the process starts).
using GuessKey = std::array<unsigned char, 16>;
GuessKey guessKey(std::string_view kind, std::string_view text);
// The same under a key of the caller's, for keys kept beyond the process (see MemberSources).
using GuessSecret = std::array<unsigned char, 32>;
GuessKey guessKey(const GuessSecret& secret, std::string_view kind, std::string_view text);

// The service's bounds on guessing secrets and on opening accounts; the defaults are the shipped
// ones. Sources are counted as NetworkKey groups them.
struct GuessLimits {
  // Sign-ins checked per account, per account from one source, and per source.
  int passwordsPerAccount = 15;
  int passwordsPerSource = 30;
  std::int64_t passwordWindowMs = 30'000;
  // Right passwords per source in that window, for the accounts it signed in to in it.
  int rightPasswordsPerSource = 15;
  // Invitation codes checked per account, and wrong ones per source.
  int codesPerAccount = 5;
  int codesPerSource = 10;
  std::int64_t codeWindowMs = 60'000;
  // Sign-ups per source, "already exists" answers included.
  int signUpsPerSource = 2;
  std::int64_t signUpWindowMs = 60'000;
  // How long a source that signed in to an account is remembered as that account's own, and how
  // many such pairs are remembered at most.
  std::int64_t knownSourceMs = 30LL * 24 * 60 * 60 * 1000;
  std::size_t knownSources = 100'000;
  // How long a turn kept for a refused client waits for it once it is due.
  std::int64_t turnGraceMs = 10'000;
};

// Counts guesses of a secret per key (an account, a source, the two together) over a window that
// slides: a guess counts for `windowMs` from when it was made, so no span of that length ever holds
// more guesses than a rule lets through. Each key keeps the times of its newest `checksPerKey`
// guesses, the most any rule counts, and at most `turnsPerKey` turns kept for refused guessers, so
// its memory stays bounded. A guess is checked against the rules and counted in one step, so
// guesses made at once cannot pass a limit together; one that turns out right, or is never checked,
// is given back with forgive(), and a key left with nothing to count is forgotten then.
// Remembers at most `maxKeys` keys, and a guess's source (with its networks, see NetworkShares)
// makes at most `keysPerSource` of them. A key whose guesses have all left the window (and whose
// kept turns have lapsed) is forgotten to make room; one still counting is never forgotten: past
// either bound the guess that needs a new key is refused instead, as its source has no history
// there to lose. A limiter that `forgetsOldest` (for what is remembered rather than counted, such
// as the machines members signed in from) drops the key guessed on least recently instead.
// Safe to call from any thread.
class GuessLimiter final {
 public:
  struct Options {
    std::int64_t windowMs = 60'000;
    // The largest count any rule asks of one key; a rule asking more never holds.
    int checksPerKey = 1;
    int turnsPerKey = 0;
    std::int64_t turnGraceMs = 10'000;
    std::size_t maxKeys = 100'000;
    // Keys one source's guesses may make; 0: a sixteenth of `maxKeys`.
    std::size_t keysPerSource = 0;
    bool forgetsOldest = false;
  };

 private:
  struct Turn {
    GuessKey holder{};
    std::int64_t atMs = 0;
  };
  struct Log {
    GuessKey key{};
    std::vector<std::int64_t> times;  // of its newest guesses, oldest first
    std::vector<Turn> turns;          // kept for refused guessers
    NetworkKey maker;                 // whose guess made the key
  };
  using Logs = std::list<Log>;  // by when a guess was last counted on them, least recent first
  struct KeyHash {
    std::size_t operator()(const GuessKey& key) const {
      std::size_t hash = 0;
      std::memcpy(&hash, key.data(), sizeof hash);
      return hash;
    }
  };

 public:
  // The counts one guess finds, under the limiter's lock; what the rules read.
  class Window final {
   public:
    // Guesses of `key` in the window.
    int count(const GuessKey& key) const;
    // Milliseconds until fewer than `limit` guesses of `key` are in the window; 0 when there are.
    std::int64_t untilBelow(const GuessKey& key, int limit) const;
    // A shared limit taken in turns: whether `holder` may guess on `key`, whose guesses `limit`
    // bounds, now. 0 when it may: its own turn has come, or a check is free that no kept turn
    // needs. Otherwise the milliseconds until its turn, which is kept for it (no sooner than
    // `notBeforeMs` from now, what the other rules ask), so that a client that waits that long is
    // checked however many others guess meanwhile. A turn left unused for the grace goes to others.
    std::int64_t turn(const GuessKey& key, const GuessKey& holder, int limit, std::int64_t notBeforeMs);

   private:
    friend class GuessLimiter;
    Window(GuessLimiter& limiter, std::int64_t nowMs) : limiter_(limiter), nowMs_(nowMs) {}

    GuessLimiter& limiter_;
    std::int64_t nowMs_;
    Log* claimedFrom_ = nullptr;  // a turn that came due, used once the guess is admitted
    GuessKey claimer_{};
  };
  // Says how long a guess must wait, 0 when it may be checked now.
  using Rules = std::function<std::int64_t(Window&)>;

  explicit GuessLimiter(Options options);
  GuessLimiter(const GuessLimiter&) = delete;
  GuessLimiter& operator=(const GuessLimiter&) = delete;

  // Counts a guess from `source` on every one of `keys` and returns 0, or, when `rules` refuse it or
  // the keys it needs do not fit (see above), counts nothing and returns the milliseconds to wait.
  // No rules: counted whenever the keys fit.
  std::int64_t admit(std::initializer_list<GuessKey> keys, std::int64_t nowMs, const Rules& rules = {},
                     const NetworkKey& source = {});
  // Takes back a guess admitted at `admittedMs` from the keys that still count it.
  void forgive(std::initializer_list<GuessKey> keys, std::int64_t admittedMs);
  // Guesses counted on `key` in the window that ends at `nowMs`, at most `checksPerKey`.
  int count(const GuessKey& key, std::int64_t nowMs);
  // Keys remembered.
  std::size_t keys();

 private:
  bool counts(std::int64_t guessMs, std::int64_t nowMs) const { return nowMs - guessMs < options_.windowMs; }
  const Log* find(const GuessKey& key) const;
  int countLocked(const GuessKey& key, std::int64_t nowMs) const;
  bool idle(const Log& log, std::int64_t nowMs) const;
  // Forgets the logs at the front that hold nothing any more.
  void sweep(std::int64_t nowMs);
  // 0 when the keys of `keys` that are not remembered yet may be made for `source`; otherwise the
  // milliseconds until room is sure to come.
  std::int64_t roomFor(std::initializer_list<GuessKey> keys, const NetworkKey& source, std::int64_t nowMs);
  void forget(Logs::iterator log);
  // The log of a key already remembered, or one made for `maker` (roomFor() said it fits).
  Log& logOf(const GuessKey& key, const NetworkKey& maker);
  void record(const GuessKey& key, std::int64_t nowMs, const NetworkKey& maker);

  const Options options_;
  std::mutex mutex_;
  Logs logs_;
  std::unordered_map<GuessKey, Logs::iterator, KeyHash> byKey_;
  NetworkShares made_;  // keys made, by the source whose guess made them
  NetworkKey maker_;    // the source of the guess being admitted, for keys its rules make
};

}  // namespace pelmora::server
