#include "tests/server/ServerHarness.h"

#include "server/api/HouseholdStore.h"
#include "server/api/WireIds.h"
#include "server/storage/Database.h"
#include "server/storage/Schema.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

TEST(SchemaTest, AFreshFileIsMigratedOnceAndAFileFromANewerProgramIsRefused) {
  TempFolder folder;
  std::string path = (folder.path() / "household.db").string();
  {
    server::Database db(path);
    server::migrate(db);
    server::migrate(db);
    EXPECT_EQ(db.userVersion(), server::currentSchemaVersion());
    db.execute("PRAGMA user_version = 999");
  }
  server::Database db(path);
  EXPECT_THROW(server::migrate(db), server::DatabaseError);
}

TEST(SchemaTest, ForeignKeysAreEnforced) {
  server::Database db(":memory:");
  server::migrate(db);
  EXPECT_THROW(db.statement("INSERT INTO groceries (household_id, name, quantity, checked) VALUES (?1, 'Milk', '', 0)")
                   .with(42)
                   .done(),
               server::DatabaseError);
}

std::int64_t count(server::Database& db, const std::string& sql) {
  auto& rows = db.statement(sql).with();
  std::int64_t value = rows.next() ? rows.integer(0) : -1;
  rows.done();
  return value;
}

// A household file in a folder of its own as the program of schema `version` left it, holding the
// rows `rows` writes.
struct OlderFile {
  OlderFile(int version, const char* rows) {
    server::migrate(db, version);
    db.execute(rows);
  }

  TempFolder folder;
  std::string path = (folder.path() / "household.db").string();
  server::Database db{path};
};

// Positions gained a foreign key to their household, which SQLite adds only by building the table
// anew: the rows that belong somewhere survive it, and afterwards go with their household.
TEST(SchemaTest, PositionsMoveToATableWhereTheyGoWithTheirHousehold) {
  OlderFile file(2, R"sql(
INSERT INTO households (id, name, owner_id) VALUES (1, 'One', NULL), (2, 'Two', NULL);
INSERT INTO users (id, email, email_key, password_hash, name, household_id, member_since)
  VALUES (1, 'a@example.com', 'a@example.com', 'x', 'A', 1, 1), (2, 'b@example.com', 'b@example.com', 'x', 'B', 2, 2);
INSERT INTO positions (id, user_id, household_id, latitude, longitude, speed_mps, timestamp_ms) VALUES
  (10, 1, 1, 38.5, -9.5, NULL, 1000), (11, 2, 2, 40.25, -8.75, 1.5, 2000), (12, 2, 2, 40.5, -8.5, NULL, 3000),
  (13, 1, 99, 1, 1, NULL, 4000), (14, 1, NULL, 1, 1, NULL, 5000);
)sql");
  server::Database& db = file.db;
  server::migrate(db);
  EXPECT_EQ(db.userVersion(), server::currentSchemaVersion());
  auto& kept = db.statement(
                     "SELECT group_concat(id || ':' || user_id || ':' || household_id || ':' || latitude || ':' || "
                     "longitude || ':' || ifnull(speed_mps, '-') || ':' || timestamp_ms, ' ') FROM positions")
                   .with();
  ASSERT_TRUE(kept.next());
  EXPECT_EQ(kept.text(0), "10:1:1:38.5:-9.5:-:1000 11:2:2:40.25:-8.75:1.5:2000 12:2:2:40.5:-8.5:-:3000");
  kept.done();
  EXPECT_EQ(count(db,
                  "SELECT COUNT(*) FROM pragma_index_list('positions') AS list "
                  "JOIN pragma_index_info(list.name) AS info WHERE info.seqno = 0 AND info.name = 'household_id'"),
            1);
  EXPECT_THROW(db.execute("INSERT INTO positions (user_id, household_id, latitude, longitude, timestamp_ms) "
                          "VALUES (1, 99, 0, 0, 0)"),
               server::DatabaseError);
  db.execute("UPDATE users SET household_id = 1 WHERE id = 2; DELETE FROM households WHERE id = 2");
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM positions"), 1);
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM pragma_foreign_key_check"), 0);
}

