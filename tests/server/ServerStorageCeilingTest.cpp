#include "tests/server/ServerHarness.h"

#include "server/api/HouseholdStore.h"
#include "server/api/Reply.h"
#include "server/api/WireIds.h"
#include "server/storage/Database.h"
#include "server/storage/Schema.h"
#include "server/storage/StorageCounter.h"
#include "tests/support/Poll.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace pelmora::testing {
namespace {

using server::HouseholdStore;

constexpr std::int64_t kCeilingBytes = 1 << 20;

// What the records and their indexes in the file hold, read through a connection of its own.
std::int64_t dataIn(const std::filesystem::path& file) {
  server::Database db(file.string());
  return server::StorageCounter::recordBytes(db);
}

// Adds events straight in the store, a batch at a time until the ceiling refuses one, then the
// smallest records one at a time until it refuses one of those: a refused batch is rolled back
// whole, and what is left is less than the smallest record takes.
void fillWithEvents(ServerHarness& server, std::int64_t home, const std::string& notes) {
  for (int batchSize : {50, 1}) {
    bool full = false;
    for (int batch = 0; batch < 50000 && !full; ++batch) {
      try {
        server.routes().change([&](HouseholdStore& store) {
          for (int i = 0; i < batchSize; ++i) {
            if (batchSize > 1) {
              store.addEvent(home, {0, "Filler", "2024-01-01", "", notes});
            } else {
              store.addGrocery(home, "", "", false);
            }
          }
        });
      } catch (const server::Refusal& refusal) {
        ASSERT_EQ(refusal.status(), 507);
        full = true;
      }
    }
    ASSERT_TRUE(full) << "batches of " << batchSize;
  }
}

std::int64_t householdOf(ServerHarness& server, const Json& signedUp) {
  return server.routes().read([&](HouseholdStore& store) {
    return store.user(*server::parseWireId("u", signedUp.at("userId").get<std::string>()))->householdId;
  });
}

// Repeats `attempt` until it is true: the file's count runs on a thread of its own, and what it
// finds serves the writes after it.
bool eventually(const std::function<bool()>& attempt) {
  return testing::Poll(std::chrono::seconds(60))
      .pause([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); })
      .until(attempt);
}

// A service whose data file has reached its ceiling refuses what would add records, and goes on
// answering everything else; deleting makes room again.
TEST(ServerStorageCeilingTest, PastTheCeilingAddingIsRefusedAndEverythingElseGoesOn) {
  ServerHarness server(ServerHarness::defaultHttp(),
                       [](server::HouseholdApi::Options& options) { options.storageCeilingBytes = kCeilingBytes; });
  Json robin = server.api().signUp("robin@example.com", "Robin", "correct horse");
  const std::string token = robin.at("accessToken");
  const Json event{{"title", "Dentist"}, {"date", "2024-03-05"}, {"time", ""}, {"notes", ""}};
  std::string kept = server.api().call("POST", "/events", token, event).json().at("id");

  const std::int64_t home = householdOf(server, robin);
  fillWithEvents(server, home, std::string(500, 'n'));

  struct Adding {
    const char* path;
    Json body;
  };
  const Adding refused[] = {
      {"/auth/signup", Json{{"name", "Kim"}, {"email", "kim@example.com"}, {"password", "correct horse"}}},
      {"/groceries", Json{{"name", "Milk"}, {"quantity", "1"}}},
      {"/events", event},
      {"/transactions",
       Json{{"amountCents", 100}, {"type", "expense"}, {"category", "Food"}, {"occurredOn", "2024-03-05"}}},
      {"/places", Json{{"name", "Home"}, {"latitude", 38.7}, {"longitude", -9.1}, {"radiusMeters", 100}}},
      {"/location", Json{{"latitude", 38.7}, {"longitude", -9.1}}},
  };
  for (const Adding& adding : refused) {
    SCOPED_TRACE(adding.path);
    Answer answer = server.api().call("POST", adding.path, token, adding.body);
    EXPECT_EQ(answer.status, 507);
    EXPECT_NE(answer.error().find("room"), std::string::npos) << answer.body;
  }

  EXPECT_EQ(server.api().call("GET", "/events", token).status, 200);
  EXPECT_EQ(server.api().call("PUT", "/events/" + kept, token, event).status, 200);
  // An edit that makes a record larger adds data like a new one.
  Json longer = event;
  longer["notes"] = std::string(400, 'l');
  EXPECT_EQ(server.api().call("PUT", "/events/" + kept, token, longer).status, 507);
  EXPECT_EQ(server.api().call("PATCH", "/household", token, Json{{"name", std::string(90, 'h')}}).status, 507);
  EXPECT_EQ(server.api().call("PATCH", "/household", token, Json{{"name", "Home"}}).status, 200);
  EXPECT_EQ(server.api()
                .call("POST", "/auth/login", "", Json{{"email", "robin@example.com"}, {"password", "correct horse"}})
                .status,
            200);
  EXPECT_EQ(server.api().call("DELETE", "/events/" + kept, token).status, 204);

  // Every second record deleted frees no page, but the room inside them is counted, once the last
  // count is old enough, and used.
  server.routes().change([&](HouseholdStore& store) {
    bool second = false;
    for (const auto& filler : store.events(home)) {
      if ((second = !second)) store.deleteEvent(home, filler.id);
    }
  });
  server.clock().advanceBy(server::StorageGauge::kCountIntervalMs);
  ASSERT_TRUE(eventually([&] { return server.api().call("POST", "/events", token, longer).status == 201; }));
  for (int i = 0; i < 10; ++i) ASSERT_EQ(server.api().call("POST", "/events", token, longer).status, 201) << i;
}

