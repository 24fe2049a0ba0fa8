/*
 * Tests GroceriesService against a scripted fake client and against a real loopback HTTP server. A
 * table of the five change operations goes to a shared helper that checks each request's method,
 * URL and body, and which statuses each operation accepts. Separate tests cover how fetch reads
 * and rejects list bodies, how ids are encoded so they stay one path segment, and the headers and
 * targets a real server receives.
 */
#include "services/groceries/GroceriesService.h"

#include "platform/http/CurlHttpClient.h"
#include "platform/http/HttpError.h"
#include "platform/json/JsonError.h"
#include "services/api/ServiceError.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FakeApiClient.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

using testing::failureOf;
using testing::FakeApiClient;
using testing::LoopbackApi;
using testing::runMain;

using Operation = testing::ServiceOperation<GroceriesService>;

// Each row holds the call, the expected method, path and JSON body (or none), the statuses that
// count as success, and refusals with their exact messages. 204 is a refusal for add but a success
// for the deletes, and update accepts only 200.
std::vector<Operation> operations() {
  return {
      {"add",
       [](GroceriesService& s) { return s.add("Milk", ""); },
       HttpMethod::Post,
       "/groceries",
       R"({"name":"Milk","quantity":""})",
       {201, 200},
       {{204, "Couldn't add the item (204)."}, {500, "Couldn't add the item (500)."}}},
      {"update",
       [](GroceriesService& s) { return testing::ended(s.update("g-1", " Eggs ", "2 dozen", false)); },
       HttpMethod::Put,
       "/groceries/g-1",
       R"({"name":" Eggs ","quantity":"2 dozen","checked":false})",
       {200},
       {{201, "Couldn't update the item (201)."}, {204, "Couldn't update the item (204)."}}},
      {"deleteItem",
       [](GroceriesService& s) { return s.deleteItem("g-1"); },
       HttpMethod::Delete,
       "/groceries/g-1",
       std::nullopt,
       {204, 200},
       {{403, "Couldn't delete the item (403)."}}},
      {"clearCompleted",
       [](GroceriesService& s) { return s.clearCompleted(); },
       HttpMethod::Delete,
       "/groceries/completed",
       std::nullopt,
       {204, 200},
       {{404, "Couldn't clear completed items (404)."}}},
      {"clearAll",
       [](GroceriesService& s) { return s.clearAll(); },
       HttpMethod::Delete,
       "/groceries",
       std::nullopt,
       {204, 200},
       {{201, "Couldn't clear the list (201)."}}},
  };
}

TEST(GroceriesServiceTest, EachChangeSendsItsRequestAndAcceptsOnlyItsStatuses) {
  // The rows go through withSharedRefusals before the table is checked.
  std::vector<Operation> rows = testing::withSharedRefusals(operations());
  // Success statuses are answered with a body that the change operations do not read.
  testing::expectStatusTable<GroceriesService>(rows,
                                               [](const Operation&) { return std::string(R"({"ignored":true})"); });
}

TEST(GroceriesServiceTest, FetchReadsTheListInTheServersOrderWithDefaults) {
  FakeApiClient api;
  GroceriesService service(api);
  // The answer lists g-2 before g-1, and the result keeps that server order. The Milk row has no
  // quantity or checked, so they default to "" and false. The unknown createdAt key is ignored.
  api.transport().respond(
      200,
      R"([{"id":"g-2","name":"Eggs","quantity":"2 dozen","checked":true,"createdAt":"x"},{"id":"g-1","name":"Milk"}])");
  std::vector<GroceryItem> items = runMain(service.fetch());
  EXPECT_EQ(items, (std::vector<GroceryItem>{{"g-2", "Eggs", "2 dozen", true}, {"g-1", "Milk", "", false}}));
  HttpRequest sent = api.transport().request(0);
  EXPECT_EQ(sent.method, HttpMethod::Get);
  EXPECT_EQ(sent.url, api.url("/groceries"));
  // A GET carries no body.
  EXPECT_FALSE(sent.body);

  api.transport().respond(200, "[]");
  EXPECT_TRUE(runMain(service.fetch()).empty());
}