// Arrivals and departures gained a foreign key to their account: those of accounts already
// deleted are gone after the migration, the others kept, and later ones go with their account.
TEST(SchemaTest, ArrivalsAndDeparturesOfDeletedAccountsAreRemovedAndLaterOnesGoWithTheirAccount) {
  OlderFile file(3, R"sql(
INSERT INTO households (id, name, owner_id) VALUES (1, 'One', NULL);
INSERT INTO users (id, email, email_key, password_hash, name, household_id, member_since)
  VALUES (1, 'a@example.com', 'a@example.com', 'x', 'Ann', 1, 1), (2, 'b@example.com', 'b@example.com', 'x', 'Bo', 1, 2);
INSERT INTO geofence_events (id, household_id, user_id, member_name, place_id, place_name, type, occurred_ms) VALUES
  (1, 1, 1, 'Ann', 7, 'Home', 'enter', 1000), (2, 1, 3, 'Sam Rivera', 7, 'Home', 'exit', 2000),
  (3, 1, 2, 'Bo', 7, 'Home', 'enter', 3000), (4, 1, 3, 'Sam Rivera', 7, 'Home', 'enter', 4000);
)sql");
  server::Database& db = file.db;
  server::migrate(db);
  EXPECT_EQ(db.userVersion(), server::currentSchemaVersion());
  auto& kept =
      db.statement("SELECT group_concat(id || ':' || member_name || ':' || type, ' ') FROM geofence_events").with();
  ASSERT_TRUE(kept.next());
  EXPECT_EQ(kept.text(0), "1:Ann:enter 3:Bo:enter");
  kept.done();
  db.execute("DELETE FROM users WHERE id = 2");
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM geofence_events"), 1);
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM pragma_foreign_key_check"), 0);
}

// Every row of every table, in a stable order; a table without rows (one a migration added) adds
// nothing.
std::string rows(server::Database& db) {
  std::vector<std::string> tables;
  auto& names = db.statement("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name").with();
  while (names.next()) tables.push_back(names.text(0));
  std::string text;
  for (const std::string& table : tables) {
    if (table == "id_counters") continue;
    // The names come from the schema itself.
    auto& all = db.statement("SELECT * FROM \"" + table + "\" ORDER BY 1").with();
    std::string tableRows;
    while (all.next()) {
      for (int column = 0; column < all.columns(); ++column) tableRows += all.text(column) + "|";
      tableRows += " ";
    }
    if (!tableRows.empty()) text += table + ":" + tableRows + "\n";
  }
  return text;
}

// A file from before ids were counted keeps every row, and each table goes on above every id the
// file still names: its own rows' and, for places and accounts, those that other rows remember.
TEST(SchemaTest, AFileFromBeforeCountedIdsKeepsItsRowsAndNeverGivesAnIdAgain) {
  OlderFile file(5, R"sql(
BEGIN;
INSERT INTO households (id, name, owner_id) VALUES (2, 'Two', 3), (5, 'Five', NULL);
INSERT INTO users (id, email, email_key, password_hash, name, household_id, member_since)
  VALUES (3, 'a@example.com', 'a@example.com', 'x', 'Ann', 2, 1), (6, 'b@example.com', 'b@example.com', 'x', 'Bo', 5, 2);
INSERT INTO groceries (id, household_id, name, quantity, checked) VALUES (4, 2, 'Milk', '1', 0), (9, 2, 'Tea', '', 1);
INSERT INTO events (id, household_id, title, date, time, notes) VALUES (7, 2, 'Dentist', '2024-03-05', '', '');
INSERT INTO transactions (id, household_id, amount_cents, type, category, merchant, occurred_on, note)
  VALUES (11, 2, 500, 'expense', 'Food', NULL, '2024-03-05', NULL);
INSERT INTO places (id, household_id, name, address, latitude, longitude, radius_meters)
  VALUES (4, 2, 'Home', NULL, 38.7, -9.1, 100);
INSERT INTO positions (id, user_id, household_id, latitude, longitude, speed_mps, timestamp_ms)
  VALUES (30, 3, 2, 38.7, -9.1, NULL, 1000);
INSERT INTO geofence_events (id, household_id, user_id, member_name, place_id, place_name, type, occurred_ms)
  VALUES (8, 2, 3, 'Ann', 12, 'Gone', 'exit', 1000);
COMMIT;
)sql");
  server::Database& db = file.db;
  const std::string before = rows(db);
  // Up to the schema before records carried their state, which adds a column to three tables.
  server::migrate(db, 8);
  EXPECT_EQ(rows(db), before);
  server::migrate(db);
  EXPECT_EQ(db.userVersion(), server::currentSchemaVersion());

  // As the service's own connections, which take ids from the counters and run no triggers.
  db.skipTriggers();
  server::HouseholdStore store(db, std::make_shared<TestClock>(5000), {}, std::make_shared<server::StoreLedger>(0));
  db.transaction(true, [&] {
    EXPECT_EQ(store.addGrocery(2, "Bread", "", false).id, 10);
    EXPECT_EQ(store.addEvent(2, {0, "Party", "2024-03-06", "", ""}).id, 8);
    EXPECT_EQ(store.addTransaction(2, {0, 100, "income", "Gift", std::nullopt, "2024-03-06", std::nullopt}).id, 12);
    EXPECT_EQ(store.addPlace(2, {0, "Work", std::nullopt, 38.8, -9.2, 100}).id, 13);
    std::int64_t user = store.createUser("c@example.com", "x", "Cy");
    EXPECT_EQ(user, 7);
    EXPECT_EQ(store.user(user)->householdId, 6);
    // The newest row gone, its id stays given.
    db.execute("DELETE FROM groceries WHERE id = 10");
    EXPECT_EQ(store.addGrocery(2, "Jam", "", false).id, 11);
  });
}

