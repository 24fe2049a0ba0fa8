#include "server/api/HouseholdApi.h"
#include "server/storage/Database.h"
#include "tests/server/ServerHarness.h"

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
    return api.handle(
        server::ApiRequest{"POST", path, {}, std::nullopt, body.dump(), server::NetAddress::fromText(address)});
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

// The machine an account was made on is one of its own, and so is a machine that renews its
// sign-in: beside strangers who have taken the account's shared checks, both sign in at once.
TEST_F(ServerGuessingTest, TheMachineThatMadeOrRenewsTheAccountIsKnown) {
  server::Reply made = post(
      "/auth/signup", {{"name", "Robin"}, {"email", "robin@example.com"}, {"password", "correct horse"}}, "10.0.0.1");
  ASSERT_EQ(made.status, 201);
  const std::string refreshToken = (*made.body)["refreshToken"];
  ASSERT_EQ(post("/auth/refresh", {{"refreshToken", refreshToken}}, "10.0.0.7").status, 200);
  for (int guess = 0; guess < limits.passwordsPerAccount; ++guess)
    EXPECT_EQ(signIn("robin@example.com", "guess", "192.168.1." + std::to_string(guess)), 401);
  EXPECT_EQ(signIn("robin@example.com", "correct horse", "10.9.9.9"), 429) << "a machine it does not know";
  EXPECT_EQ(signIn("robin@example.com", "correct horse", "10.0.0.1"), 200) << "the machine it was made on";
  EXPECT_EQ(signIn("robin@example.com", "correct horse", "10.0.0.7"), 200) << "the machine that renewed it";
}

// A check counts for 30 s from when it was made, so no 30 s hold more than 15 checks of an account,
// across any edge: the 14 checks made first leave room for 14 more when they are 30 s old, one of
// them kept for the client refused meanwhile, and the one made later holds its place until it is;
// clients refused meanwhile are told in turn when a check comes free for each.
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
  for (int n = 0; n < limits.passwordsPerAccount - 2; ++n) EXPECT_EQ(guess(n).status, 401);
  EXPECT_EQ(guess(102).status, 429) << "the last check is kept for the client told to come back now";
  EXPECT_EQ(guess(101).status, 401);
  // The check made at 20 s leaves first, at 50 s, and is kept for 102, refused first; 103 gets the
  // next, at 60 s.
  refused = guess(103);
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(retryAfter(refused), "30");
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

// One home's networks (the /56s of its /48) share two sources' sign-ups, however many of them it
// uses; another home is not held up.
TEST_F(ServerGuessingTest, SignUpsFromOneHomesNetworksShareItsBound) {
  auto network = [](int i) { return "2001:db8:5:" + std::to_string(i + 1) + "00::1"; };
  for (int i = 0; i < 2 * limits.signUpsPerSource; ++i)
    EXPECT_EQ(signUp("home" + std::to_string(i) + "@example.com", network(i)), 201) << network(i);
  EXPECT_EQ(signUp("kim@example.com", network(40)), 429);
  EXPECT_EQ(signUp("kim@example.com", "2001:db8:6:100::1"), 201);
}

// The limits count what the look-up finds: every spelling of an address that folds to one account
// (invisible characters, case, compatibility forms) is that account to the limits too, so after 15
// checks in 30 s a new spelling waits like the plain one, right password or not.
TEST_F(ServerGuessingTest, EverySpellingOfAnAddressIsOneAccountToTheLimits) {
  ASSERT_EQ(signUp("robin@example.com", "10.0.0.1"), 201);
  const char* const marks[] = {"\u200b", "\u00ad", "\u200d", "\ufe0f", "\U000E0041"};
  for (int guess = 0; guess < limits.passwordsPerAccount; ++guess) {
    std::string spelled = "rob";
    for (int i = 0; i <= guess / 5; ++i) spelled += marks[guess % 5];
    spelled += "in@example.com";
    EXPECT_EQ(signIn(spelled, "wrong password", "192.168.4." + std::to_string(guess)), 401) << guess;
  }
  EXPECT_EQ(signIn("ROBIN\u200c@\uff45xample.com", "correct horse", "192.168.5.1"), 429);
  clock->advanceBy(30 * kSecond);
  EXPECT_EQ(signIn("ROBIN\u200c@\uff45xample.com", "correct horse", "192.168.5.1"), 200);
}

