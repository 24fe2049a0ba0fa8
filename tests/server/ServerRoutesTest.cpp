/*
 * Drives each route over HTTP through the ServerHarness and then looks at the database through
 * HouseholdStore, reached with routes().change. The main test is one table of RouteCase entries
 * run in order on Robin's household. Ids that one case returns are kept in the ids map and filled
 * into later paths, so removing or reordering a case breaks the ones after it. The remaining tests
 * cover unknown routes, long lists that are written out in pieces, and stored text that is not
 * valid UTF-8, which is inserted by opening the database file directly with SQLite.
 */
#include "tests/server/ServerHarness.h"

#include "server/api/HouseholdStore.h"
#include "server/api/WireIds.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <string>

namespace pelmora::testing {
namespace {

using server::HouseholdStore;

// Every route over real HTTP against a database file: its status, its answer and what it left
// in the database. The cases run in order on one household, each on what the previous left.
class ServerRoutesTest : public ::testing::Test {
 protected:
  // Both users sign up, but only Robin's token is kept. Kim's id is needed for the paths and for
  // the invitation flow at the end. parseWireId with "u" turns Robin's wire id into his row id,
  // and it is dereferenced without a check.
  void SetUp() override {
    Json robin = server.api().signUp("robin@example.com", "Robin");
    Json kim = server.api().signUp("kim@example.com", "Kim");
    token = robin.at("accessToken");
    ids["me"] = robin.at("userId");
    ids["kim"] = kim.at("userId");
    me = *server::parseWireId("u", ids["me"]);
  }

  // Each placeholder is searched for again after every replacement, so every occurrence is filled
  // in, not just the first.
  std::string expand(std::string path) const {
    for (const auto& [name, id] : ids) {
      std::string placeholder = "{" + name + "}";
      for (auto at = path.find(placeholder); at != std::string::npos; at = path.find(placeholder))
        path.replace(at, placeholder.size(), id);
    }
    return path;
  }

  // Robin's household is looked up fresh on each call, through the same change callback the checks
  // use.
  std::int64_t household() {
    return server.routes().change([&](HouseholdStore& store) { return store.user(me)->householdId; });
  }

