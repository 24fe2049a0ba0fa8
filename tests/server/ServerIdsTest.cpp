#include "tests/server/ServerHarness.h"

#include "server/api/HouseholdStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <set>
#include <string>

namespace pelmora::testing {
namespace {

// A record's id is never given to another record, so a request made from a list read before a
// delete can only miss: it never reaches whatever was added since.
class ServerIdsTest : public ::testing::Test {
 protected:
  Answer call(const std::string& method, const std::string& path, const std::string& token,
              const std::optional<Json>& body = std::nullopt) {
    return body ? server.api().call(method, path, token, *body) : server.api().call(method, path, token);
  }

  ServerHarness server;
};

TEST_F(ServerIdsTest, AStaleChangeOrDeleteOfADeletedRecordMissesTheRecordAddedAfterIt) {
  struct Kind {
    const char* path;
    const char* changeMethod;
    Json first;
    Json second;
  };
  const Kind kinds[] = {
      {"/groceries", "PUT", Json{{"name", "Milk"}, {"quantity", "1"}}, Json{{"name", "Beer"}, {"quantity", "6"}}},
      {"/events", "PUT", Json{{"title", "Dentist"}, {"date", "2024-03-05"}, {"time", ""}, {"notes", ""}},
       Json{{"title", "Party"}, {"date", "2024-03-06"}, {"time", "20:00"}, {"notes", ""}}},
      {"/places", "PATCH", Json{{"name", "Home"}, {"latitude", 38.7}, {"longitude", -9.1}, {"radiusMeters", 100}},
       Json{{"name", "Work"}, {"latitude", 38.8}, {"longitude", -9.2}, {"radiusMeters", 200}}},
  };
  const std::string token = server.api().signUp("robin@example.com").at("accessToken");
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.path);
    std::string deleted = call("POST", kind.path, token, kind.first).json().at("id");
    ASSERT_EQ(call("DELETE", std::string(kind.path) + "/" + deleted, token).status, 204);
    Answer added = call("POST", kind.path, token, kind.second);
    ASSERT_EQ(added.status, 201);
    EXPECT_NE(added.json().at("id").get<std::string>(), deleted);

    Answer staleChange = call(kind.changeMethod, std::string(kind.path) + "/" + deleted, token, kind.first);
    EXPECT_EQ(staleChange.status, 404);
    EXPECT_FALSE(staleChange.error().empty());
    EXPECT_EQ(call("DELETE", std::string(kind.path) + "/" + deleted, token).status, 404);
    Json list = call("GET", kind.path, token).json();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.at(0), added.json());
  }
}

// An account's id, and those of the transactions that went with it, are not given to the next
// sign-up: the owner's stale removal of a deleted member misses whoever joins after.
TEST_F(ServerIdsTest, ADeletedAccountsIdsAreNotGivenToTheNextSignUp) {
  const std::string owner = server.api().signUp("robin@example.com", "Robin").at("accessToken");
  auto join = [&](const Json& account) {
    std::string code = call("POST", "/household/invitations", owner).json().at("code");
    return call("POST", "/household/invitations/accept", account.at("accessToken"), Json{{"code", code}}).status;
  };
  const Json transaction{{"amountCents", 500}, {"type", "expense"}, {"category", "Food"}, {"occurredOn", "2024-03-05"}};

  Json sam = server.api().signUp("sam@example.com", "Sam");
  std::string samsTransaction = call("POST", "/transactions", sam.at("accessToken"), transaction).json().at("id");
  ASSERT_EQ(join(sam), 200);
  ASSERT_EQ(call("DELETE", "/account", sam.at("accessToken")).status, 204);

  Json noor = server.api().signUp("noor@example.com", "Noor");
  EXPECT_NE(noor.at("userId"), sam.at("userId"));
  EXPECT_NE(call("POST", "/transactions", noor.at("accessToken"), transaction).json().at("id").get<std::string>(),
            samsTransaction);
  ASSERT_EQ(join(noor), 200);

  EXPECT_EQ(call("DELETE", "/household/members/" + sam.at("userId").get<std::string>(), owner).status, 404);
  EXPECT_EQ(call("GET", "/household", owner).json().at("members").size(), 2u);
}

// Ids are counted in the file a block at a time. Whatever a restart leaves of a block, a rolled-back
// change took, or another program inserted by SQLite's own numbering, no id is given twice: the
// service's go above every id given before them, and another program's row takes the counter's next.
TEST(ServerIdsFileTest, NoIdIsGivenTwiceAcrossRestartsRollbacksAndOtherPrograms) {
  TempFolder folder;
  server::HouseholdApi::Options options;
  options.dataPath = (folder.path() / "household.db").string();
  options.hashing = server::PasswordHashing::cheapestForTests();
  auto api = std::make_unique<server::HouseholdApi>(options);
  const std::int64_t home = api->change([](server::HouseholdStore& store) {
    return store.user(store.createUser("robin@example.com", "x", "Robin"))->householdId;
  });
  std::int64_t highestGrocery = 0, highestEvent = 0;
  std::set<std::int64_t> groceriesGiven;
  auto addGrocery = [&] {
    std::int64_t id =
        api->change([&](server::HouseholdStore& store) { return store.addGrocery(home, "Milk", "1", false).id; });
    EXPECT_TRUE(groceriesGiven.insert(id).second) << id;
    highestGrocery = id;
  };
  auto addEvent = [&] {
    std::int64_t id = api->change([&](server::HouseholdStore& store) {
      return store.addEvent(home, {0, "Dentist", "2024-03-05", "", ""}).id;
    });
    EXPECT_GT(id, highestEvent);
    highestEvent = id;
  };
  auto restart = [&] {
    api.reset();
    api = std::make_unique<server::HouseholdApi>(options);
  };

  for (int i = 0; i < 3; ++i) addGrocery();
  // Another program adds an item after the newest was deleted: SQLite numbers it after the highest
  // row left, the deleted one's id, and it takes the counter's next id instead.
  api->change([&](server::HouseholdStore& store) { store.deleteGrocery(home, highestGrocery); });
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(options.dataPath.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    ASSERT_EQ(sqlite3_exec(db,
                           ("INSERT INTO groceries (household_id, name, quantity, checked) VALUES (" +
                            std::to_string(home) + ", 'Tea', '', 0)")
                               .c_str(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_last_insert_rowid(db), highestGrocery) << "SQLite's own number";
    sqlite3_close(db);
  }
  std::int64_t tea = api->read([&](server::HouseholdStore& store) {
    for (const auto& item : store.groceries(home)) {
      if (item.name == "Tea") return item.id;
    }
    return std::int64_t{0};
  });
  EXPECT_TRUE(groceriesGiven.insert(tea).second) << tea;
  addGrocery();
  // The first event's change is rolled back, with the block of ids it took.
  EXPECT_THROW(api->change([&](server::HouseholdStore& store) {
    store.addEvent(home, {0, "Dentist", "2024-03-05", "", ""});
    throw std::runtime_error("rolled back");
  }),
               std::runtime_error);
  addEvent();

  // The newest rows go before each restart: only the counters remember their ids.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    api->change([&](server::HouseholdStore& store) {
      store.deleteGrocery(home, highestGrocery);
      store.deleteEvent(home, highestEvent);
    });
    restart();
    addGrocery();
    addEvent();
  }
}

}  // namespace
}  // namespace pelmora::testing