// An address over 254 bytes or a password over 1024 bytes is refused before anything is done with
// it, so neither costs a normalisation, a hash or a place among the limits' keys: a password of a
// mebibyte of combining marks is answered at once, and refusals count no check.
TEST_F(ServerGuessingTest, AddressAndPasswordAreBoundedBeforeAnyWork) {
  ASSERT_EQ(signUp("robin@example.com", "10.0.0.1"), 201);
  std::string marks;
  for (int i = 0; i < (1 << 19); ++i) marks += "\u0301";
  const std::string longAddress = std::string(243, 'r') + "@example.com";
  struct Case {
    const char* path;
    std::string email;
    std::string password;
  };
  const Case cases[] = {
      {"/auth/login", longAddress, "correct horse"},    {"/auth/login", "robin@example.com", std::string(1025, 'p')},
      {"/auth/login", "robin@example.com", marks},      {"/auth/signup", longAddress, "correct horse"},
      {"/auth/signup", "kim@example.com", "a" + marks},
  };
  for (const Case& sent : cases) {
    for (int i = 0; i < limits.passwordsPerAccount + 1; ++i) {
      server::Reply reply =
          post(sent.path, {{"name", "Kim"}, {"email", sent.email}, {"password", sent.password}}, "127.0.0.1");
      ASSERT_EQ(reply.status, 422) << sent.path << " " << sent.email.size() << " " << sent.password.size();
    }
  }
  EXPECT_EQ(signIn(std::string(242, 'r') + "@example.com", std::string(1024, 'p'), "127.0.0.1"), 401)
      << "the bounds themselves are taken";
  EXPECT_EQ(signIn("robin@example.com", "correct horse", "127.0.0.1"), 200);
  EXPECT_EQ(signUp("kim@example.com", "127.0.0.1"), 201);
}

// A stranger on the machine Robin signs in from keeps its source busy with unknown addresses and
// sends one wrong password a round to Robin's account: Robin is never refused there. Nor are the
// stranger's guesses below the account's limit from that machine enough to refuse Robin.
TEST_F(ServerGuessingTest, AStrangerOnTheMembersMachineNeverLocksTheMemberOut) {
  ASSERT_EQ(signUp("robin@example.com", "10.0.0.1"), 201);
  ASSERT_EQ(signIn("robin@example.com", "correct horse", "127.0.0.1"), 200);
  int unknown = 0;
  for (int round = 0; round < 4; ++round) {
    for (int guess = 0; guess < limits.passwordsPerSource; ++guess)
      signIn("nobody" + std::to_string(unknown++) + "@example.com", "wrong password", "127.0.0.2");
    EXPECT_EQ(signIn("robin@example.com", "wrong password", "127.0.0.2"), 401) << round;
    EXPECT_EQ(signIn("robin@example.com", "correct horse", "127.0.0.3"), 200) << round;
    clock->advanceBy(30 * kSecond);
  }
  for (int guess = 0; guess < limits.passwordsPerAccount - 1; ++guess)
    EXPECT_EQ(signIn("robin@example.com", "wrong password", "127.0.0.2"), 401);
  EXPECT_EQ(signIn("robin@example.com", "correct horse", "127.0.0.3"), 200);
}

// From a new place Robin is refused while strangers on three other machines guess the account
// every second; when Robin comes back after the `Retry-After` given, the password is checked,
// although the strangers tried again at that very moment first.
TEST_F(ServerGuessingTest, RetryAfterIsKeptHoweverOftenOthersGuess) {
  ASSERT_EQ(signUp("robin@example.com", "10.0.0.1"), 201);
  auto strangersGuess = [&] {
    for (int stranger = 0; stranger < 3; ++stranger)
      signIn("robin@example.com", "wrong password", "172.16." + std::to_string(stranger) + ".1");
  };
  for (int second = 0; second < 10; ++second) {
    strangersGuess();
    clock->advanceBy(kSecond);
  }
  server::Reply refused =
      post("/auth/login", {{"email", "robin@example.com"}, {"password", "correct horse"}}, "10.9.9.9");
  ASSERT_EQ(refused.status, 429);
  int waitSeconds = std::stoi(retryAfter(refused));
  for (int second = 0; second < waitSeconds; ++second) {
    strangersGuess();
    clock->advanceBy(kSecond);
  }
  strangersGuess();
  EXPECT_EQ(signIn("robin@example.com", "correct horse", "10.9.9.9"), 200);
}

