#include "tests/server/HeldWriteLock.h"
#include "tests/server/ServerHarness.h"

#include "server/api/HouseholdStore.h"
#include "server/api/WireIds.h"
#include "server/storage/Database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>

#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

using server::HouseholdStore;

constexpr std::int64_t kMinute = 60 * 1000;

// Who may come into a household and what stays of those who go: an owner, Robin, and the
// accounts that try to join.
class ServerMembershipTest : public ::testing::Test {
 protected:
  std::string newCode() {
    return server.api().call("POST", "/household/invitations", robin.at("accessToken")).json().at("code");
  }

  // Straight to the routes, so that the test chooses the client's address.
  server::Reply accept(const Json& account, const std::string& code, const std::string& address) {
    server::ApiRequest request{"POST",
                               "/household/invitations/accept",
                               {},
                               "Bearer " + account.at("accessToken").get<std::string>(),
                               Json{{"code", code}}.dump(),
                               server::NetAddress::fromText(address)};
    return server.routes().handle(request);
  }

  static std::string retryAfter(const server::Reply& reply) {
    for (const auto& [name, value] : reply.headers) {
      if (name == "Retry-After") return value;
    }
    return "";
  }

  ServerHarness server;
  Json robin = server.api().signUp("robin@example.com", "Robin");
};

// A wrong code costs an account one of five guesses a minute; past them even the right code is
// refused until the minute is over, so guessing learns nothing.
TEST_F(ServerMembershipTest, WrongCodesAreLimitedPerAccountAndPerAddress) {
  const std::string code = newCode();
  Json kim = server.api().signUp("kim@example.com", "Kim");
  for (int guess = 0; guess < 5; ++guess)
    EXPECT_EQ(accept(kim, "WRONG" + std::to_string(guess), "10.0.0.1").status, 404);
  server::Reply refused = accept(kim, code, "10.0.0.2");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.body->at("error"), "Too many wrong invite codes. Wait a minute, then try again.");
  EXPECT_EQ(retryAfter(refused), "60");
  server.clock().advanceBy(kMinute / 2);
  EXPECT_EQ(retryAfter(accept(kim, code, "10.0.0.2")), "30");
  server.clock().advanceBy(kMinute / 2);
  EXPECT_EQ(accept(kim, code, "10.0.0.2").status, 200);
}

// The fault this guards against: every local client is 127.0.0.1, and one account's wrong codes
// locked all of them out. Another account's right code still goes through, even once the source
// as a whole has guessed too often.
TEST_F(ServerMembershipTest, OneAccountsWrongCodesNeverRefuseAnothersRightCode) {
  const std::string code = newCode();
  Json lee = server.api().signUp("lee@example.com", "Lee");
  Json max = server.api().signUp("max@example.com", "Max");
  Json kim = server.api().signUp("kim@example.com", "Kim");
  for (int guess = 0; guess < 5; ++guess) EXPECT_EQ(accept(lee, "WRONG", "127.0.0.1").status, 404);
  EXPECT_EQ(accept(lee, code, "127.0.0.1").status, 429);
  EXPECT_EQ(accept(max, code, "127.0.0.1").status, 200);
  for (int guess = 0; guess < 5; ++guess) accept(max, "WRONG", "127.0.0.2");
  EXPECT_EQ(accept(kim, code, "127.0.0.1").status, 200);
}

struct SourceCase {
  const char* name;
  std::string (*address)(int i);  // the i-th address of one source, or of one home
  int shares = 1;                 // the sources' shares it holds: a home's /48 holds two
};
void PrintTo(const SourceCase& source, std::ostream* out) { *out << source.name; }

class ServerGuessSourceTest : public ServerMembershipTest, public ::testing::WithParamInterface<SourceCase> {};

