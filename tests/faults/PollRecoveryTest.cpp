// A stalled read of the location poll fails after the stall time-out, and polling carries on at
// its next pass.

#include "platform/async/MainExecutor.h"
#include "platform/http/CurlHttpClient.h"
#include "services/api/HttpAuthenticatedApiClient.h"
#include "services/location/NoopLocationController.h"
#include "services/location/RealLocationService.h"
#include "services/session/SessionManager.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FaultServer.h"
#include "tests/support/RecordingStores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using testing::FaultConnection;
using testing::FaultServer;
using testing::pollUntil;
using testing::RawRequest;

// One member flagged isYou with id u-1; once this is read, myUserId becomes "u-1".
constexpr const char* kMembers = R"([{"userId":"u-1","name":"Me","latitude":1,"longitude":2,"isYou":true}])";

TEST(PollRecovery, AStalledPassIsLeftAfterTheStallTimeOutAndTheNextPassCarriesOn) {
  // The test's clock: pendingCount counts what waits on it, and advanceBy moves it on without real
  // waiting.
  testing::VirtualTime time;
  std::atomic<int> householdReads{0};
  FaultServer server([&householdReads](const RawRequest& request, FaultConnection& c) {
    // Only the first members read stalls; every later one gets kMembers, and every other path gets
    // an empty array.
    if (request.target.ends_with("/household/locations") && householdReads++ == 0) return c.stall();
    c.send(FaultServer::answer(200, request.target.ends_with("/household/locations") ? kMembers : "[]"));
  });
  TransferLimits limits;
  // The stalled read fails after 500 ms of real time, which lets the first pass finish.
  limits.stallTimeout = 500ms;
  testing::RecordingStores stores;
  auto sessions = std::make_shared<SessionManager>(stores.keyValue, stores.secure);
  sessions->setSession(Session("ann@example.test", "fake-access-1", "fake-refresh-1", "u-1"));
  auto api = std::make_shared<HttpAuthenticatedApiClient>(std::make_shared<CurlHttpClient>(limits),
                                                          server.baseUrl() + "/api/v1", sessions,
                                                          std::make_shared<testing::CountingExpiry>());
  RealLocationService service(std::make_shared<NoopLocationController>(), api, MainExecutor::immediate());

  service.startTracking();
  // The first pass: the members' read stalls and is left; places and alerts are read; then the
  // pass waits for the next one.
  ASSERT_TRUE(pollUntil([&] { return time.service().pendingCount() == 1; }, 5s));
  // The stalled members read counts among the three requests even though it was never answered.
  EXPECT_EQ(server.requests().size(), 3u);
  // The stall left the pass without its member list, so no user id is known yet.
  EXPECT_FALSE(service.myUserId().has_value());

  // Moves the clock 20,000 ms so the waiting pass starts; its members read is the second one and
  // gets an answer.
  time.advanceBy(20'000);
  ASSERT_TRUE(pollUntil([&] { return service.myUserId().has_value(); }, 5s));
  EXPECT_EQ(service.myUserId(), "u-1");
  // Stops polling before service, api and server go out of scope.
  service.shutdown();
}

}  // namespace
}  // namespace pelmora
