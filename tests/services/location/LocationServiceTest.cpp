/*
 * Tests RealLocationService with a scripted API client and a recording controller, mostly on the
 * main executor under virtual time. Each pass reads members, places and events in that order, then
 * waits for the poll period. Each list keeps a read status, and the state holds the last good
 * copy. Device fixes update myLocation, join the member list, and are uploaded when the throttle
 * admits them. start and shutdown control the controller's listener and monitoring. The
 * parametrised tests move to the real pool and drop the service while a request is suspended.
 */
#include "services/location/RealLocationService.h"

#include "platform/async/MainExecutor.h"
#include "platform/http/HttpError.h"
#include "platform/json/JsonText.h"
#include "services/location/LocationUploadThrottle.h"
#include "tests/services/location/LocationFakes.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FakeApiClient.h"

#include "tests/support/NamedCase.h"
#include "tests/support/Poll.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pelmora {
namespace {

using testing::RecordingLocationController;
using testing::runMain;
using testing::ScriptedApiClient;

constexpr const char* kBase = ScriptedApiClient::kDefaultBaseUrl;
// Two rows are marked isYou. Both are kept out of the others, and the first, u1, becomes myUserId.
// Bob has no isYou, so it defaults to false.
constexpr const char* kMembers =
    R"([{"userId":"u2","name":"Ann","initial":"A","latitude":1,"longitude":2,"isYou":false},)"
    R"({"userId":"u1","name":"Me","latitude":3,"longitude":4,"isYou":true},)"
    R"({"userId":"u9","name":"Second me","latitude":3,"longitude":4,"isYou":true},)"
    R"({"userId":"u3","name":"Bob","initial":"B","latitude":5,"longitude":6}])";
constexpr const char* kPlaces = R"([{"id":"p1","name":"Home","latitude":1,"longitude":2,"radiusMeters":100}])";
constexpr const char* kEvents = R"([{"id":"e1","memberName":"Ann","placeName":"Home","type":"exit","occurredAtMs":5}])";

// The rows that are not marked as this user, with the last field defaulted to "".
const std::vector<HouseholdMember> kOthers = {HouseholdMember("u2", "Ann", "A", 1, 2, ""),
                                              HouseholdMember("u3", "Bob", "B", 5, 6, "")};
const std::vector<Place> kPlaceList = {Place("p1", "Home", std::nullopt, 1, 2, 100)};
// The "exit" event reads as "Ann left Home".
const std::vector<LocationAlert> kAlerts = {LocationAlert("e1", "Ann left Home", "", 5)};

// The service on the main executor with virtual time: every step runs on the test thread.
class LocationServiceTest : public ::testing::Test {
 protected:
  LocationServiceTest()
      : api(std::make_shared<ScriptedApiClient>()),
        controller(std::make_shared<RecordingLocationController>()),
        service(std::make_unique<RealLocationService>(controller, api, MainExecutor::immediate())) {}

  testing::ScriptedTransport& transport() { return api->transport(); }
  // The answers are queued in the order a pass makes its reads: members, places, events.
  void scriptPass(const char* members = kMembers, const char* places = kPlaces, const char* events = kEvents) {
    transport().respond(200, members).respond(200, places).respond(200, events);
  }
  std::vector<std::string> urls() const {
    std::vector<std::string> out;
    for (const auto& request : api->transport().requests()) out.push_back(request.url);
    return out;
  }
  // Takes the first value the household flow gives, which is its current state.
  Household household() { return runMain(service->household().first()); }

