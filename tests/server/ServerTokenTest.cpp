/*
 * Drives the server's sign-in tokens through its HTTP API against a harness whose clock moves only
 * when a test advances it. The tests cover access-token expiry, refresh-token rotation, sign-out,
 * account deletion, hashed storage, per-account caps and a refresh refused without taking the
 * write lock. Each test starts from one freshly signed-up account whose token pair the fixture
 * keeps. login() adds a further sign-in to that account, refresh() trades a refresh token for a
 * new pair, and groceries() serves as the probe for whether an access token still works.
 */
#include "tests/server/HeldWriteLock.h"
#include "tests/server/ServerHarness.h"

#include <gtest/gtest.h>

#include "server/api/HouseholdStore.h"

#include <chrono>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

// Clock values are milliseconds, so a minute is 60,000 and the expiry test's first step is 15 *
// 60,000 - 1 = 899,999.
constexpr std::int64_t kMinute = 60 * 1000;

class ServerTokenTest : public ::testing::Test {
 protected:
  // A failed status is only recorded, not fatal, so the body is still parsed and returned to the
  // caller.
  Json login() {
    Answer answer = server.api().call("POST", "/auth/login", "",
                                      Json{{"email", "robin@example.com"}, {"password", "correct horse"}});
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.json();
  }

  // Only the status matters here: 200 means the access token is accepted, 401 means it is refused.
  int groceries(const std::string& token) { return server.api().call("GET", "/groceries", token).status; }

  // The refresh token travels in the body with no bearer token, so renewal works even after the
  // access token has expired.
  Answer refresh(const std::string& refreshToken) {
    return server.api().call("POST", "/auth/refresh", "", Json{{"refreshToken", refreshToken}});
  }

  ServerHarness server;
  // This must stay declared after server, because members are initialised in declaration order and
  // signUp needs the harness already built.
  Json account = server.api().signUp("robin@example.com");
};

TEST_F(ServerTokenTest, AnAccessTokenExpiresAfterFifteenMinutesWithABearerChallenge) {
  std::string token = account.at("accessToken");
  server.clock().advanceBy(15 * kMinute - 1);
  EXPECT_EQ(groceries(token), 200);
  // The extra millisecond lands exactly on fifteen minutes after issue, and the token must already
  // be refused there.
  server.clock().advanceBy(1);
  Answer expired = server.api().call("GET", "/groceries", token);
  EXPECT_EQ(expired.status, 401);
  EXPECT_EQ(expired.challenge, "Bearer");
  // A missing header, a bare scheme and a malformed token get the same Bearer challenge as an
  // expired token.
  for (const std::string wrong : {"", "Bearer", "not-a-token"}) {
    EXPECT_EQ(server.api().call("GET", "/groceries", wrong).challenge, "Bearer");
  }
  Answer renewed = refresh(account.at("refreshToken"));
  ASSERT_EQ(renewed.status, 200);
  EXPECT_EQ(groceries(renewed.json().at("accessToken")), 200);
}

TEST_F(ServerTokenTest, RefreshTokensRotateOnEveryUse) {
  Answer first = refresh(account.at("refreshToken"));
  ASSERT_EQ(first.status, 200);
  // The first refresh consumed the original token, so presenting it again fails.
  EXPECT_EQ(refresh(account.at("refreshToken")).status, 401);
  Answer second = refresh(first.json().at("refreshToken"));
  ASSERT_EQ(second.status, 200);
  EXPECT_EQ(refresh(first.json().at("refreshToken")).status, 401);
  EXPECT_EQ(groceries(second.json().at("accessToken")), 200);
}

TEST_F(ServerTokenTest, SignOutEndsThatSignInOnly) {
  Json other = login();
  Json renewed = refresh(account.at("refreshToken")).json();
  Answer logout = server.api().call("POST", "/auth/logout", renewed.at("accessToken"),
                                    Json{{"refreshToken", renewed.at("refreshToken")}});
  EXPECT_EQ(logout.status, 204);
  // The access token from before the renewal belongs to the same sign-in.
  EXPECT_EQ(groceries(account.at("accessToken")), 401);
  EXPECT_EQ(groceries(renewed.at("accessToken")), 401);
  EXPECT_EQ(refresh(renewed.at("refreshToken")).status, 401);
  // The separate sign-in made by login() survives, so logout ends only the sign-in whose tokens
  // were sent.
  EXPECT_EQ(groceries(other.at("accessToken")), 200);
}

TEST_F(ServerTokenTest, SignOutWithAnExpiredAccessTokenStillRevokesTheRefreshToken) {
  // An hour puts the access token well past its fifteen-minute life, yet logout must still succeed
  // and revoke the refresh token sent in the body.
  server.clock().advanceBy(60 * kMinute);
  EXPECT_EQ(
      server.api()
          .call("POST", "/auth/logout", account.at("accessToken"), Json{{"refreshToken", account.at("refreshToken")}})
          .status,
      204);
  EXPECT_EQ(refresh(account.at("refreshToken")).status, 401);
}