// An address is no identity: fresh accounts, each from an address of its own within one source,
// share the source's wrong codes, and those of one home's networks share the home's. Past them
// each account that has not guessed yet has its one check, so the account that holds a right
// code still gets in.
TEST_P(ServerGuessSourceTest, FreshAccountsFromOneSourceShareItsWrongCodes) {
  constexpr int kAccounts = 12;
  const server::GuessLimits limits;
  int checked = 0;
  for (int i = 0; i < kAccounts; ++i) {
    Json account = server.api().signUp("guesser" + std::to_string(i) + "@example.com");
    for (int guess = 0; guess < limits.codesPerAccount; ++guess) {
      if (accept(account, "WRONG" + std::to_string(guess), GetParam().address(i)).status == 404) ++checked;
    }
  }
  // One address each would have let every account make all its guesses: 60.
  EXPECT_LE(checked, GetParam().shares * limits.codesPerSource + kAccounts);
  Json kim = server.api().signUp("kim@example.com", "Kim");
  EXPECT_EQ(accept(kim, newCode(), GetParam().address(kAccounts)).status, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ServerGuessSourceTest,
    ::testing::Values(
        SourceCase{"loopback addresses",
                   [](int i) { return "127.0." + std::to_string(i / 200) + "." + std::to_string(1 + i % 200); }},
        SourceCase{"loopback addresses mapped into IPv6",
                   [](int i) { return "::ffff:127.1.1." + std::to_string(1 + i); }},
        SourceCase{"addresses of one IPv6 /64", [](int i) { return "2001:db8:0:7:" + std::to_string(i) + "::1"; }},
        SourceCase{"the /56s of one IPv6 /48", [](int i) { return "2001:db8:7:" + std::to_string(i + 1) + "00::1"; },
                   2}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::replace_if(
          name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
      return name;
    });

// A guess is checked by a read: a flood of them never waits for, or holds, the lock every
// household's changes take. Only a right code writes.
TEST_F(ServerMembershipTest, AWrongCodeIsRefusedWithoutWaitingForTheWriteLock) {
  Json kim = server.api().signUp("kim@example.com", "Kim");
  // The lock is held until the end of the block: an answer at all shows none waited for it.
  ApiCaller caller(server.baseUrl(), std::chrono::seconds(60));
  {
    HeldWriteLock held(server.routes());
    for (const char* guess : {"WRONG123", "", "expired?"}) {
      EXPECT_EQ(
          caller.call("POST", "/household/invitations/accept", kim.at("accessToken"), Json{{"code", guess}}).status,
          404)
          << guess;
    }
  }
  EXPECT_EQ(
      caller.call("POST", "/household/invitations/accept", kim.at("accessToken"), Json{{"code", newCode()}}).status,
      200);
}

// Checking a code moves nobody, and counts among the same five wrong guesses a minute as joining:
// checks are no way around the limit.
TEST_F(ServerMembershipTest, ACheckMovesNobodyAndCountsAsAGuess) {
  const std::string code = newCode();
  Json kim = server.api().signUp("kim@example.com", "Kim");
  const std::string token = kim.at("accessToken");
  const Json before = server.api().call("GET", "/household", token).json();
  Answer good = server.api().call("POST", "/household/invitations/check", token, Json{{"code", code}});
  EXPECT_EQ(good.status, 200);
  EXPECT_EQ(good.json().at("code"), code);
  EXPECT_EQ(server.api().call("GET", "/household", token).json(), before) << "a check joins nothing";

  Answer wrong = server.api().call("POST", "/household/invitations/check", token, Json{{"code", "Orca plums"}});
  EXPECT_EQ(wrong.status, 404);
  EXPECT_EQ(wrong.error(), "That invite code isn't valid. Check it and try again.");
  for (int guess = 0; guess < 4; ++guess) EXPECT_EQ(accept(kim, "WRONG" + std::to_string(guess), "").status, 404);
  EXPECT_EQ(server.api().call("POST", "/household/invitations/check", token, Json{{"code", code}}).status, 429);
  EXPECT_EQ(accept(kim, code, "").status, 429);
  server.clock().advanceBy(kMinute);
  EXPECT_EQ(accept(kim, code, "").status, 200);
}

// A household keeps its ten newest codes: an eleventh ends the first.
TEST_F(ServerMembershipTest, AHouseholdKeepsItsTenNewestCodes) {
  std::vector<std::string> codes;
  for (int i = 0; i < HouseholdStore::kMaxInvitations + 1; ++i) {
    codes.push_back(newCode());
    server.clock().advanceBy(1);
  }
  Json kim = server.api().signUp("kim@example.com", "Kim");
  EXPECT_EQ(accept(kim, codes.front(), "").status, 404);
  EXPECT_EQ(accept(kim, codes.back(), "").status, 200);
  EXPECT_EQ(accept(kim, codes[1], "").status, 200);  // the same household: nothing changes
}

// Sam arrives home and leaves again, then deletes his account: the household's activity keeps
// none of it, and no table keeps a row of his.
TEST_F(ServerMembershipTest, ADeletedAccountLeavesNoRowsBehind) {
  std::string owner = robin.at("accessToken");
  Json sam = server.api().signUp("sam@example.com", "Sam Rivera");
  ASSERT_EQ(accept(sam, newCode(), "").status, 200);
  ASSERT_EQ(server.api()
                .call("POST", "/places", owner,
                      Json{{"name", "Home"}, {"latitude", 38.7139}, {"longitude", -9.1394}, {"radiusMeters", 100}})
                .status,
            201);
  for (double latitude : {38.7139, 38.80, 38.7139, 38.80}) {
    ASSERT_EQ(
        server.api()
            .call("POST", "/location", sam.at("accessToken"), Json{{"latitude", latitude}, {"longitude", -9.1394}})
            .status,
        204);
  }
  ASSERT_EQ(server.api().call("GET", "/household/geofence-events", owner).json().size(), 4u);
  ASSERT_EQ(server.api().call("DELETE", "/account", sam.at("accessToken")).status, 204);

  EXPECT_EQ(server.api().call("GET", "/household/geofence-events", owner).json(), Json::array());
  std::int64_t samRow = *server::parseWireId("u", sam.at("userId").get<std::string>());
  server::Database db(server.dataFile().string());
  auto& columns = db.statement(
                        "SELECT m.name FROM sqlite_schema m JOIN pragma_table_info(m.name) c "
                        "WHERE m.type = 'table' AND c.name = 'user_id'")
                      .with();
  std::vector<std::string> tables;
  while (columns.next()) tables.push_back(columns.text(0));
  EXPECT_GE(tables.size(), 4u);
  for (const std::string& table : tables) {
    // The names come from the schema itself.
    auto& rows = db.statement("SELECT COUNT(*) FROM \"" + table + "\" WHERE user_id = ?1").with(samRow);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.integer(0), 0) << table;
    rows.done();
  }
}

}  // namespace
}  // namespace pelmora::testing