// An edit is weighed by what the file stores, not by its JSON: a control character is one byte
// stored and six in JSON, an emoji four in both. At the ceiling an edit whose JSON shrinks while
// its row grows is refused, and one whose JSON grows while its row shrinks goes ahead.
TEST(ServerStorageCeilingTest, EditsAreWeighedAsStored) {
  ServerHarness server(ServerHarness::defaultHttp(),
                       [](server::HouseholdApi::Options& options) { options.storageCeilingBytes = kCeilingBytes; });
  Json robin = server.api().signUp("robin@example.com", "Robin", "correct horse");
  const std::string token = robin.at("accessToken");
  std::string controls, emoji;
  for (int i = 0; i < 400; ++i) {
    controls += '\x01';
    emoji += "\xF0\x9F\x98\x80";
  }
  auto event = [](const std::string& notes) {
    return Json{{"title", "Dentist"}, {"date", "2024-03-05"}, {"time", ""}, {"notes", notes}};
  };
  ASSERT_LT(event(emoji).dump().size(), event(controls).dump().size());
  struct Case {
    const char* name;
    const std::string& from;
    const std::string& to;
    int status;
  };
  const Case cases[] = {{"to emoji: shorter JSON, longer row", controls, emoji, 507},
                        {"to controls: longer JSON, shorter row", emoji, controls, 200}};
  std::vector<std::string> ids;
  for (const Case& edit : cases) {
    Answer made = server.api().call("POST", "/events", token, event(edit.from));
    ASSERT_EQ(made.status, 201) << made.body;
    ids.push_back(made.json().at("id"));
  }
  fillWithEvents(server, householdOf(server, robin), "");
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    Answer edited = server.api().call("PUT", "/events/" + ids[i], token, event(cases[i].to));
    EXPECT_EQ(edited.status, cases[i].status) << edited.body;
  }
}

// Records that shrank, were counted, and grow back inside the pages they shrank in are counted as
// they grow: filled to the ceiling, shrunk, counted, grown back and added to until refused, the
// records hold no more than the ceiling.
TEST(ServerStorageCeilingTest, GrowthInsidePagesAlreadyCountedKeepsTheCeiling) {
  ServerHarness server(ServerHarness::defaultHttp(),
                       [](server::HouseholdApi::Options& options) { options.storageCeilingBytes = kCeilingBytes; });
  Json robin = server.api().signUp("robin@example.com", "Robin", "correct horse");
  const std::int64_t home = householdOf(server, robin);
  const std::string full(500, 'n');
  fillWithEvents(server, home, full);
  EXPECT_LE(dataIn(server.dataFile()), kCeilingBytes);

  auto events = server.routes().read([&](HouseholdStore& store) { return store.events(home); });
  server.routes().change([&](HouseholdStore& store) {
    for (auto event : events) {
      event.notes.clear();
      store.updateEvent(home, event);
    }
  });
  server.clock().advanceBy(server::StorageGauge::kCountIntervalMs);

  // The edit route's own steps: weighed, then written.
  auto growBack = [&](server::EventRecord event) {
    try {
      server.routes().change([&](HouseholdStore& store) {
        auto stored = *store.event(home, event.id);
        event.notes = full;
        store.requireSpaceToReplace(home, stored, event);
        store.updateEvent(home, event);
      });
      return true;
    } catch (const server::Refusal& refusal) {
      EXPECT_EQ(refusal.status(), 507);
      return false;
    }
  };
  ASSERT_TRUE(eventually([&] { return growBack(events.front()); })) << "the shrunk records are counted";
  for (std::size_t i = 1; i < events.size() && growBack(events[i]); ++i) {
  }
  fillWithEvents(server, home, full);
  EXPECT_LE(dataIn(server.dataFile()), kCeilingBytes);
}

