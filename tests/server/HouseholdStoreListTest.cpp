#include "tests/server/ServerHarness.h"

#include "server/api/AnswerMemory.h"
#include "server/api/HouseholdStore.h"
#include "server/api/RecordJson.h"
#include "server/storage/Database.h"
#include "server/storage/Schema.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {
namespace {

// A household whose rows differ from one to the next in every way a record read into again could
// keep from the row before: texts long then short, members present then missing, and a text
// another program wrote that is not UTF-8.
class HouseholdStoreListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server::migrate(db);
    db.skipTriggers();
    db.transaction(true, [&] {
      household = store.user(store.createUser("ann@example.com", "x", "Ann"))->householdId;
      store.addGrocery(household, std::string(100, 'l'), "a long quantity", true);
      store.addGrocery(household, "Eggs", "", false);
      store.addGrocery(household, "Milk", "2", true);
      store.addEvent(household, {0, "A long evening out", "2024-03-05", "19:00", "Bring the tickets", 1});
      store.addEvent(household, {0, "Dentist", "2024-03-06", "", "", 1});
      store.addTransaction(household, {0, 100, "expense", "Food", "Corner shop", "2024-03-06", "with friends"});
      store.addTransaction(household, {0, 200, "income", "Gifts", std::nullopt, "2024-03-05", std::nullopt});
      store.addTransaction(household, {0, 300, "expense", "Rent", "Landlord", "2024-03-04", std::nullopt});
      store.addPlace(household, {0, "Home", "Rua 1", 38.7, -9.1, 100});
      store.addPlace(household, {0, "Work", std::nullopt, 38.8, -9.2, 150});
    });
    db.execute("UPDATE groceries SET name = CAST(X'4D69FF6C6B' AS TEXT) WHERE name = 'Milk'");
  }

  // The list as the service answers it, read a row at a time.
  template <class Record>
  std::string answered(const std::function<void(const server::EachRecord<Record>&)>& read) {
    return db.transaction(false, [&] {
      server::JsonListAnswer answer;
      read(answer.adder<Record>());
      return *std::move(answer).reply().text;
    });
  }
  template <class Record>
  std::string readWhole(const std::function<std::vector<Record>()>& read) {
    return *server::jsonListReply(db.transaction(false, read)).text;
  }

  TempFolder folder;
  server::Database db{(folder.path() / "household.db").string()};
  server::HouseholdStore store{db, std::make_shared<TestClock>(5000), {}, std::make_shared<server::StoreLedger>(0)};
  std::int64_t household = 0;
};

// Each long list read a row at a time into one record gives the text the same list read whole
// gives: nothing of one row is left in the next.
TEST_F(HouseholdStoreListTest, ARowAtATimeReadsWhatTheWholeListHolds) {
  using server::EachRecord;
  EXPECT_EQ(answered<server::GroceryRecord>([&](const auto& each) { store.groceries(household, each); }),
            readWhole<server::GroceryRecord>([&] { return store.groceries(household); }));
  EXPECT_EQ(answered<server::EventRecord>([&](const auto& each) { store.events(household, each); }),
            readWhole<server::EventRecord>([&] { return store.events(household); }));
  EXPECT_EQ(answered<server::EventRecord>(
                [&](const auto& each) { store.eventsFrom(household, "2024-03-05", "20:00", 5, each); }),
            readWhole<server::EventRecord>([&] { return store.eventsFrom(household, "2024-03-05", "20:00", 5); }));
  EXPECT_EQ(answered<server::TransactionRecord>([&](const auto& each) { store.transactions(household, "", 0, each); }),
            readWhole<server::TransactionRecord>([&] { return store.transactions(household, "", 0); }));
  EXPECT_EQ(answered<server::PlaceRecord>([&](const auto& each) { store.places(household, each); }),
            readWhole<server::PlaceRecord>([&] { return store.places(household); }));
  EXPECT_NE(
      answered<server::GroceryRecord>([&](const auto& each) { store.groceries(household, each); }).find("Mi\uFFFDlk"),
      std::string::npos);
}

// A list answer counts its text as it grows: one that finds no room for more stops its read
// part-way with the meter's 503, the read transaction ends, and the same list reads whole after.
TEST_F(HouseholdStoreListTest, AnAnswerWithNoRoomToGrowStopsItsRead) {
  db.transaction(true, [&] {
    for (int i = 0; i < 40; ++i) store.addGrocery(household, std::string(100, 'g'), "1", false);
  });
  struct RoomToBegin final : server::AnswerMemory {
    int takes = 0;
    void take(std::size_t) override {
      if (++takes > 1) throw server::Refusal(503, "The service is busy. Try again shortly.");
    }
  };
  auto groceries = [&](const server::EachRecord<server::GroceryRecord>& each) { store.groceries(household, each); };
  const std::string whole = answered<server::GroceryRecord>(groceries);
  RoomToBegin meter;
  {
    server::AnswerMemory::Scope metered(meter);
    EXPECT_THROW(answered<server::GroceryRecord>(groceries), server::Refusal);
  }
  EXPECT_EQ(meter.takes, 2) << "the answer was not counted as it grew";
  EXPECT_EQ(answered<server::GroceryRecord>(groceries), whole);
}

}  // namespace
}  // namespace pelmora::testing
