#include "server/api/SignInLimiter.h"

#include <gtest/gtest.h>

#include <string>

namespace pelmora::testing {
namespace {

using server::NetAddress;
using server::NetworkKey;
using server::SignInLimiter;

NetworkKey sourceOf(const std::string& address) { return NetworkKey::of(NetAddress::fromText(address)); }

// The limiter's memory is no reset button: a client with no account sends wrong passwords for a
// member's account, then floods made-up addresses, both the kind the queue refuses (given back)
// and the kind that is hashed and stays counted, and the member's account is still refused.
TEST(SignInLimiterTest, AFloodOfMadeUpAddressesForgetsNoLiveCount) {
  SignInLimiter limiter(server::GuessLimits{});
  const NetworkKey stranger = sourceOf("198.51.100.7");
  const auto member = limiter.guess("member@example.com", stranger);
  std::int64_t nowMs = 1'000'000;
  for (int i = 0; i < 15; ++i) {
    ASSERT_EQ(limiter.admit(member, false, nowMs), 0) << i;
    limiter.wrongPassword(member, nowMs);
  }
  ASSERT_GT(limiter.admit(member, false, nowMs), 0);
  for (int i = 0; i < 40'000; ++i) {
    const auto madeUp = limiter.guess("made-up-" + std::to_string(i) + "@example.com", stranger);
    if (limiter.admit(madeUp, false, nowMs) != 0) continue;
    if (i % 2 == 0) {
      limiter.forgive(madeUp, nowMs);  // the queue had no place for it
    } else {
      limiter.wrongPassword(madeUp, nowMs);
    }
  }
  EXPECT_GT(limiter.admit(member, false, nowMs + 8'000), 0) << "the member's count is still there";
}

// No account is checked more than its limit in the window from one network, whichever of its /64s
// send the guesses, even /64s the account knows (an account of the guesser's own, made on each).
TEST(SignInLimiterTest, OneNetworkChecksAnAccountAtMostItsLimit) {
  SignInLimiter limiter(server::GuessLimits{});
  int admitted = 0;
  for (int i = 0; i < 16; ++i)
    limiter.knownFrom(limiter.guess("own@example.com", sourceOf("2001:db8:0:" + std::to_string(i) + "::1")), 0);
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 16; ++i) {
      const auto guess = limiter.guess("own@example.com", sourceOf("2001:db8:0:" + std::to_string(i) + "::1"));
      ASSERT_TRUE(limiter.isKnown(guess, 1'000));
      if (limiter.admit(guess, true, 1'000 + round) == 0) {
        ++admitted;
        limiter.wrongPassword(guess, 1'000 + round);
      }
    }
  }
  EXPECT_EQ(admitted, 15);
  const auto elsewhere = limiter.guess("own@example.com", sourceOf("2001:db8:1::1"));
  limiter.knownFrom(elsewhere, 0);
  EXPECT_EQ(limiter.admit(elsewhere, true, 2'000), 0) << "the member's own machine on another network";
}

}  // namespace
}  // namespace pelmora::testing
