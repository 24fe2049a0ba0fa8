/*
 * Exercises the in-memory demo services and stores: the mock calendar, groceries and family
 * services, the items catalogue, and three key-value stores that must keep one contract. Fetches
 * that pause are driven through afterPause under virtual time, and the other calls run to
 * completion with runMain. The tests check sort order, how new ids are numbered, that unknown ids
 * leave data as it was, and the exact-key behaviour of the stores.
 */
#include "platform/async/MainExecutor.h"
#include "platform/async/SupervisorScope.h"
#include "services/demo/MockCalendarService.h"
#include "services/demo/MockFamilyService.h"
#include "services/demo/MockGroceriesService.h"
#include "services/demo/ItemsService.h"
#include "services/demo/InMemoryKeyValueStore.h"
#include "services/demo/InMemorySecureStore.h"
#include "services/session/KeyValueBackedSecureStore.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {
namespace {

using testing::runMain;

// Runs a fetch that pauses 350 ms, checking that it answers neither sooner nor later.
template <class T>
T afterPause(Task<T> task) {
  // The virtual clock lets the test step time by hand, so the paused fetch can only finish when
  // the test advances it.
  testing::VirtualTime time;
  SupervisorScope scope(MainExecutor::immediate());
  Deferred<T> result = scope.async(std::move(task));
  // 349 ms is one short of the pause, so the result must still be pending here.
  time.advanceBy(349);
  EXPECT_FALSE(result.isCompleted());
  time.advanceBy(1);
  EXPECT_TRUE(result.isCompleted());
  // A fetch that never completed yields a default T instead of calling getCompleted on an
  // unfinished Deferred, so the caller's comparison still runs.
  return result.isCompleted() ? result.getCompleted() : T{};
}

// Reduces records to their id fields in order, so that order checks read as plain id lists.
template <class T>
std::vector<std::string> ids(const std::vector<T>& values) {
  std::vector<std::string> result;
  for (const T& value : values) result.push_back(value.id);
  return result;
}

using Ids = std::vector<std::string>;

TEST(DemoServicesTest, CalendarSortsStablyByDateThenTimeAndCountsIds) {
  MockCalendarService calendar;
  EXPECT_EQ(ids(afterPause(calendar.fetch())), (Ids{"evt-1", "evt-2", "evt-3"}));
  EXPECT_EQ(ids(runMain(calendar.upcoming())), (Ids{"evt-1", "evt-2", "evt-3"}));

  // New events are numbered from evt-100 upward: "Late" becomes evt-100 and "All day" becomes
  // evt-101.
  runMain(calendar.add("Late", "2026-08-17", "16:00", ""));
  runMain(calendar.add("All day", "2026-08-17", "", "x"));
  // The all-day event has an empty time and lands ahead of every seeded event.
  EXPECT_EQ(ids(runMain(calendar.upcoming())), (Ids{"evt-101", "evt-1", "evt-100", "evt-2", "evt-3"}));
  EXPECT_EQ(runMain(calendar.event("evt-101")), CalendarEvent("evt-101", "All day", "2026-08-17", "", "x"));

  // Moving evt-2 to 2026-08-16 at 20:00 brings it to the front of the list.
  runMain(calendar.update("evt-2", "Dinner out", "2026-08-16", "20:00", ""));
  // An update or delete for an unknown id changes nothing and does not fail.
  runMain(calendar.update("nope", "x", "x", "x", "x"));
  runMain(calendar.deleteEvent("nope"));
  runMain(calendar.deleteEvent("evt-1"));
  EXPECT_EQ(ids(runMain(calendar.upcoming())), (Ids{"evt-2", "evt-101", "evt-100", "evt-3"}));
  EXPECT_EQ(runMain(calendar.event("evt-2"))->title, "Dinner out");
  EXPECT_EQ(runMain(calendar.event("evt-1")), std::nullopt);
}

TEST(DemoServicesTest, GroceriesListUncheckedFirstAndNeverReuseIds) {
  MockGroceriesService groceries;
  auto names = [&] {
    std::vector<std::string> result;
    for (const GroceryItem& item : afterPause(groceries.fetch())) result.push_back(item.name);
    return result;
  };
  EXPECT_EQ(names(), (Ids{"Milk", "Eggs", "Bread"}));
  // Checking Milk moves it behind the unchecked items. Bread already sits last, so it was seeded
  // as checked.
  runMain(groceries.update("g-1", "Milk", "1 gallon", true));
  runMain(groceries.update("nope", "x", "", false));
  EXPECT_EQ(names(), (Ids{"Eggs", "Milk", "Bread"}));
  // clearCompleted drops both checked items, Milk and Bread, and leaves only Eggs.
  runMain(groceries.clearCompleted());
  EXPECT_EQ(names(), (Ids{"Eggs"}));

  // Jam takes g-100 and clearAll removes it, yet Tea still gets g-101, so ids are not reused after
  // clearing.
  runMain(groceries.add("Jam", ""));
  runMain(groceries.clearAll());
  runMain(groceries.add("Tea", "1 box"));
  EXPECT_EQ(afterPause(groceries.fetch()), (std::vector<GroceryItem>{{"g-101", "Tea", "1 box", false}}));
  runMain(groceries.deleteItem("g-101"));
  EXPECT_TRUE(afterPause(groceries.fetch()).empty());
}

TEST(DemoServicesTest, FamilyReplacesTheHouseholdOnEveryChange) {
  MockFamilyService service;
  Family start = runMain(service.family());
  EXPECT_EQ(start.id, "hh-1");
  EXPECT_TRUE(start.isOwner());
  ASSERT_EQ(start.memberCount(), 2);
  EXPECT_EQ(start.members[0].userId, "u-1");
  EXPECT_TRUE(start.members[0].isYou);

  // Removing an unknown member or accepting an unknown code returns the household unchanged.
  EXPECT_EQ(runMain(service.removeMember("nobody")), start);
  EXPECT_EQ(runMain(service.acceptInvite("ZZZ999")), start);
  // The new name is stored untrimmed.
  EXPECT_EQ(runMain(service.rename("  Lake House ")).name, "  Lake House ");
  // Removing u-1, the caller's own row, leaves only the other member, who is not marked as you.
  Family alone = runMain(service.removeMember("u-1"));
  EXPECT_EQ(alone.memberCount(), 1);
  EXPECT_FALSE(alone.members[0].isYou);

  // Leaving starts a new "hh-you" household owned by the caller, holding only the caller's
  // original row. Leaving a second time returns that same household.
  Family left = runMain(service.leave());
  EXPECT_EQ(left, Family("hh-you", "Your Home", "owner", {start.members[0]}));
  EXPECT_EQ(runMain(service.leave()), left);

  FamilyInvite invite = runMain(service.createInvite());
  ASSERT_EQ(invite.code.size(), 6u);
  // The code is three uppercase letters followed by three digits.
  for (int i = 0; i < 6; ++i) {
    char c = invite.code[i];
    EXPECT_TRUE(i < 3 ? (c >= 'A' && c <= 'Z') : (c >= '0' && c <= '9')) << invite.code;
  }
  EXPECT_EQ(invite, FamilyInvite(invite.code, "2099-01-01T00:00:00Z"));
  // Asking again returns the same invite, not a new code.
  EXPECT_EQ(runMain(service.createInvite()), invite);
}

TEST(DemoServicesTest, ItemsCatalogueFindsOnlyExactIds) {
  ItemsService catalogue;
  EXPECT_EQ(catalogue.items().size(), 4u);
  EXPECT_EQ(catalogue.item("1")->name, "Growth Fund");
  EXPECT_EQ(catalogue.item("5"), std::nullopt);
  // The lookup does not trim, so " 1" finds nothing.
  EXPECT_EQ(catalogue.item(" 1"), std::nullopt);
}

// The contract: a missing key reads as nullopt, the last put wins, keys are case-sensitive, and
// removing an absent key is harmless.
template <class Store>
void expectStoreContract(Store& store) {
  EXPECT_EQ(store.get("k"), std::nullopt);
  store.put("k", "one");
  store.put("k", "two");
  EXPECT_EQ(store.get("k"), "two");
  EXPECT_EQ(store.get("K"), std::nullopt);
  store.remove("k");
  store.remove("k");
  EXPECT_EQ(store.get("k"), std::nullopt);
}

TEST(DemoServicesTest, StoresKeepTheLastValuePerExactKey) {
  InMemoryKeyValueStore values;
  InMemorySecureStore secrets;
  auto backing = std::make_shared<InMemoryKeyValueStore>();
  // The backed store writes through to the shared backing store under the same key, with no
  // prefix.
  KeyValueBackedSecureStore backed(backing);
  expectStoreContract(values);
  expectStoreContract(secrets);
  expectStoreContract(backed);

  backed.put("ribs.session.accessToken", "token");
  EXPECT_EQ(backing->get("ribs.session.accessToken"), "token");
  backing->put("shared", "v");
  EXPECT_EQ(backed.get("shared"), "v");
  // Separate InMemoryKeyValueStore instances share no data.
  EXPECT_EQ(values.get("shared"), std::nullopt);
}

}  // namespace
}  // namespace pelmora