TEST_F(ServerTokenTest, DeletingTheAccountRevokesEverySignIn) {
  Json other = login();
  EXPECT_EQ(server.api().call("DELETE", "/account", account.at("accessToken")).status, 204);
  EXPECT_EQ(groceries(other.at("accessToken")), 401);
  EXPECT_EQ(refresh(other.at("refreshToken")).status, 401);
  EXPECT_EQ(refresh(account.at("refreshToken")).status, 401);
  // Even the right password is refused once the account is gone, with a message that does not say
  // which field was wrong.
  Answer signIn =
      server.api().call("POST", "/auth/login", "", Json{{"email", "robin@example.com"}, {"password", "correct horse"}});
  EXPECT_EQ(signIn.status, 401);
  EXPECT_EQ(signIn.error(), "Invalid email or password.");
}

TEST_F(ServerTokenTest, TokensAndPasswordsAreStoredOnlyAsHashes) {
  server::Json pair = login();
  // The harness fingerprint is searched as plain text: no password or token may appear in it, but
  // an Argon2id hash prefix must.
  std::string contents = server.fingerprint();
  const std::string secrets[] = {"correct horse", account.at("accessToken"), account.at("refreshToken"),
                                 pair.at("accessToken")};
  for (const std::string& secret : secrets) {
    EXPECT_EQ(contents.find(secret), std::string::npos);
  }
  EXPECT_NE(contents.find("$argon2id$"), std::string::npos);
  EXPECT_EQ(account.at("accessToken").get<std::string>().size(), 64u);  // 256 bits in hex
}

// Guessing refresh tokens needs no account: each wrong guess is refused by a read, so a flood of
// them answers while another request holds the write lock, and never queues for it.
// Nothing an account piles up grows without bound: a new sign-in past twenty ends the one least
// recently renewed, and a renewal keeps only the access token just before the new one.
TEST_F(ServerTokenTest, AnAccountKeepsItsTwentyLatestSignInsAndEachItsTwoLatestAccessTokens) {
  std::vector<Json> signIns{account};
  // These kMaxSignIns logins plus the sign-up's make one more than the cap, so the sign-up,
  // renewed least recently, is the one dropped. The clock ticks before each login so every sign-in
  // has a distinct time.
  for (int i = 0; i < server::HouseholdStore::kMaxSignIns; ++i) {
    server.clock().advanceBy(1);
    signIns.push_back(login());
  }
  EXPECT_EQ(groceries(signIns.front().at("accessToken")), 401);
  EXPECT_EQ(refresh(signIns.front().at("refreshToken")).status, 401);
  for (std::size_t i = 1; i < signIns.size(); ++i) EXPECT_EQ(groceries(signIns[i].at("accessToken")), 200) << i;

  std::vector<std::string> accessTokens{signIns.back().at("accessToken")};
  std::string refreshToken = signIns.back().at("refreshToken");
  // Three renewals leave four access tokens, and only the newest two, at indices 2 and 3, may stay
  // valid.
  for (int i = 0; i < 3; ++i) {
    server.clock().advanceBy(1);
    Json renewed = refresh(refreshToken).json();
    accessTokens.push_back(renewed.at("accessToken"));
    refreshToken = renewed.at("refreshToken");
  }
  EXPECT_EQ(groceries(accessTokens[0]), 401);
  EXPECT_EQ(groceries(accessTokens[1]), 401);
  EXPECT_EQ(groceries(accessTokens[2]), 200);
  EXPECT_EQ(groceries(accessTokens[3]), 200);
}

TEST_F(ServerTokenTest, AWrongRefreshTokenIsRefusedWithoutWaitingForTheWriteLock) {
  {
    HeldWriteLock held(server.routes());
    // The lock is held until the end of the block: an answer at all shows none waited for it.
    ApiCaller caller(server.baseUrl(), std::chrono::seconds(60));
    // Empty, malformed, all-zero and all-f 64-character strings, and an access token in place of a
    // refresh token, must all get the same refusal.
    const std::string guesses[] = {"", "not-a-token", std::string(64, '0'), std::string(64, 'f'),
                                   account.at("accessToken")};
    for (const std::string& guess : guesses) {
      Answer answer = caller.call("POST", "/auth/refresh", "", Json{{"refreshToken", guess}});
      EXPECT_EQ(answer.status, 401) << guess;
      EXPECT_EQ(answer.error(), "The refresh token is not valid.");
    }
  }
  // Once the lock is released, the real refresh token still works, so none of the guesses
  // disturbed it.
  EXPECT_EQ(refresh(account.at("refreshToken")).status, 200);
}

}  // namespace
}  // namespace pelmora::testing
