#include "server/api/SignInLimiter.h"

#include <algorithm>
#include <string>

namespace pelmora::server {

SignInGuess SignInGuess::of(std::string_view addressKey, std::string_view source) {
  std::string pair;
  pair.reserve(addressKey.size() + source.size() + 1);
  // A source never holds a line feed, so the pair splits one way only.
  pair.append(source).append(1, '\n').append(addressKey);
  return {guessKey("account", addressKey), guessKey("source", source), guessKey("pair", pair)};
}

SignInLimiter::SignInLimiter(const GuessLimits& limits)
    : limits_(limits),
      checks_({.windowMs = limits.passwordWindowMs,
               .checksPerKey = std::max(limits.passwordsPerAccount, limits.passwordsPerSource),
               .turnsPerKey = limits.passwordsPerAccount,
               .turnGraceMs = limits.turnGraceMs}),
      knownSources_({.windowMs = limits.knownSourceMs, .checksPerKey = 1}) {}

bool SignInLimiter::isKnown(const SignInGuess& guess, std::int64_t nowMs) {
  return knownSources_.count(guess.pair, nowMs) > 0;
}

std::int64_t SignInLimiter::admit(const SignInGuess& guess, bool known, std::int64_t nowMs) {
  const int perAccount = limits_.passwordsPerAccount;
  return checks_.admit({guess.account, guess.source, guess.pair}, nowMs, [&](GuessLimiter::Window& window) {
    // One source guessing one account, known or not.
    std::int64_t waitMs = window.untilBelow(guess.pair, perAccount);
    if (known) return waitMs;
    // A busy source, for an account it has guessed itself: it lets go when either does.
    waitMs = std::max(waitMs, std::min(window.untilBelow(guess.source, limits_.passwordsPerSource),
                                       window.untilBelow(guess.pair, 1)));
    // The account's checks from everywhere it does not know, in turns.
    return std::max(waitMs, window.turn(guess.account, guess.source, perAccount, waitMs));
  });
}

void SignInLimiter::forgive(const SignInGuess& guess, std::int64_t admittedMs) {
  checks_.forgive({guess.account, guess.source, guess.pair}, admittedMs);
}

void SignInLimiter::signedIn(const SignInGuess& guess, std::int64_t nowMs) { knownSources_.admit({guess.pair}, nowMs); }

}  // namespace pelmora::server
