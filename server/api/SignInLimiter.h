#pragma once

#include "server/api/GuessLimiter.h"
#include "server/api/NetworkKey.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace pelmora::server {

// One sign-in's guess, by what it is counted under.
struct SignInGuess {
  NetworkKey from;       // the client's source
  GuessKey account;      // the address in the one normal form accounts are found by, known or not
  GuessKey source;       // the source's network (its /56), whose checks a busy source counts
  GuessKey pair;         // that account from that source
  GuessKey networkPair;  // that account from the source's widest network (its /48)
  GuessKey rightSource;  // the source's right passwords
  GuessKey rightPair;    // the pair's right passwords
  GuessKey member;       // the pair as it is kept in the data file (under the file's own secret)
};

// The sign-in limits. An account's password is checked at most `passwordsPerAccount` times in the
// window from any one source, and as often from any one network (see NetworkKey), whatever its
// sources are. Sources the account has signed in from before ("known") are held to
// that alone, so that nobody elsewhere, nor a stranger on the same machine guessing below that
// limit, ever locks its holder out. Sources it does not know also share that many checks of the
// account, taken in turns that a refused client keeps, so its `Retry-After` holds however many
// others guess meanwhile; and a source that made `passwordsPerSource` checks is refused for the
// accounts it has itself guessed in the window, never for another. Right passwords are bounded
// alike: a source with `rightPasswordsPerSource` of them in the window is refused for the accounts
// it signed in to in it, so no source keeps the hashes busy with accounts of its own; those two count
// a source's /56, so a home's /64s are one busy source. Every check
// counts on both until its password turns out right or wrong. Addresses without an account are
// counted alike, so a refusal tells nothing about which exist. Safe from any thread.
class SignInLimiter final {
 public:
  explicit SignInLimiter(const GuessLimits& limits);

  // The keys of a sign-in to the account `addressKey` from `source`.
  SignInGuess guess(std::string_view addressKey, const NetworkKey& source) const;
  // Whether `guess` comes from a source its account has signed in from.
  bool isKnown(const SignInGuess& guess, std::int64_t nowMs);
  // 0 when the password may be checked now, and the check is counted; otherwise the milliseconds
  // to wait, and nothing is counted.
  std::int64_t admit(const SignInGuess& guess, bool known, std::int64_t nowMs);
  // Gives back a check admitted at `admittedMs` that was never made.
  void forgive(const SignInGuess& guess, std::int64_t admittedMs);
  // The password of a check admitted at `admittedMs` was wrong.
  void wrongPassword(const SignInGuess& guess, std::int64_t admittedMs);
  // It was right: the source becomes one of the account's own.
  void signedIn(const SignInGuess& guess, std::int64_t admittedMs);
  // The account was made, or its sign-in renewed, from the guess's source at `atMs`: it becomes
  // one of the account's own, as a sign-in makes it.
  void knownFrom(const SignInGuess& guess, std::int64_t atMs);

  // Takes what the data file keeps of the members' sources: its secret, and the pairs with when
  // they signed in, oldest first. Called once, before any sign-in.
  void recall(const GuessSecret& memberSecret, const std::vector<std::pair<GuessKey, std::int64_t>>& members);

 private:
  const GuessLimits limits_;
  GuessSecret memberSecret_{};
  GuessLimiter checks_;
  GuessLimiter knownSources_;  // pairs that signed in, by their `member` key
};

}  // namespace pelmora::server