  // Declared before service, so the virtual clock exists while the service is built and outlives
  // it.
  testing::VirtualTime time;
  std::shared_ptr<ScriptedApiClient> api;
  std::shared_ptr<RecordingLocationController> controller;
  std::unique_ptr<RealLocationService> service;
};

TEST_F(LocationServiceTest, PollsThreeReadsThenWaitsTwentySecondsWithOneLoopOnly) {
  scriptPass();
  service->startTracking();
  // A second startTracking starts no second loop (only three reads below), but it still calls the
  // controller's startUpdating again.
  service->startTracking();
  const std::string base = kBase;
  EXPECT_EQ(urls(), (std::vector<std::string>{base + "/household/locations", base + "/places",
                                              base + "/household/geofence-events"}));
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"startUpdating", "startUpdating"}));
  EXPECT_EQ(household(), Household(kOthers, kPlaceList, kAlerts));
  EXPECT_EQ(service->myUserId(), "u1");

  // 19999 ms is one short of the period, so no new pass has run yet.
  time.advanceBy(19999);
  EXPECT_EQ(transport().requestCount(), 3u);

  // Failures of every kind are swallowed and leave the state as it was.
  transport().failTransport().respond(500, "[]").respond(200, "not json");
  // At 20000 ms the second pass makes its three reads, and all three fail.
  time.advanceBy(1);
  EXPECT_EQ(transport().requestCount(), 6u);
  EXPECT_EQ(household(), Household(kOthers, kPlaceList, kAlerts));

  // A pass that reads a member list with no row marked as this user keeps the id it had.
  scriptPass(R"([{"userId":"u2","latitude":1,"longitude":2}])", "[]", "[]");
  time.advanceBy(20000);
  EXPECT_EQ(service->myUserId(), "u1");
  // The member with no name or initial gets "" and "?".
  EXPECT_EQ(household(), Household({HouseholdMember("u2", "", "?", 1, 2, "")}, {}, {}));
}

TEST_F(LocationServiceTest, AListNeverReadIsToldFailedAndOnceReadStaysRead) {
  using R = ListRead;
  const auto reads = [&] { return service->householdReads().value(); };
  // The statuses are in read order: members, places, events.
  EXPECT_EQ(reads(), (HouseholdReads{R::pending, R::pending, R::pending}));

  // A refusal, an answer that cannot be read and no answer are each a list not read.
  transport().respond(500, "[]").respond(200, kPlaces).respond(200, "not json");
  // The first pass runs at once on startTracking.
  service->startTracking();
  EXPECT_EQ(reads(), (HouseholdReads{R::failed, R::read, R::failed}));
  EXPECT_EQ(household(), Household({}, kPlaceList, {}));

  // Members succeed, places is refused and events has no answer. Places stays read and keeps its
  // copy from the first pass.
  transport().respond(200, kMembers).respond(403).failTransport();
  time.advanceBy(RealLocationService::kPollPeriodMillis);
  EXPECT_EQ(reads(), (HouseholdReads{R::read, R::read, R::failed}));
  EXPECT_EQ(household(), Household(kOthers, kPlaceList, {}));

  // Reading again at once; a list read once keeps its copy and stays read through a failure.
  transport().respond(500).respond(200, "[]").respond(200, kEvents);
  // refreshHousehold runs a pass at once instead of waiting for the timer. Members fails and keeps
  // kOthers, while the empty places answer replaces the old list.
  runMain(service->refreshHousehold());
  EXPECT_EQ(reads(), (HouseholdReads{R::read, R::read, R::read}));
  EXPECT_EQ(household(), Household(kOthers, {}, kAlerts));
}

TEST_F(LocationServiceTest, StopTrackingEndsTheLoopAndStartingAgainPollsAtOnce) {
  scriptPass();
  service->startTracking();
  service->stopTracking();
  // After stopTracking, a full minute passes with no further reads.
  time.advanceBy(60000);
  EXPECT_EQ(transport().requestCount(), 3u);

  scriptPass();
  service->startTracking();
  // Starting again runs a pass at once, before any wait.
  EXPECT_EQ(transport().requestCount(), 6u);
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"startUpdating", "stopUpdating", "startUpdating"}));
}

