#include "tests/server/ServerHarness.h"

#include "server/api/AnswerMemory.h"
#include "server/api/HouseholdStore.h"
#include "server/api/Reply.h"
#include "server/storage/Database.h"
#include "server/storage/Schema.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

// A meter with room for `room` bytes, refusing past it as the service's does.
struct Meter final : server::AnswerMemory {
  explicit Meter(std::size_t room) : room(room) {}
  std::size_t room;
  std::size_t taken = 0;
  void take(std::size_t bytes) override {
    if (taken + bytes > room) throw server::Refusal(503, "The service is busy. Try again shortly.");
    taken += bytes;
  }
};

// Each list the store reads stops with the meter's 503 when the meter has no room: the caller gets
// the Refusal as thrown, its read transaction ends, and the same list reads whole afterwards. Read
// inside a write transaction, a list is not counted and never ends in the 503.
TEST(HouseholdStoreMeterTest, AListReadStopsWithTheMetersRefusal) {
  TempFolder folder;
  server::Database db((folder.path() / "household.db").string());
  server::migrate(db);
  db.skipTriggers();
  server::HouseholdStore store(db, std::make_shared<TestClock>(5000), {}, std::make_shared<server::StoreLedger>(0));
  std::int64_t household = 0;
  db.transaction(true, [&] {
    std::int64_t user = store.createUser("ann@example.com", "x", "Ann");
    household = store.user(user)->householdId;
    for (int i = 0; i < 50; ++i) store.addGrocery(household, "Milk " + std::to_string(i), "1", false);
    store.addEvent(household, {0, "Dentist", "2024-03-05", "", ""});
    store.addTransaction(household, {0, 100, "expense", "Food", std::nullopt, "2024-03-06", std::nullopt});
    store.addPlace(household, {0, "Home", std::nullopt, 38.7, -9.1, 100});
  });
  const std::vector<std::pair<const char*, std::function<std::size_t()>>> lists = {
      {"members", [&] { return store.members(household).size(); }},
      {"groceries", [&] { return store.groceries(household).size(); }},
      {"events", [&] { return store.events(household).size(); }},
      {"transactions", [&] { return store.transactions(household, "", 0).size(); }},
      {"spending by category", [&] { return store.spendingByCategory(household, "2024-03").size(); }},
      {"places", [&] { return store.places(household).size(); }},
  };
  for (const auto& [name, list] : lists) {
    SCOPED_TRACE(name);
    const std::size_t whole = db.transaction(false, list);
    ASSERT_GT(whole, 0u);
    Meter full(0);
    {
      server::AnswerMemory::Scope metered(full);
      try {
        db.transaction(false, list);
        ADD_FAILURE() << "read past the meter's room";
      } catch (const server::Refusal& refusal) {
        EXPECT_EQ(refusal.status(), 503);
      }
      EXPECT_EQ(db.transaction(true, list), whole) << "a list read in a write was counted";
    }
    EXPECT_EQ(db.transaction(false, list), whole);
  }
}

}  // namespace
}  // namespace pelmora::testing
