#pragma once

#include "server/api/GuessLimiter.h"

#include <cstdint>
#include <string_view>

namespace pelmora::server {

// One sign-in's guess, by what it is counted under.
struct SignInGuess {
  GuessKey account;  // the address in the one normal form accounts are found by, known or not
  GuessKey source;   // where the client is, as guessSource() groups it
  GuessKey pair;     // that account from that source

  static SignInGuess of(std::string_view addressKey, std::string_view source);
};

// The sign-in limits. An account's password is checked at most `passwordsPerAccount` times in the
// window from any one source. Sources the account has signed in from before ("known") are held to
// that alone, so that nobody elsewhere, nor a stranger on the same machine guessing below that
// limit, ever locks its holder out. Sources it does not know also share that many checks of the
// account, taken in turns that a refused client keeps, so its `Retry-After` holds however many
// others guess meanwhile; and a source that made `passwordsPerSource` checks is refused for the
// accounts it has itself guessed in the window, never for another. Addresses without an account
// are counted alike, so a refusal tells nothing about which exist. Safe from any thread.
class SignInLimiter final {
 public:
  explicit SignInLimiter(const GuessLimits& limits);

  // Whether `guess` comes from a source its account has signed in from.
  bool isKnown(const SignInGuess& guess, std::int64_t nowMs);
  // 0 when the password may be checked now, and the check is counted; otherwise the milliseconds
  // to wait, and nothing is counted.
  std::int64_t admit(const SignInGuess& guess, bool known, std::int64_t nowMs);
  // Gives back a check admitted at `admittedMs`: the password was right, or it was never checked.
  void forgive(const SignInGuess& guess, std::int64_t admittedMs);
  // The password was right: the source becomes one of the account's own.
  void signedIn(const SignInGuess& guess, std::int64_t nowMs);

 private:
  const GuessLimits limits_;
  GuessLimiter checks_;
  GuessLimiter knownSources_;  // pairs that signed in
};

}  // namespace pelmora::server