TEST_F(LocationServiceTest, MembersAddThisDeviceLastOnceAFixIsKnown) {
  scriptPass();
  service->startTracking();
  // With no fix yet, members holds only the other people.
  EXPECT_EQ(runMain(service->members().first()), kOthers);

  SupervisorScope scope(MainExecutor::immediate());
  std::vector<Household> seen;
  scope.launch(service->household().collect([&](Household value) { seen.push_back(std::move(value)); }));
  // Drains queued main-thread work, so the collector receives its first value.
  testing::mainQueue().runPending();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().members, kOthers);

  // Answers the upload that the first fix triggers.
  transport().respond(200);
  // A speed of -1 is stored as no speed (see the next test).
  service->onDeviceLocation(10, 20, -1, 1000);
  testing::mainQueue().runPending();
  std::vector<HouseholdMember> withMe = kOthers;
  // This device is added last as "me"/"You"/"Y", at the fix's coordinates.
  withMe.push_back(HouseholdMember("me", "You", "Y", 10, 20, "You"));
  EXPECT_EQ(runMain(service->members().first()), withMe);
  // The household flow emits again with the new members.
  EXPECT_EQ(seen.back(), Household(withMe, kPlaceList, kAlerts));
}

TEST_F(LocationServiceTest, FixesReachMyLocationAndTheAdmittedOnesAreUploaded) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The first upload is refused and the second one succeeds.
  transport().respond(500).respond(200);
  service->onDeviceLocation(10, 20, -1, 1000);
  EXPECT_EQ(service->myLocation().value(), DeviceLocation(10, 20, std::nullopt, 1000));
  service->onDeviceLocation(10, 20, 0, 2000);  // too close and too young: no upload
  EXPECT_EQ(service->myLocation().value(), DeviceLocation(10, 20, 0.0, 2000));
  // 13000 is 12 s after the failed upload, and the throttle admits it. A NaN speed is kept as NaN
  // in myLocation.
  service->onDeviceLocation(10, 20, nan, 13000);
  ASSERT_TRUE(service->myLocation().value()->speedMetersPerSecond.has_value());
  EXPECT_TRUE(std::isnan(*service->myLocation().value()->speedMetersPerSecond));

  ASSERT_EQ(transport().requestCount(), 2u);
  EXPECT_EQ(transport().request(0).method, HttpMethod::Post);
  EXPECT_EQ(transport().request(0).url, std::string(kBase) + "/location");
  EXPECT_EQ(transport().request(0).body, R"({"latitude":10.0,"longitude":20.0,"timestampMs":1000})");
  // A failed upload is not repeated: the next one is measured from the failed one.
  EXPECT_EQ(transport().request(1).body, R"({"latitude":10.0,"longitude":20.0,"speedMps":null,"timestampMs":13000})");
}

TEST_F(LocationServiceTest, StatusReportsReachAuthStatusOnlyWhileStarted) {
  controller->report(LocationAuthStatus::DENIED);
  // Before start no listener is set, so the report does not arrive.
  EXPECT_EQ(service->authStatus().value(), LocationAuthStatus::NOT_DETERMINED);
  // start sets the listener, and the fake sends it the current DENIED status at once.
  service->start();
  EXPECT_EQ(service->authStatus().value(), LocationAuthStatus::DENIED);
  service->requestAuthorization();
  controller->report(LocationAuthStatus::WHEN_IN_USE);
  EXPECT_EQ(service->authStatus().value(), LocationAuthStatus::WHEN_IN_USE);
  service->shutdown();
  // After shutdown reports no longer arrive, and the last status stays.
  controller->report(LocationAuthStatus::ALWAYS);
  EXPECT_EQ(service->authStatus().value(), LocationAuthStatus::WHEN_IN_USE);
}

