#include "server/api/SignInLimiter.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace pelmora::server {

SignInLimiter::SignInLimiter(const GuessLimits& limits)
    : limits_(limits),
      checks_({.windowMs = limits.passwordWindowMs,
               .checksPerKey =
                   std::max({limits.passwordsPerAccount, limits.passwordsPerSource, limits.rightPasswordsPerSource}),
               .turnsPerKey = limits.passwordsPerAccount,
               .turnGraceMs = limits.turnGraceMs}),
      knownSources_({.windowMs = limits.knownSourceMs,
                     .checksPerKey = 1,
                     .maxKeys = limits.knownSources,
                     .forgetsOldest = true}) {
  // Until the data file gives its own: a file-less service forgets its members with the process.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  randombytes_buf(memberSecret_.data(), memberSecret_.size());
}

SignInGuess SignInLimiter::guess(std::string_view addressKey, const NetworkKey& source) const {
  std::string pair;
  pair.reserve(addressKey.size() + source.key().size());
  // A source is a fixed number of bytes, so the pair splits one way only.
  pair.append(source.key()).append(addressKey);
  std::string networkPair;
  networkPair.reserve(addressKey.size() + source.key().size());
  networkPair.append(source.slash48().key()).append(addressKey);
  const NetworkKey busy = source.slash56();
  return {source,
          guessKey("account", addressKey),
          guessKey("source", busy.key()),
          guessKey("pair", pair),
          guessKey("network pair", networkPair),
          guessKey("right source", busy.key()),
          guessKey("right pair", pair),
          guessKey(memberSecret_, "member", pair)};
}

bool SignInLimiter::isKnown(const SignInGuess& guess, std::int64_t nowMs) {
  return knownSources_.count(guess.member, nowMs) > 0;
}

std::int64_t SignInLimiter::admit(const SignInGuess& guess, bool known, std::int64_t nowMs) {
  const int perAccount = limits_.passwordsPerAccount;
  return checks_.admit(
      {guess.account, guess.source, guess.pair, guess.networkPair, guess.rightSource, guess.rightPair}, nowMs,
      [&](GuessLimiter::Window& window) {
        // One source, or one network, guessing one account, known or not.
        std::int64_t waitMs =
            std::max(window.untilBelow(guess.pair, perAccount), window.untilBelow(guess.networkPair, perAccount));
        // A source busy signing in, for an account it has signed in to itself.
        waitMs = std::max(waitMs, std::min(window.untilBelow(guess.rightSource, limits_.rightPasswordsPerSource),
                                           window.untilBelow(guess.rightPair, 1)));
        if (known) return waitMs;
        // A busy source, for an account it has guessed itself: it lets go when either does.
        waitMs = std::max(waitMs, std::min(window.untilBelow(guess.source, limits_.passwordsPerSource),
                                           window.untilBelow(guess.networkPair, 1)));
        // The account's checks from everywhere it does not know, in turns.
        return std::max(waitMs, window.turn(guess.account, guess.source, perAccount, waitMs));
      },
      guess.from);
}

void SignInLimiter::forgive(const SignInGuess& guess, std::int64_t admittedMs) {
  checks_.forgive({guess.account, guess.source, guess.pair, guess.networkPair, guess.rightSource, guess.rightPair},
                  admittedMs);
}

void SignInLimiter::wrongPassword(const SignInGuess& guess, std::int64_t admittedMs) {
  checks_.forgive({guess.rightSource, guess.rightPair}, admittedMs);
}

void SignInLimiter::signedIn(const SignInGuess& guess, std::int64_t admittedMs) {
  checks_.forgive({guess.account, guess.source, guess.pair, guess.networkPair}, admittedMs);
  knownFrom(guess, admittedMs);
}

void SignInLimiter::knownFrom(const SignInGuess& guess, std::int64_t atMs) {
  knownSources_.admit({guess.member}, atMs);
}

void SignInLimiter::recall(const GuessSecret& memberSecret,
                           const std::vector<std::pair<GuessKey, std::int64_t>>& members) {
  memberSecret_ = memberSecret;
  for (const auto& [member, signedInMs] : members) knownSources_.admit({member}, signedInMs);
}

}  // namespace pelmora::server
