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
  GuessLimiter limiter({60'000});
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

// A refused guess counts nothing and says when the rule lets go; a right guess is given back; a
// rule of several parts holds only while all of them do, and lets go when the first starts over.
TEST(GuessLimiterTest, RulesRefuseWhileEveryPartHolds) {
  GuessLimiter limiter({60'000});
  const std::vector<GuessLimiter::Rule> sourceAndAccount = {{{0, 2}, {1, 1}}};
  EXPECT_EQ(limiter.admit({"source", "account a"}, sourceAndAccount, 0), 0);
  EXPECT_EQ(limiter.admit({"source", "account b"}, sourceAndAccount, 10'000), 0);
  // The source is full, but account c has not guessed: it is still checked, once.
  EXPECT_EQ(limiter.admit({"source", "account c"}, sourceAndAccount, 20'000), 0);
  EXPECT_EQ(limiter.admit({"source", "account c"}, sourceAndAccount, 30'000), 30'000);
  EXPECT_EQ(limiter.count("source", 30'000), 3);
  limiter.forgive({"source", "account c"}, 20'000);
  EXPECT_EQ(limiter.admit({"source", "account c"}, sourceAndAccount, 30'000), 0);
  EXPECT_EQ(limiter.admit({"source", "account c"}, sourceAndAccount, 60'000), 0) << "the window began again";
  // A guess given back after its window began again takes nothing from the new one.
  limiter.forgive({"source"}, 30'000);
  EXPECT_EQ(limiter.count("source", 60'000), 1);
}

// Past `maxKeys` the key whose window began first is forgotten: windows that ended first, then
// the oldest running one.
TEST(GuessLimiterTest, ForgetsTheKeyWhoseWindowBeganFirst) {
  GuessLimiter limiter({60'000, 3});
  limiter.admit({"a"}, {}, 0);
  limiter.admit({"b"}, {}, 1);
  limiter.admit({"c"}, {}, 2);
  limiter.admit({"a"}, {}, 60'000);  // a's window begins again, after c's
  limiter.admit({"d"}, {}, 60'001);  // b's has ended
  limiter.admit({"e"}, {}, 60'002);  // c's has ended
  limiter.admit({"f"}, {}, 60'003);  // all run: a's began first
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