TEST_F(LocationServiceTest, ShutdownDisconnectsThenStopsMonitoringThenCancelsForGood) {
  transport().respond(200, kMembers);
  // The places read is held open, so a pass is still suspended at shutdown.
  auto places = transport().hold();
  service->start();
  service->startTracking();
  ASSERT_TRUE(places->isWaiting());
  // Captures whether the held read was already cancelled when stopMonitoring runs. The expected
  // false means cancellation comes after it.
  bool cancelledBeforeStopMonitoring = true;
  controller->whenStopMonitoring = [&] { cancelledBeforeStopMonitoring = places->wasCancelled(); };

  service->shutdown();
  EXPECT_FALSE(cancelledBeforeStopMonitoring);
  EXPECT_TRUE(places->wasCancelled());
  // Shutdown clears the listener and then stops monitoring.
  EXPECT_EQ(controller->calls,
            (std::vector<std::string>{"setListener", "startUpdating", "setListener(nothing)", "stopMonitoring"}));

  // Nothing runs in the background any more, but the last state stays readable.
  service->startTracking();
  service->onDeviceLocation(1, 2, 3, 4);
  time.advanceBy(60000);
  // Only the members read and the held places read were ever sent: no new pass and no upload.
  EXPECT_EQ(transport().requestCount(), 2u);
  // startTracking still reaches the controller after shutdown.
  EXPECT_EQ(controller->calls.back(), "startUpdating");
  EXPECT_EQ(runMain(service->members().first()),
            (std::vector<HouseholdMember>{kOthers[0], kOthers[1], HouseholdMember("me", "You", "Y", 1, 2, "You")}));
  EXPECT_EQ(service->myUserId(), "u1");
}

// On the real background pool: the service may go away while its poll or upload is suspended.
struct InFlightCase {
  const char* name;
  bool upload;
  bool shutdownFirst;
};
void PrintTo(const InFlightCase& c, std::ostream* os) { *os << c.name; }

class LocationServiceInFlight : public ::testing::TestWithParam<InFlightCase> {};

// pumpUntil wakes only for main-queue work; these conditions change on the pool.
bool waitFor(const std::function<bool()>& done) { return testing::Poll(std::chrono::seconds(10)).until(done); }

TEST_P(LocationServiceInFlight, DroppingTheServiceWithARequestInFlightIsSafe) {
  const InFlightCase& c = GetParam();
  auto api = std::make_shared<ScriptedApiClient>();
  auto controller = std::make_shared<RecordingLocationController>();
  // No executor is passed, so the work runs on the background pool.
  auto service = std::make_unique<RealLocationService>(controller, api);
  auto pending = api->transport().hold();
  if (c.upload) {
    service->onDeviceLocation(1, 2, 3, 4);
  } else {
    service->startTracking();
  }
  // Waits until the request is suspended in the held transport.
  ASSERT_TRUE(waitFor([&] { return pending->isWaiting(); }));

  if (c.shutdownFirst) service->shutdown();
  service.reset();
  // The task ends on the pool and lets go of everything it held.
  ASSERT_TRUE(waitFor([&] { return api.use_count() == 1; }));
  EXPECT_TRUE(pending->wasCancelled());
  // Answering the cancelled request starts no further reads.
  pending->resolve(HttpResponse(200, {}, "[]"));
  EXPECT_EQ(api->transport().requestCount(), 1u);
}

TEST(LocationServiceAnswerAfterDrop, AnAnswerThatArrivesAfterTheServiceIsGoneIsHarmless) {
  auto api = std::make_shared<ScriptedApiClient>();
  auto service = std::make_unique<RealLocationService>(std::make_shared<RecordingLocationController>(), api);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> entered{false};
  // The responder blocks on the pool until released, so the service can be shut down and destroyed
  // while it waits.
  api->transport().respond([&entered, released](const HttpRequest&) {
    entered = true;
    released.wait();
    return HttpResponse(200, {}, kMembers);
  });
  service->startTracking();
  ASSERT_TRUE(waitFor([&] { return entered.load(); }));

  service->shutdown();
  service.reset();
  release.set_value();
  // The pass writes its answer into state that is still alive, then stops before the next read.
  ASSERT_TRUE(waitFor([&] { return api.use_count() == 1; }));
  // After its answer, the pass makes no places read.
  EXPECT_EQ(api->transport().requestCount(), 1u);
}

// There is no case that drops an upload without shutdown.
INSTANTIATE_TEST_SUITE_P(Cases, LocationServiceInFlight,
                         ::testing::Values(InFlightCase{"pollThenShutdown", false, true},
                                           InFlightCase{"uploadThenShutdown", true, true},
                                           InFlightCase{"pollDroppedWithoutShutdown", false, false}),
                         testing::CaseName());

}  // namespace
}  // namespace pelmora
