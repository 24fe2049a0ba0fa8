#include "server/api/GuessLimiter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace pelmora::testing {
namespace {

using server::GuessLimiter;

const std::vector<GuessLimiter::Rule> kFiveAKey = {{{0, 5}}};

// Guesses sent at once are checked and counted in one step: however they interleave, no more
// than the limit get through.
TEST(GuessLimiterTest, GuessesMadeAtOnceNeverPassTheLimitTogether) {
  GuessLimiter limiter({.windowMs = 60'000, .checksPerKey = 5});
  std::atomic<int> admitted = 0;
  std::vector<std::thread> guessers;
  for (int thread = 0; thread < 8; ++thread) {
    guessers.emplace_back([&] {
      for (int guess = 0; guess < 20; ++guess) {
        if (limiter.admit({"account 1", "source a"}, kFiveAKey, 1000) == 0) ++admitted;
      }
    });
  }
  for (std::thread& guesser : guessers) guesser.join();
  EXPECT_EQ(admitted.load(), 5);
  EXPECT_EQ(limiter.count("source a", 1000), 5);
}

// A guess counts for a window's length from when it was made, so no span of that length holds
// more than the limit, across any edge: a guesser trying every 100 ms for two minutes gets at
// most three through in any 30 s, and each refusal says when the oldest guess that holds the
// limit leaves.
TEST(GuessLimiterTest, NoSpanOfTheWindowHoldsMoreThanTheLimit) {
  GuessLimiter limiter({.windowMs = 30'000, .checksPerKey = 3});
  const std::vector<GuessLimiter::Rule> threeAKey = {{{0, 3}}};
  struct Step {
    std::int64_t atMs;
    std::int64_t waitMs;  // 0: admitted
  };
  const Step steps[] = {
      {0, 0}, {20'000, 0}, {29'999, 0}, {29'999, 1}, {30'000, 0}, {30'001, 19'999}, {50'000, 0}, {50'000, 9'999},
  };
  for (const Step& step : steps) EXPECT_EQ(limiter.admit({"account"}, threeAKey, step.atMs), step.waitMs) << step.atMs;

  GuessLimiter steady({.windowMs = 30'000, .checksPerKey = 3});
  std::vector<std::int64_t> admitted;
  for (std::int64_t nowMs = 0; nowMs < 120'000; nowMs += 100) {
    std::int64_t waitMs = steady.admit({"account"}, threeAKey, nowMs);
    if (waitMs == 0) {
      admitted.push_back(nowMs);
      continue;
    }
    EXPECT_EQ(steady.count("account", nowMs + waitMs - 1), 3) << nowMs;
    EXPECT_EQ(steady.count("account", nowMs + waitMs), 2) << nowMs;
  }
  // Three at the start of each 30 s, and never a fourth within 30 s of the first.
  EXPECT_EQ(admitted.size(), 12u);
  for (std::size_t first = 0; first + 3 < admitted.size(); ++first)
    EXPECT_GE(admitted[first + 3] - admitted[first], 30'000) << admitted[first];
}

// A refused guess counts nothing; a right guess is given back; a rule of several parts holds only
// while all of them do, and lets go when the first of them does.
TEST(GuessLimiterTest, RulesRefuseWhileEveryPartHolds) {
  GuessLimiter limiter({.windowMs = 60'000, .checksPerKey = 5});
  const std::vector<GuessLimiter::Rule> sourceAndAccount = {{{0, 2}, {1, 1}}};
  EXPECT_EQ(limiter.admit({"source", "account a"}, sourceAndAccount, 0), 0);
  EXPECT_EQ(limiter.admit({"source", "account b"}, sourceAndAccount, 10'000), 0);
  // The source is full, but account c has not guessed: it is still checked, once.
  EXPECT_EQ(limiter.admit({"source", "account c"}, sourceAndAccount, 20'000), 0);
  // The source's second newest guess leaves first, at 70 s.
  EXPECT_EQ(limiter.admit({"source", "account c"}, sourceAndAccount, 30'000), 40'000);
  EXPECT_EQ(limiter.count("source", 30'000), 3);
  limiter.forgive({"source", "account c"}, 20'000);
  EXPECT_EQ(limiter.count("source", 30'000), 2);
  EXPECT_EQ(limiter.admit({"source", "account c"}, sourceAndAccount, 30'000), 0);
  EXPECT_EQ(limiter.admit({"source", "account c"}, sourceAndAccount, 60'000), 10'000);
  EXPECT_EQ(limiter.admit({"source", "account c"}, sourceAndAccount, 70'000), 0);
  // A guess no longer counted gives nothing back.
  limiter.forgive({"source"}, 0);
  EXPECT_EQ(limiter.count("source", 70'000), 2);
}

// Each key keeps only its newest guesses, and past `maxKeys` the key guessed on least recently is
// forgotten: keys whose guesses have all left the window first.
TEST(GuessLimiterTest, KeepsBoundedLogsAndForgetsTheKeyGuessedOnLeastRecently) {
  GuessLimiter limiter({.windowMs = 60'000, .checksPerKey = 2, .maxKeys = 3});
  for (int guess = 0; guess < 5; ++guess) limiter.admit({"a"}, {}, 0);
  EXPECT_EQ(limiter.count("a", 0), 2);
  limiter.admit({"b"}, {}, 1);
  limiter.admit({"c"}, {}, 2);
  limiter.admit({"a"}, {}, 60'000);  // a is guessed on again, after c
  limiter.admit({"d"}, {}, 60'001);  // b's guess has left the window
  limiter.admit({"e"}, {}, 60'002);  // so has c's
  limiter.admit({"f"}, {}, 60'003);  // all count: a was guessed on least recently
  EXPECT_EQ(limiter.count("a", 60'003), 0);
  for (const char* kept : {"d", "e", "f"}) EXPECT_EQ(limiter.count(kept, 60'003), 1) << kept;
}

struct SourceCase {
  const char* name;
  const char* address;
  const char* source;
};
void PrintTo(const SourceCase& source, std::ostream* out) { *out << source.name; }

class GuessSourceTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(GuessSourceTest, AddressesCountUnderTheirSource) {
  EXPECT_EQ(server::guessSource(GetParam().address), GetParam().source);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, GuessSourceTest,
    ::testing::Values(SourceCase{"loopback", "127.0.0.1", "127.0.0.0/8"},
                      SourceCase{"another loopback address", "127.45.6.7", "127.0.0.0/8"},
                      SourceCase{"loopback mapped into IPv6", "::ffff:127.0.0.9", "127.0.0.0/8"},
                      SourceCase{"another IPv4 address", "192.168.1.20", "192.168.1.20"},
                      SourceCase{"IPv6 loopback", "::1", "0000:0000:0000:0000::/64"},
                      SourceCase{"an IPv6 address", "2001:db8:1:2:aaaa::1", "2001:0db8:0001:0002::/64"},
                      SourceCase{"the same /64", "2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:0db8:0001:0002::/64"},
                      SourceCase{"no address", "", ""}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace pelmora::testing
