#include "server/api/GuessLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace pelmora::testing {
namespace {

using server::GuessKey;
using server::GuessLimiter;

GuessKey key(const std::string& text) { return server::guessKey("test", text); }

// A rule of one key: refused at `limit` guesses in the window, until the oldest that holds it leaves.
GuessLimiter::Rules atMost(const GuessKey& counted, int limit) {
  return [counted, limit](GuessLimiter::Window& window) { return window.untilBelow(counted, limit); };
}

// Guesses sent at once are checked and counted in one step: however they interleave, no more
// than the limit get through.
TEST(GuessLimiterTest, GuessesMadeAtOnceNeverPassTheLimitTogether) {
  GuessLimiter limiter({.windowMs = 60'000, .checksPerKey = 5});
  const GuessKey account = key("account 1"), source = key("source a");
  std::atomic<int> admitted = 0;
  std::vector<std::thread> guessers;
  for (int thread = 0; thread < 8; ++thread) {
    guessers.emplace_back([&] {
      for (int guess = 0; guess < 20; ++guess) {
        if (limiter.admit({account, source}, 1000, atMost(source, 5)) == 0) ++admitted;
      }
    });
  }
  for (std::thread& guesser : guessers) guesser.join();
  EXPECT_EQ(admitted.load(), 5);
  EXPECT_EQ(limiter.count(source, 1000), 5);
}

// A guess counts for a window's length from when it was made, so no span of that length holds
// more than the limit, across any edge: a guesser trying every 100 ms for two minutes gets at
// most three through in any 30 s, and each refusal says when the oldest guess that holds the
// limit leaves.
TEST(GuessLimiterTest, NoSpanOfTheWindowHoldsMoreThanTheLimit) {
  const GuessKey account = key("account");
  GuessLimiter limiter({.windowMs = 30'000, .checksPerKey = 3});
  struct Step {
    std::int64_t atMs;
    std::int64_t waitMs;  // 0: admitted
  };
  const Step steps[] = {
      {0, 0}, {20'000, 0}, {29'999, 0}, {29'999, 1}, {30'000, 0}, {30'001, 19'999}, {50'000, 0}, {50'000, 9'999},
  };
  for (const Step& step : steps)
    EXPECT_EQ(limiter.admit({account}, step.atMs, atMost(account, 3)), step.waitMs) << step.atMs;

  GuessLimiter steady({.windowMs = 30'000, .checksPerKey = 3});
  std::vector<std::int64_t> admitted;
  for (std::int64_t nowMs = 0; nowMs < 120'000; nowMs += 100) {
    std::int64_t waitMs = steady.admit({account}, nowMs, atMost(account, 3));
    if (waitMs == 0) {
      admitted.push_back(nowMs);
      continue;
    }
    EXPECT_EQ(steady.count(account, nowMs + waitMs - 1), 3) << nowMs;
    EXPECT_EQ(steady.count(account, nowMs + waitMs), 2) << nowMs;
  }
  // Three at the start of each 30 s, and never a fourth within 30 s of the first.
  EXPECT_EQ(admitted.size(), 12u);
  for (std::size_t first = 0; first + 3 < admitted.size(); ++first)
    EXPECT_GE(admitted[first + 3] - admitted[first], 30'000) << admitted[first];
}

// A refused guess counts nothing; a guess given back no longer counts, and one no longer counted
// gives nothing back.
TEST(GuessLimiterTest, RefusedGuessesCountNothingAndForgivenOnesNoLonger) {
  GuessLimiter limiter({.windowMs = 60'000, .checksPerKey = 5});
  const GuessKey source = key("source"), account = key("account");
  EXPECT_EQ(limiter.admit({source, account}, 0, atMost(source, 2)), 0);
  EXPECT_EQ(limiter.admit({source, account}, 10'000, atMost(source, 2)), 0);
  EXPECT_EQ(limiter.admit({source, account}, 20'000, atMost(source, 2)), 40'000);
  EXPECT_EQ(limiter.count(account, 20'000), 2);
  limiter.forgive({source, account}, 10'000);
  EXPECT_EQ(limiter.count(source, 20'000), 1);
  EXPECT_EQ(limiter.admit({source, account}, 20'000, atMost(source, 2)), 0);
  limiter.forgive({source}, 5);
  EXPECT_EQ(limiter.count(source, 20'000), 2);
}

// Each key keeps only its newest guesses, and at `maxKeys` a key is forgotten only once its
// guesses have all left the window: a count still inside it is never forgotten, and the guess that
// would need a new key is refused instead, until the oldest count lapses. A limiter that
// `forgetsOldest` (what is remembered rather than counted) drops the key guessed on least recently.
// A key costs the same however long the text it was made of.
TEST(GuessLimiterTest, KeepsBoundedLogsAndNeverForgetsALiveCount) {
  GuessLimiter limiter({.windowMs = 60'000, .checksPerKey = 2, .maxKeys = 3, .keysPerSource = 4});
  for (int guess = 0; guess < 5; ++guess) limiter.admit({key("a")}, 0);
  EXPECT_EQ(limiter.count(key("a"), 0), 2);
  limiter.admit({key("b")}, 1);
  limiter.admit({key("c")}, 2);
  limiter.admit({key("a")}, 60'000);                // a is guessed on again, after c
  EXPECT_EQ(limiter.admit({key("d")}, 60'001), 0);  // b's guess has left the window
  EXPECT_EQ(limiter.admit({key("e")}, 60'002), 0);  // so has c's
  EXPECT_EQ(limiter.admit({key("f")}, 60'003), 59'997) << "all count: the newcomer waits for a's to lapse";
  for (const char* kept : {"a", "d", "e"}) EXPECT_EQ(limiter.count(key(kept), 60'003), 1) << kept;
  EXPECT_EQ(limiter.count(key("f"), 60'003), 0);
  EXPECT_EQ(limiter.admit({key("a")}, 60'004), 0) << "a key with history is still counted";
  EXPECT_EQ(limiter.admit({key("f")}, 120'001), 0) << "once d's guess has lapsed, there is room";

  GuessLimiter remembered({.windowMs = 60'000, .maxKeys = 2, .forgetsOldest = true});
  for (const char* name : {"a", "b", "c"}) EXPECT_EQ(remembered.admit({key(name)}, 10), 0) << name;
  EXPECT_EQ(remembered.count(key("a"), 10), 0);
  EXPECT_EQ(remembered.count(key("c"), 10), 1);

  EXPECT_EQ(sizeof(server::guessKey("account", std::string(1 << 20, 'x'))), 16u);
  EXPECT_NE(server::guessKey("account", "a"), server::guessKey("source", "a"));
  EXPECT_NE(server::guessKey("ab", "c"), server::guessKey("a", "bc"));
}

// One network makes at most its share of the keys, whichever of its addresses guess: past it, its
// guesses that need new keys are refused (they have no history to lose), while keys it already
// has are counted and another network's guesses go on. A guess given back takes its new keys with
// it, so refused clients leave nothing behind.
TEST(GuessLimiterTest, ANetworkMakesAtMostItsShareOfTheKeys) {
  GuessLimiter limiter({.windowMs = 30'000, .maxKeys = 100, .keysPerSource = 4});
  auto from = [](const char* address) { return server::NetworkKey::of(server::NetAddress::fromText(address)); };
  int made = 0;
  for (const char* address : {"2001:db8:0:1::1", "2001:db8:0:2::1", "2001:db8:0:3::1", "2001:db8:0:4::1"})
    EXPECT_EQ(limiter.admit({key("made up " + std::to_string(made++))}, 0, {}, from(address)), 0) << address;
  EXPECT_GT(limiter.admit({key("made up 4")}, 1, {}, from("2001:db8:0:5::1")), 0) << "a fifth /64 of the /56";
  EXPECT_EQ(limiter.admit({key("made up 0")}, 1, {}, from("2001:db8:0:5::1")), 0) << "a key it has";
  EXPECT_EQ(limiter.admit({key("member")}, 1, {}, from("198.51.100.7")), 0) << "another network";

  const std::size_t before = limiter.keys();
  EXPECT_EQ(limiter.admit({key("given back")}, 2, {}, from("198.51.100.7")), 0);
  limiter.forgive({key("given back")}, 2);
  EXPECT_EQ(limiter.keys(), before);
}

// A shared limit in turns: a client refused is told when its turn comes, and at that moment it is
// checked, however steadily others guess meanwhile; others get only the checks no kept turn needs,
// and no span of the window ever holds more than the limit. A turn left unused lapses.
TEST(GuessLimiterTest, ARefusedClientThatWaitsItsTurnIsChecked) {
  constexpr int kLimit = 3;
  constexpr std::int64_t kWindow = 30'000;
  GuessLimiter limiter({.windowMs = kWindow, .checksPerKey = kLimit, .turnsPerKey = kLimit, .turnGraceMs = 5'000});
  const GuessKey account = key("account");
  auto guess = [&](const std::string& holder, std::int64_t nowMs) {
    return limiter.admit({account}, nowMs,
                         [&](GuessLimiter::Window& window) { return window.turn(account, key(holder), kLimit, 0); });
  };
  std::vector<std::int64_t> admitted;
  std::int64_t memberBack = -1;
  bool memberIn = false;
  for (std::int64_t nowMs = 0; nowMs < 180'000; nowMs += 250) {
    // Two steady strangers guess before the member at every step.
    for (const char* stranger : {"stranger 1", "stranger 2"}) {
      if (guess(stranger, nowMs) == 0) admitted.push_back(nowMs);
    }
    if (nowMs == 10'000) {
      std::int64_t waitMs = guess("member", nowMs);
      ASSERT_GT(waitMs, 0);
      memberBack = nowMs + waitMs;
    }
    if (memberBack > 0 && nowMs >= memberBack && !memberIn) {
      EXPECT_EQ(guess("member", nowMs), 0) << "the member came back when told to";
      admitted.push_back(nowMs);
      memberIn = true;
    }
  }
  EXPECT_TRUE(memberIn);
  std::sort(admitted.begin(), admitted.end());
  for (std::size_t first = 0; first + kLimit < admitted.size(); ++first)
    EXPECT_GE(admitted[first + kLimit] - admitted[first], kWindow) << admitted[first];

  // A turn nobody comes for is given to others after the grace.
  GuessLimiter lapsing({.windowMs = kWindow, .checksPerKey = 1, .turnsPerKey = 1, .turnGraceMs = 5'000});
  auto one = [&](const std::string& holder, std::int64_t nowMs) {
    return lapsing.admit({account}, nowMs,
                         [&](GuessLimiter::Window& window) { return window.turn(account, key(holder), 1, 0); });
  };
  EXPECT_EQ(one("a", 0), 0);
  EXPECT_EQ(one("b", 1'000), 29'000);
  EXPECT_GT(one("a", 30'000), 0) << "b's turn";
  EXPECT_EQ(one("a", 35'000), 0) << "b's turn lapsed";
}

}  // namespace
}  // namespace pelmora::testing