  ServerHarness server;
  std::string token;
  std::map<std::string, std::string> ids;
  std::int64_t me = 0;
};

// A null body sends no body, and a null check skips the inspection after the status matches.
struct RouteCase {
  const char* name;
  const char* method;
  const char* path;
  const char* body;  // nullptr: none
  int status;
  // Checks the answer and the store; may note ids for later cases.
  std::function<void(const Json& answer, HouseholdStore& store, std::int64_t household,
                     std::map<std::string, std::string>& ids)>
      check;
};

TEST_F(ServerRoutesTest, EveryRouteAnswersAndChangesTheDatabase) {
  const RouteCase cases[] = {
      {"add a grocery", "POST", "/groceries", R"({"name":"Milk","quantity":"2 l"})", 201,
       [](const Json& answer, HouseholdStore& store, std::int64_t household, auto& ids) {
         // Later cases find this grocery as {g}.
         ids["g"] = answer.at("id");
         EXPECT_EQ(answer.at("name"), "Milk");
         ASSERT_EQ(store.groceries(household).size(), 1u);
         EXPECT_EQ(store.groceries(household)[0].quantity, "2 l");
       }},
      {"check the grocery", "PUT", "/groceries/{g}", R"({"name":"Oat milk","quantity":"1 l","checked":true})", 200,
       [](const Json& answer, HouseholdStore& store, std::int64_t household, auto&) {
         EXPECT_EQ(answer.at("checked"), true);
         EXPECT_TRUE(store.groceries(household).at(0).checked);
         EXPECT_EQ(store.groceries(household).at(0).name, "Oat milk");
       }},
      {"list the groceries", "GET", "/groceries", nullptr, 200,
       [](const Json& answer, HouseholdStore&, std::int64_t, auto& ids) {
         // The whole answer is compared. A version of 2 follows from the add plus one change.
         EXPECT_EQ(answer, Json::parse(R"([{"id":")" + ids["g"] +
                                       R"(","name":"Oat milk","quantity":"1 l","checked":true,)"
                                       R"("version":2}])"));
       }},
      {"clear the checked groceries", "DELETE", "/groceries/completed", nullptr, 204,
       [](const Json&, HouseholdStore& store, std::int64_t household, auto&) {
         EXPECT_TRUE(store.groceries(household).empty());
       }},
      {"add another grocery", "POST", "/groceries", R"({"name":"Eggs","quantity":""})", 201,
       [](const Json& answer, HouseholdStore&, std::int64_t, auto& ids) { ids["g"] = answer.at("id"); }},
      {"delete the grocery", "DELETE", "/groceries/{g}", nullptr, 204,
       [](const Json&, HouseholdStore& store, std::int64_t household, auto&) {
         EXPECT_TRUE(store.groceries(household).empty());
       }},
      {"add a grocery to clear", "POST", "/groceries", R"({"name":"Tea","quantity":""})", 201, nullptr},
      {"clear the list", "DELETE", "/groceries", nullptr, 204,
       [](const Json&, HouseholdStore& store, std::int64_t household, auto&) {
         EXPECT_TRUE(store.groceries(household).empty());
       }},
      {"add an event", "POST", "/events", R"({"title":"Dentist","date":"2099-01-02","time":"09:30","notes":""})", 201,
       [](const Json& answer, HouseholdStore& store, std::int64_t household, auto& ids) {
         ids["e"] = answer.at("id");
         EXPECT_EQ(store.events(household).at(0).date, "2099-01-02");
       }},
      {"change the event", "PUT", "/events/{e}", R"({"title":"Dentist","date":"2099-01-03","time":"","notes":"Card"})",
       200,
       [](const Json&, HouseholdStore& store, std::int64_t household, auto&) {
         EXPECT_EQ(store.events(household).at(0).date, "2099-01-03");
         EXPECT_EQ(store.events(household).at(0).notes, "Card");
       }},
      {"read the event", "GET", "/events/{e}", nullptr, 200,
       [](const Json& answer, HouseholdStore&, std::int64_t, auto&) { EXPECT_EQ(answer.at("time"), ""); }},
      {"list the events", "GET", "/events", nullptr, 200,
       [](const Json& answer, HouseholdStore&, std::int64_t, auto&) { EXPECT_EQ(answer.size(), 1u); }},
      {"list the upcoming events", "GET", "/events?upcoming=1", nullptr, 200,
       [](const Json& answer, HouseholdStore&, std::int64_t, auto&) { EXPECT_EQ(answer.size(), 1u); }},
      {"delete the event", "DELETE", "/events/{e}", nullptr, 204,
       [](const Json&, HouseholdStore& store, std::int64_t household, auto&) {
         EXPECT_TRUE(store.events(household).empty());
       }},
      {"add a transaction", "POST", "/transactions",
       R"({"amountCents":1250,"type":"expense","category":"Food","merchant":"Corner","occurredOn":"2024-03-05"})", 201,
       [](const Json& answer, HouseholdStore& store, std::int64_t household, auto&) {
         // The add sent no note, and the answer leaves the key out instead of giving it an empty
         // value.
         EXPECT_FALSE(answer.contains("note"));
         EXPECT_EQ(store.transactions(household, "", 0).at(0).merchant, "Corner");
       }},
      {"list the transactions", "GET", "/transactions?month=2024-03&limit=5", nullptr, 200,
       [](const Json& answer, HouseholdStore&, std::int64_t, auto&) {
         EXPECT_EQ(answer.at(0).at("amountCents"), 1250);
       }},
      {"summarise the month", "GET", "/budget/summary?month=2024-03", nullptr, 200,
       [](const Json& answer, HouseholdStore&, std::int64_t, auto&) {
         // The month's only entry is an expense of 1250 cents, so the net is -1250.
         EXPECT_EQ(answer.at("netCents"), -1250);
         EXPECT_EQ(answer.at("byCategory"), Json::parse(R"([{"category":"Food","spentCents":1250}])"));
       }},
      {"add a place", "POST", "/places", R"({"name":"Home","latitude":38.7139,"longitude":-9.1394,"radiusMeters":100})",
       201,
       [](const Json& answer, HouseholdStore& store, std::int64_t household, auto& ids) {
         ids["p"] = answer.at("id");
         EXPECT_EQ(store.places(household).at(0).radiusMeters, 100);
       }},
      {"move the place", "PATCH", "/places/{p}",
       R"({"name":"Home","address":"1 Lane","latitude":38.72,"longitude":-9.14,"radiusMeters":120})", 200,
       [](const Json&, HouseholdStore& store, std::int64_t household, auto&) {
         EXPECT_EQ(store.places(household).at(0).address, "1 Lane");
         EXPECT_DOUBLE_EQ(store.places(household).at(0).latitude, 38.72);
       }},
      {"list the places", "GET", "/places", nullptr, 200,
       [](const Json& answer, HouseholdStore&, std::int64_t, auto&) { EXPECT_EQ(answer.size(), 1u); }},
      {"report a position inside the place", "POST", "/location",
       R"({"latitude":38.72,"longitude":-9.14,"timestampMs":1000})", 204,
       [](const Json&, HouseholdStore& store, std::int64_t household, auto&) {
         EXPECT_EQ(store.geofenceEvents(household).size(), 1u);
       }},
      {"list the arrivals", "GET", "/household/geofence-events", nullptr, 200,
       [](const Json& answer, HouseholdStore&, std::int64_t, auto&) { EXPECT_EQ(answer.at(0).at("type"), "enter"); }},
      {"list the positions", "GET", "/household/locations", nullptr, 200,
       [](const Json& answer, HouseholdStore&, std::int64_t, auto&) { EXPECT_EQ(answer.at(0).at("isYou"), true); }},
      {"read a member's trail", "GET", "/household/members/{me}/history", nullptr, 200,
       [](const Json& answer, HouseholdStore&, std::int64_t, auto&) { EXPECT_EQ(answer.size(), 1u); }},
      {"delete the place", "DELETE", "/places/{p}", nullptr, 204,
       [](const Json&, HouseholdStore& store, std::int64_t household, auto&) {
         EXPECT_TRUE(store.places(household).empty());
       }},
      {"rename the household", "PATCH", "/household", R"({"name":" Robin's place "})", 200,
       [](const Json& answer, HouseholdStore& store, std::int64_t household, auto&) {
         // The name was sent with spaces around it. Both the answer and the stored value are
         // trimmed.
         EXPECT_EQ(answer.at("name"), "Robin's place");
         EXPECT_EQ(store.household(household).name, "Robin's place");
       }},
      {"read the household", "GET", "/household", nullptr, 200,
       [](const Json& answer, HouseholdStore&, std::int64_t, auto&) { EXPECT_EQ(answer.at("myRole"), "owner"); }},
      {"invite someone", "POST", "/household/invitations", nullptr, 201,
       [](const Json& answer, HouseholdStore& store, std::int64_t household, auto& ids) {
         // The code is kept for the invitation flow that follows the table.
         ids["code"] = answer.at("code");
         EXPECT_EQ(store.invite(ids["code"])->householdId, household);
       }},
  };
  for (const RouteCase& routeCase : cases) {
    SCOPED_TRACE(routeCase.name);
    auto body = routeCase.body ? std::optional<std::string>(routeCase.body) : std::nullopt;
    Answer answer = server.api().call(routeCase.method, expand(routeCase.path), token, body);
    // ASSERT stops the table at the first wrong status, because the later cases rely on what this
    // one left.
    ASSERT_EQ(answer.status, routeCase.status) << answer.body;
    if (!routeCase.check) continue;
    // A 204 has an empty body and gets a null Json, so json() is never called on it.
    Json parsed = answer.body.empty() ? Json() : answer.json();
    // The household is read before change() is entered, so the check receives a ready value.
    std::int64_t home = household();
    server.routes().change([&](HouseholdStore& store) { routeCase.check(parsed, store, home, ids); });
  }