// Right passwords are bounded per source too: a stranger signing in to its own two accounts over
// and over is refused for them after 15 in 30 s, so it cannot keep the hashes busy, while a member
// on the same machine who has not signed in there meanwhile, and everyone elsewhere, still get in.
TEST_F(ServerGuessingTest, RightPasswordsAreBoundedPerSourceForItsOwnAccounts) {
  ASSERT_EQ(signUp("one@example.com", "10.0.0.1"), 201);
  ASSERT_EQ(signUp("two@example.com", "10.0.0.1"), 201);
  ASSERT_EQ(signUp("robin@example.com", "10.0.0.2"), 201);
  const char* const accounts[] = {"one@example.com", "two@example.com"};
  for (int n = 0; n < limits.rightPasswordsPerSource; ++n)
    EXPECT_EQ(signIn(accounts[n % 2], "correct horse", "198.51.100.7"), 200) << n;
  server::Reply refused =
      post("/auth/login", {{"email", "one@example.com"}, {"password", "correct horse"}}, "::ffff:198.51.100.7");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(retryAfter(refused), "30");
  EXPECT_EQ(signIn("two@example.com", "correct horse", "198.51.100.7"), 429);
  EXPECT_EQ(signIn("robin@example.com", "correct horse", "198.51.100.7"), 200);
  EXPECT_EQ(signIn("one@example.com", "correct horse", "198.51.100.8"), 200);
  clock->advanceBy(30 * kSecond);
  EXPECT_EQ(signIn("one@example.com", "correct horse", "198.51.100.7"), 200);
}

// One machine is one source however it connects: sign-ups over IPv4, IPv6 loopback and IPv4 mapped
// into IPv6 share one bound.
TEST_F(ServerGuessingTest, OneMachineIsOneSourceOverEitherFamily) {
  EXPECT_EQ(signUp("a@example.com", "127.0.0.1"), 201);
  EXPECT_EQ(signUp("b@example.com", "::1"), 201);
  EXPECT_EQ(signUp("c@example.com", "::ffff:127.0.0.1"), 429);
  EXPECT_EQ(signUp("d@example.com", "192.0.2.4"), 201);
  EXPECT_EQ(signUp("e@example.com", "::ffff:192.0.2.4"), 201);
  EXPECT_EQ(signUp("f@example.com", "192.0.2.4"), 429);
}

// What the limits know of members is kept in the data file: after a restart on the same file, Robin
// signs in at once on the machine Robin used before, while strangers have taken the account's
// shared checks. The file keeps a keyed hash, never the address, and at most its bound of pairs.
TEST_F(ServerGuessingTest, ARestartForgetsNoMachineTheAccountsKnow) {
  TempFolder folder;
  auto onFile = [&](std::size_t knownSources) {
    server::HouseholdApi::Options fileOptions = options();
    fileOptions.dataPath = (folder.path() / "household.db").string();
    fileOptions.limits.knownSources = knownSources;
    return std::make_unique<server::HouseholdApi>(fileOptions);
  };
  auto signInTo = [](server::HouseholdApi& routes, const std::string& email, const std::string& password,
                     const char* address) {
    Json body{{"email", email}, {"password", password}};
    return routes
        .handle(server::ApiRequest{
            "POST", "/auth/login", {}, std::nullopt, body.dump(), server::NetAddress::fromText(address)})
        .status;
  };
  {
    auto before = onFile(2);
    int machine = 0;
    for (const char* email : {"kim@example.com", "lee@example.com", "robin@example.com"}) {
      Json body{{"name", "Robin"}, {"email", email}, {"password", "correct horse"}};
      auto address = server::NetAddress::fromText("10.0.1." + std::to_string(++machine));
      ASSERT_EQ(
          before->handle(server::ApiRequest{"POST", "/auth/signup", {}, std::nullopt, body.dump(), address}).status,
          201);
    }
    for (const char* email : {"kim@example.com", "lee@example.com", "robin@example.com"}) {
      ASSERT_EQ(signInTo(*before, email, "correct horse", "127.0.0.1"), 200);
      clock->advanceBy(kSecond);
    }
  }
  auto after = onFile(2);
  for (int guess = 0; guess < limits.passwordsPerAccount; ++guess) {
    std::string stranger = "192.168.7." + std::to_string(guess);
    EXPECT_EQ(signInTo(*after, "robin@example.com", "wrong", stranger.c_str()), 401);
    EXPECT_EQ(signInTo(*after, "kim@example.com", "wrong", stranger.c_str()), 401);
  }
  EXPECT_EQ(signInTo(*after, "robin@example.com", "correct horse", "::1"), 200) << "a known machine";
  EXPECT_EQ(signInTo(*after, "kim@example.com", "correct horse", "127.0.0.1"), 429)
      << "the oldest pair past the bound is forgotten";

  server::Database db((folder.path() / "household.db").string());
  auto& rows = db.statement("SELECT COUNT(*), MAX(length(pair)) FROM member_sources").with();
  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.integer(0), 2);
  EXPECT_EQ(rows.integer(1), 32) << "a 16-byte keyed hash";
  rows.done();
}

}  // namespace
}  // namespace pelmora::testing
