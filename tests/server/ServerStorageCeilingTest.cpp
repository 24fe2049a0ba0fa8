#include "tests/server/ServerHarness.h"

#include "server/api/HouseholdStore.h"
#include "server/api/Reply.h"
#include "server/api/WireIds.h"

#include <gtest/gtest.h>

#include <string>

namespace pelmora::testing {
namespace {

using server::HouseholdStore;

constexpr std::int64_t kCeilingBytes = 1 << 20;

// A service whose data file has reached its ceiling refuses what would add records, and goes on
// answering everything else; deleting makes room again.
TEST(ServerStorageCeilingTest, PastTheCeilingAddingIsRefusedAndEverythingElseGoesOn) {
  ServerHarness server(ServerHarness::defaultHttp(),
                       [](server::HouseholdApi::Options& options) { options.storageCeilingBytes = kCeilingBytes; });
  Json robin = server.api().signUp("robin@example.com", "Robin", "correct horse");
  const std::string token = robin.at("accessToken");
  const Json event{{"title", "Dentist"}, {"date", "2024-03-05"}, {"time", ""}, {"notes", ""}};
  std::string kept = server.api().call("POST", "/events", token, event).json().at("id");

  // Filled straight in the store, a batch at a time until the ceiling refuses one, then a record
  // at a time: a refused batch is rolled back whole and leaves the file below the ceiling.
  const std::int64_t home = server.routes().read([&](HouseholdStore& store) {
    return store.user(*server::parseWireId("u", robin.at("userId").get<std::string>()))->householdId;
  });
  const std::string notes(500, 'n');
  for (int batchSize : {50, 1}) {
    bool full = false;
    for (int batch = 0; batch < 5000 && !full; ++batch) {
      try {
        server.routes().change([&](HouseholdStore& store) {
          for (int i = 0; i < batchSize; ++i) store.addEvent(home, {0, "Filler", "2024-01-01", "", notes});
        });
      } catch (const server::Refusal& refusal) {
        ASSERT_EQ(refusal.status(), 507);
        full = true;
      }
    }
    ASSERT_TRUE(full) << "batches of " << batchSize;
  }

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
  for (int i = 0; i < 10; ++i) ASSERT_EQ(server.api().call("POST", "/events", token, longer).status, 201) << i;
}

}  // namespace
}  // namespace pelmora::testing