  // Kim joins with the code and is removed, which ends the code: only a new one lets her back in.
  // She leaves, and then deletes her account.
  std::string kim =
      server.api()
          .call("POST", "/auth/login", "", Json{{"email", "kim@example.com"}, {"password", "correct horse"}})
          .json()
          .at("accessToken");
  // The code from "invite someone" in the table above.
  std::string code = ids["code"];
  std::int64_t kimRow = *server::parseWireId("u", ids["kim"]);
  auto kimsHousehold = [&] {
    return server.routes().change([&](HouseholdStore& store) { return store.user(kimRow)->householdId; });
  };
  EXPECT_EQ(server.api().call("POST", "/household/invitations/accept", kim, Json{{"code", code}}).status, 200);
  EXPECT_EQ(kimsHousehold(), household());
  // Removing Kim as a member must also make the first code unusable.
  EXPECT_EQ(server.api().call("DELETE", expand("/household/members/{kim}"), token).status, 200);
  EXPECT_NE(kimsHousehold(), household());
  // The first code is refused after Kim's removal, and she stays outside Robin's household.
  EXPECT_EQ(server.api().call("POST", "/household/invitations/accept", kim, Json{{"code", code}}).status, 404);
  EXPECT_NE(kimsHousehold(), household());
  std::string newCode = server.api().call("POST", "/household/invitations", token).json().at("code");
  EXPECT_EQ(server.api().call("POST", "/household/invitations/accept", kim, Json{{"code", newCode}}).status, 200);
  // After the second join, Kim leaves by herself.
  EXPECT_EQ(server.api().call("POST", "/household/leave", kim).status, 200);
  // The second code is also refused once it has been used and she has left.
  EXPECT_EQ(server.api().call("POST", "/household/invitations/accept", kim, Json{{"code", newCode}}).status, 404);
  EXPECT_NE(kimsHousehold(), household());
  EXPECT_EQ(server.api().call("DELETE", "/account", kim).status, 204);
  server.routes().change([&](HouseholdStore& store) {
    // Deleting the account removes the row, so neither the id nor the email finds a user.
    EXPECT_FALSE(store.user(kimRow));
    EXPECT_FALSE(store.userByEmail("kim@example.com"));
  });
}