// A file from before records carried their state keeps working: its items, events and places
// read as their first state, a change naming that state goes through and moves it on, and one
// naming it afterwards is refused as made from an older copy.
TEST(SchemaTest, RecordsOfAnOlderFileReadAsTheirFirstState) {
  OlderFile file(8, R"sql(
BEGIN;
INSERT INTO households (id, name, owner_id) VALUES (2, 'Two', 3);
INSERT INTO users (id, email, email_key, password_hash, name, household_id, member_since)
  VALUES (3, 'a@example.com', 'a@example.com', 'x', 'Ann', 2, 1);
INSERT INTO groceries (id, household_id, name, quantity, checked) VALUES (4, 2, 'Milk', '1', 0);
INSERT INTO events (id, household_id, title, date, time, notes) VALUES (7, 2, 'Dentist', '2024-03-05', '', '');
INSERT INTO places (id, household_id, name, address, latitude, longitude, radius_meters)
  VALUES (4, 2, 'Home', NULL, 38.7, -9.1, 100);
COMMIT;
)sql");
  server::Database& db = file.db;
  server::migrate(db);
  db.skipTriggers();
  server::HouseholdStore store(db, std::make_shared<TestClock>(5000), {}, std::make_shared<server::StoreLedger>(0));
  db.transaction(true, [&] {
    EXPECT_EQ(store.grocery(2, 4)->version, 1);
    EXPECT_EQ(store.event(2, 7)->version, 1);
    EXPECT_EQ(store.place(2, 4)->version, 1);
    // New records begin at the same first state.
    EXPECT_EQ(store.addGrocery(2, "Bread", "", false).version, 1);
  });

  server::TokenPair tokens;
  db.transaction(true, [&] { tokens = store.issueTokens(3); });

  server::HouseholdApi::Options options;
  options.dataPath = file.path;
  options.clock = std::make_shared<TestClock>(5000);
  server::HouseholdApi routes(options);
  auto rename = [&](std::int64_t seen) {
    return routes.handle(
        server::ApiRequest{"PUT",
                           "/groceries/" + server::wireId(server::kIdPrefixGrocery, 4),
                           {},
                           "Bearer " + tokens.accessToken,
                           Json{{"name", "Oat milk"}, {"quantity", "2"}, {"checked", false}, {"version", seen}}.dump(),
                           server::NetAddress::fromText("127.0.0.1")});
  };
  server::Reply renamed = rename(1);
  ASSERT_EQ(renamed.status, 200);
  EXPECT_EQ(renamed.body->at("version"), 2);
  EXPECT_EQ(rename(1).status, 409);
}

}  // namespace
}  // namespace pelmora::testing