TEST(GroceriesServiceTest, FetchFailsOnRefusalsAndUnreadableBodies) {
  FakeApiClient api;
  GroceriesService service(api);
  // For fetch, 204 counts as a refusal just as 500 does, and each is reported with its status in
  // the message.
  api.transport().respond(204).respond(500);
  EXPECT_EQ(failureOf(service.fetch()), "Couldn't load your list (204).");
  EXPECT_EQ(failureOf(service.fetch()), "Couldn't load your list (500).");

  // Each body breaks the expected shape: an object instead of an array, a missing name, a null
  // quantity, a text checked value, or no JSON at all. Each one throws JsonError.
  for (std::string body :
       {R"({"id":"g-1","name":"Milk"})", R"([{"id":"g-1"}])", R"([{"id":"g-1","name":"Milk","quantity":null}])",
        R"([{"id":"g-1","name":"Milk","checked":"yes"}])", "not json"}) {
    api.transport().respond(200, body);
    EXPECT_THROW(runMain(service.fetch()), JsonError) << body;
  }
  // A transport failure surfaces as HttpError, not as a refusal message.
  api.transport().failTransport();
  EXPECT_THROW(runMain(service.fetch()), HttpError);
}

TEST(GroceriesServiceTest, IdsStayOneSegmentOfThePath) {
  FakeApiClient api;
  GroceriesService service(api);
  // The three queued answers match the three calls in order: delete, update, delete.
  api.transport().respond(204).respond(200).respond(204);
  runMain(service.deleteItem("a/../b?x#y%"));
  runMain(service.update("..", "Milk", "", true));
  runMain(service.deleteItem("completed"));
  // Slash, query, fragment and percent characters are all percent-encoded, so the id cannot add
  // path segments or a query.
  EXPECT_EQ(api.transport().request(0).url, api.url("/groceries/a%2F..%2Fb%3Fx%23y%25"));
  // ".." is encoded as %2E%2E so it cannot act as a dot segment.
  EXPECT_EQ(api.transport().request(1).url, api.url("/groceries/%2E%2E"));
  // An id made of plain letters is sent unchanged.
  EXPECT_EQ(api.transport().request(2).url, api.url("/groceries/completed"));
}

TEST(GroceriesServiceTest, TalksToARealServer) {
  testing::LoopbackServer server;
  auto api = std::make_shared<LoopbackApi>(server.baseUrl() + "/api/v1");
  GroceriesService service(api);
  server.respond("GET", "/api/v1/groceries", {200, {}, R"([{"id":"g-1","name":"Milk","checked":true}])"});
  // Routes that are not scripted are answered with 404, which drives the two failures below.
  server.respond("POST", "/api/v1/groceries", {201, {}, ""});

  EXPECT_EQ(runMain(service.fetch()), (std::vector<GroceryItem>{{"g-1", "Milk", "", true}}));
  runMain(service.add("Bread", "1"));
  EXPECT_EQ(failureOf(service.deleteItem("..")), "Couldn't delete the item (404).");
  EXPECT_EQ(failureOf(service.update("a/b c", "Milk", "", false)), "Couldn't update the item (404).");

  auto requests = server.requests();
  // Refused requests are recorded too, so all four calls appear.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[1].body, R"({"name":"Bread","quantity":"1"})");
  EXPECT_EQ(requests[1].headers.get("Content-Type"), "application/json");
  // The GET sends no Content-Type, while the POST with a JSON body sets it.
  EXPECT_FALSE(requests[0].headers.contains("Content-Type"));
  EXPECT_EQ(requests[2].target, "/api/v1/groceries/%2E%2E");
  // The space is sent as %20 and the slash as %2F.
  EXPECT_EQ(requests[3].target, "/api/v1/groceries/a%2Fb%20c");
}

}  // namespace
}  // namespace pelmora