TEST_F(ServerRoutesTest, UnknownPathsAndMethodsAreRefusedWithAText) {
  struct Case {
    const char* name;
    const char* method;
    const char* path;
    int status;
  };
  const Case cases[] = {
      {"unknown path", "GET", "/nothing", 404},
      {"known path, other method", "PATCH", "/groceries", 405},
      {"broken escape in an id", "DELETE", "/groceries/g%zz", 404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer answer = server.api().call(c.method, c.path, token);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_FALSE(answer.error().empty());
  }
}

// Long lists are written a few hundred items at a time: every size around those seams reads back
// as one array holding every item once, in order, with quotes and accents intact.
TEST_F(ServerRoutesTest, ListsOfEveryLengthReadBackWhole) {
  // The sizes sit just below, on and just above 256 and 512, plus 0 and 700.
  const int sizes[] = {0, 1, 255, 256, 257, 512, 700};
  const std::int64_t ours = household();
  // stored carries over between rounds, so each round adds only the difference. Going from 257 to
  // 512 adds 255 groceries.
  int stored = 0;
  for (int size : sizes) {
    SCOPED_TRACE(size);
    server.routes().change([&](HouseholdStore& store) {
      // Each name has quotes and an accented letter, and its number is its insertion index, which
      // the read-back compares in order.
      for (; stored < size; ++stored) store.addGrocery(ours, "\"Crème\" " + std::to_string(stored), "1", false);
    });
    Answer answer = server.api().call("GET", "/groceries", token);
    ASSERT_EQ(answer.status, 200);
    Json list = answer.json();
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) ASSERT_EQ(list[i].at("name"), "\"Crème\" " + std::to_string(i));
  }
}

// A restore or another tool may leave text in the file that is not UTF-8: the records still
// show, each stray byte as U+FFFD, in the list and on their own.
TEST_F(ServerRoutesTest, StoredTextThatIsNotUtf8IsSentWithReplacementCharacters) {
  struct Case {
    const char* name;
    std::string stored;
    std::string sent;
  };
  // The UTF-8 bytes of U+FFFD.
  const std::string mark = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"well-formed, kept", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\x82", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\x82"},
      {"a Latin-1 byte", "Caf\xE9", "Caf" + mark},
      {"a stray continuation byte",
       "a\x80"
       "b",
       "a" + mark + "b"},
      {"a sequence cut short at the end", "ab\xE2\x82", "ab" + mark + mark},
      {"an overlong slash", "\xC0\xAF", mark + mark},
      {"a surrogate", "\xED\xA0\x80", mark + mark + mark},
      {"past U+10FFFF", "\xF4\x90\x80\x80", mark + mark + mark + mark},
  };
  const std::int64_t ours = household();
  {
    sqlite3* db = nullptr;
    // The file is opened directly, not through HouseholdStore, so the bytes are stored exactly as
    // given.
    ASSERT_EQ(sqlite3_open(server.dataFile().c_str(), &db), SQLITE_OK);
    // Waits up to 5000 ms if the server holds a lock on the file.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "INSERT INTO events (household_id, title, date, time, notes) "
                                 "VALUES (?1, ?2, '2026-03-05', '', ?2)",
                                 -1, &insert, nullptr),
              SQLITE_OK);
    for (const Case& c : cases) {
      sqlite3_reset(insert);
      sqlite3_bind_int64(insert, 1, ours);
      // The explicit length stores every byte, and SQLITE_TRANSIENT makes SQLite copy the text
      // before the loop moves on.
      sqlite3_bind_text(insert, 2, c.stored.data(), static_cast<int>(c.stored.size()), SQLITE_TRANSIENT);
      EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << c.name;
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }
  Answer list = server.api().call("GET", "/events", token);
  ASSERT_EQ(list.status, 200) << list.body;
  Json events = list.json();
  // The events are expected back in insertion order: they all share one date and an empty time.
  ASSERT_EQ(events.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(events[i].at("title"), cases[i].sent);
    // Each event is also read on its own, so both routes that turn stored text into an answer are
    // checked.
    Answer one = server.api().call("GET", "/events/" + events[i].at("id").get<std::string>(), token);
    ASSERT_EQ(one.status, 200) << one.body;
    EXPECT_EQ(one.json().at("title"), cases[i].sent);
    EXPECT_EQ(one.json().at("notes"), cases[i].sent);
  }
  // No request in this test may have been recorded as a server fault.
  EXPECT_TRUE(server.faults().empty());
}

}  // namespace
}  // namespace pelmora::testing
