/*
 * Checks that the demo location service always returns the same fixed household, places, members
 * and trail, whatever mutating calls come first. It also checks that a RealLocationService driven
 * by NoopLocationController stays in its initial authorization and location state.
 */
#include "services/demo/MockLocationService.h"

#include "services/location/NoopLocationController.h"
#include "services/location/RealLocationService.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FakeApiClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pelmora {
namespace {

using testing::runMain;

TEST(DemoLocationService, GivesTheSameDemoDataWhateverIsCalled) {
  MockLocationService service;
  Household first = runMain(service.household().first());
  EXPECT_EQ(first.members.size(), 4u);
  EXPECT_EQ(first.places.size(), 3u);
  EXPECT_EQ(first.alerts.size(), 4u);
  EXPECT_EQ(first.places[1], Place("school", "School", std::nullopt, 37.7866, -122.4079, 120));
  EXPECT_EQ(first.alerts[1].text, first.members[1].name + " left Home");

  // These calls would change real data; the checks below show the demo data is untouched.
  runMain(service.createPlace("Gym", std::nullopt, 1, 2, 80));
  runMain(service.deletePlace("home"));
  runMain(service.refreshPlaces());
  service.requestAuthorization();
  service.startTracking();
  service.shutdown();
  EXPECT_EQ(runMain(service.household().first()), first);
  EXPECT_EQ(runMain(service.places().first()), first.places);
  EXPECT_EQ(runMain(service.members().first()), first.members);
  // Authorization stays NOT_DETERMINED, and there is no own location or user id.
  EXPECT_EQ(service.authStatus().value(), LocationAuthStatus::NOT_DETERMINED);
  EXPECT_EQ(service.myLocation().value(), std::nullopt);
  EXPECT_EQ(service.myUserId(), std::nullopt);

  const std::vector<TrailPoint> trail = {TrailPoint(37.7644, -122.4003), TrailPoint(37.77, -122.404),
                                         TrailPoint(37.776, -122.4065), TrailPoint(37.7864, -122.4081)};
  // The trail ignores the member id, even when it is empty.
  EXPECT_EQ(runMain(service.memberHistory("")), trail);
  EXPECT_EQ(runMain(service.memberHistory("anyone")), trail);
}

TEST(DemoLocationService, TheInertControllerNeverReportsToItsListener) {
  auto api = std::make_shared<testing::ScriptedApiClient>();
  // The inert controller never calls back, so start and requestAuthorization leave the state as it
  // was.
  RealLocationService service(std::make_shared<NoopLocationController>(), api, MainExecutor::immediate());
  service.start();
  service.requestAuthorization();
  service.shutdown();
  EXPECT_EQ(service.authStatus().value(), LocationAuthStatus::NOT_DETERMINED);
  EXPECT_EQ(service.myLocation().value(), std::nullopt);
}

}  // namespace
}  // namespace pelmora
