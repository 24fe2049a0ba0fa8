#include "server/api/HouseholdApi.h"

#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pelmora::testing {
namespace {

using server::Json;

constexpr std::int64_t kSecond = 1000;

// Sign-ins and sign-ups straight to the routes, so that the test chooses each client's address,
// with the shipped limits and a clock the test moves.
class ServerGuessingTest : public ::testing::Test {
 protected:
  server::HouseholdApi::Options options() {
    server::HouseholdApi::Options options;
    options.clock = clock;
    options.hashing = server::PasswordHashing::cheapestForTests();
    return options;
  }

  server::Reply post(const std::string& path, const Json& body, const std::string& address) {
    return api.handle(server::ApiRequest{"POST", path, {}, std::nullopt, body.dump(), address});
  }
  int signIn(const std::string& email, const std::string& password, const std::string& address) {
    return post("/auth/login", {{"email", email}, {"password", password}}, address).status;
  }
  int signUp(const std::string& email, const std::string& address) {
    return post("/auth/signup", {{"name", "Robin"}, {"email", email}, {"password", "correct horse"}}, address).status;
  }

  static std::string retryAfter(const server::Reply& reply) {
    for (const auto& [name, value] : reply.headers) {
      if (name == "Retry-After") return value;
    }
    return "";
  }

  const server::GuessLimits limits;
  std::shared_ptr<TestClock> clock = std::make_shared<TestClock>(1'000'000);
  server::HouseholdApi api{options()};
};

// A stranger guessing Robin's password from elsewhere has 15 checks in 30 s, then 429 until they
// are over. Robin, signing in from where Robin did before, still gets in; from a new place Robin
// waits like the stranger.
TEST_F(ServerGuessingTest, WrongPasswordsAreLimitedPerAccountWhileItsOwnSourceGetsIn) {
  ASSERT_EQ(signUp("robin@example.com", "10.0.0.1"), 201);
  ASSERT_EQ(signIn("robin@example.com", "correct horse", "127.0.0.1"), 200);
  for (int guess = 0; guess < limits.passwordsPerAccount; ++guess)
    EXPECT_EQ(signIn("robin@example.com", "guess " + std::to_string(guess), "192.168.1." + std::to_string(guess)), 401);
  server::Reply refused = post("/auth/login", {{"email", "ROBIN@example.com"}, {"password", "x"}}, "192.168.2.1");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(retryAfter(refused), "30");
  EXPECT_EQ(signIn("robin@example.com", "correct horse", "127.0.0.5"), 200);
  EXPECT_EQ(signIn("robin@example.com", "correct horse", "10.9.9.9"), 429);
  clock->advanceBy(30 * kSecond);
  EXPECT_EQ(signIn("robin@example.com", "correct horse", "10.9.9.9"), 200);
}

// A check counts for 30 s from when it was made, so no 30 s hold more than 15 checks of an account,
// across any edge: the 14 checks made first leave room for 14 more when they are 30 s old, and
// the one made later holds its place until it is.
TEST_F(ServerGuessingTest, NoThirtySecondsCheckMoreThanFifteenPasswordsOfAnAccount) {
  ASSERT_EQ(signUp("robin@example.com", "10.0.0.1"), 201);
  auto guess = [&](int n) {
    return post("/auth/login", {{"email", "robin@example.com"}, {"password", "x"}}, "192.168.3." + std::to_string(n));
  };
  for (int n = 0; n < limits.passwordsPerAccount - 1; ++n) EXPECT_EQ(guess(n).status, 401);
  clock->advanceBy(20 * kSecond);
  EXPECT_EQ(guess(100).status, 401);
  server::Reply refused = guess(101);
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(retryAfter(refused), "10");

  clock->advanceBy(10 * kSecond);
  for (int n = 0; n < limits.passwordsPerAccount - 1; ++n) EXPECT_EQ(guess(n).status, 401);
  refused = guess(102);
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(retryAfter(refused), "20");
}

// Even from Robin's own source, guesses stop at 15 in 30 s; an unknown address is limited alike,
// so a refusal tells nothing about which addresses have accounts.
TEST_F(ServerGuessingTest, OneSourceGuessesNoAccountMoreThanTheLimit) {
  ASSERT_EQ(signUp("robin@example.com", "10.0.0.1"), 201);
  ASSERT_EQ(signIn("robin@example.com", "correct horse", "127.0.0.1"), 200);
  for (const char* email : {"robin@example.com", "nobody@example.com"}) {
    for (int guess = 0; guess < limits.passwordsPerAccount; ++guess)
      EXPECT_EQ(signIn(email, "wrong password", "127.0.0.1"), 401) << email;
    EXPECT_EQ(signIn(email, "wrong password", "127.0.0.1"), 429) << email;
  }
}

// A source that sent too many wrong passwords is refused for the accounts it guessed wrong; another
// account's sign-in from it is still checked.
TEST_F(ServerGuessingTest, AStrangersWrongPasswordsNeverRefuseAnotherAccount) {
  ASSERT_EQ(signUp("kim@example.com", "10.0.0.1"), 201);
  for (int guess = 0; guess < limits.passwordsPerSource; ++guess)
    signIn("victim" + std::to_string(guess % 3) + "@example.com", "wrong password", "127.0.0.1");
  EXPECT_EQ(signIn("victim0@example.com", "wrong password", "127.0.0.1"), 429);
  EXPECT_EQ(signIn("kim@example.com", "correct horse", "127.0.0.2"), 200);
}

// Sign-ups are bounded per source, and a sign-up that finds its address taken counts too, so that
// answers about which addresses exist come no faster. Other sources are not held up.
TEST_F(ServerGuessingTest, SignUpsAreBoundedPerSource) {
  ASSERT_EQ(signUp("robin@example.com", "10.0.0.1"), 201);
  for (int i = 0; i < limits.signUpsPerSource; ++i) EXPECT_EQ(signUp("robin@example.com", "127.0.0.1"), 409);
  server::Reply refused =
      post("/auth/signup", {{"name", "Kim"}, {"email", "kim@example.com"}, {"password", "correct horse"}}, "127.8.0.1");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(retryAfter(refused), "60");
  EXPECT_EQ(signUp("kim@example.com", "10.0.0.2"), 201);
  clock->advanceBy(60 * kSecond);
  EXPECT_EQ(signUp("lee@example.com", "127.0.0.1"), 201);
}

}  // namespace
}  // namespace pelmora::testing