// The count of the file runs on a connection and a thread of its own: while it reads, writes go
// on and the ceiling refuses at once, and what it finds then makes room.
TEST(ServerStorageCeilingTest, WritesGoOnWhileTheFileIsCounted) {
  TempFolder folder;
  const std::string path = (folder.path() / "household.db").string();
  std::mutex mutex;
  std::condition_variable changed;
  bool counting = false, release = false;
  auto ledger = std::make_shared<server::StoreLedger>(kCeilingBytes, [&] {
    std::unique_lock lock(mutex);
    counting = true;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });
  });
  auto clock = std::make_shared<TestClock>();
  server::Database db(path);
  db.skipTriggers();  // as the service's connections: the store keeps the id counters
  db.requireWritable();
  server::migrate(db);
  HouseholdStore store(db, clock, {}, ledger);
  const std::int64_t home = db.transaction(
      true, [&] { return store.user(store.createUser("robin@example.com", "hash", "Robin"))->householdId; });

  const std::string item(150, 'g');
  auto add = [&] { return db.transaction(true, [&] { return store.addGrocery(home, item, "1", false).id; }); };
  std::vector<std::int64_t> added;
  for (bool full = false; !full;) {
    try {
      added.push_back(add());
    } catch (const server::Refusal& refusal) {
      ASSERT_EQ(refusal.status(), 507);
      full = true;
    }
  }
  clock->advanceBy(server::StorageGauge::kCountIntervalMs);
  EXPECT_THROW(add(), server::Refusal);
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return counting; }));
  }
  // The count holds its snapshot: writes beside it neither wait nor pass the ceiling.
  db.transaction(true, [&] {
    for (std::size_t i = 0; i < added.size(); i += 2) store.deleteGrocery(home, added[i]);
  });
  EXPECT_THROW(add(), server::Refusal);
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  changed.notify_all();
  // Counted before the deletes, so the room they made waits for the next count.
  clock->advanceBy(server::StorageGauge::kCountIntervalMs);
  EXPECT_TRUE(eventually([&] {
    try {
      add();
      return true;
    } catch (const server::Refusal&) {
      return false;
    }
  }));
}

// Sign-ins go ahead past the ceiling, but what they store is counted: the bound holds the sources
// remembered for the sign-in limits as well as the records.
TEST(ServerStorageCeilingTest, SignInsFromNewSourcesAreCounted) {
  TempFolder folder;
  auto ledger = std::make_shared<server::StoreLedger>(kCeilingBytes);
  server::Database db((folder.path() / "household.db").string());
  db.skipTriggers();
  db.requireWritable();
  server::migrate(db);
  HouseholdStore store(db, std::make_shared<TestClock>(), {}, ledger);
  const std::int64_t robin =
      db.transaction(true, [&] { return store.createUser("robin@example.com", "hash", "Robin"); });
  const std::int64_t before = *ledger->room.bound();

  db.transaction(true, [&] {
    for (int source = 0; source < 500; ++source) {
      store.rememberSource(server::guessKey("pair", std::to_string(source)), robin, 1000 + source, 0, 1000);
    }
  });
  EXPECT_GT(*ledger->room.bound(), before);
  EXPECT_GE(*ledger->room.bound(), server::StorageCounter::recordBytes(db));
}

}  // namespace
}  // namespace pelmora::testing
