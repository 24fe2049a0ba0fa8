#include "platform/async/MainExecutor.h"
#include "platform/http/HttpError.h"
#include "platform/json/JsonError.h"
#include "services/api/ServiceError.h"
#include "services/location/RealLocationService.h"
#include "tests/services/location/LocationFakes.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FakeApiClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelmora {
namespace {

using testing::runMain;
using testing::ScriptedApiClient;

constexpr const char* kOldPlaces = R"([{"id":"p1","name":"Home","latitude":1,"longitude":2}])";
constexpr const char* kNewPlaces =
    R"([{"id":"p1","name":"Home","latitude":1,"longitude":2},{"id":"p2","name":"Gym","address":"1 High St","latitude":3,"longitude":4,"radiusMeters":80}])";
const std::vector<Place> kOld = {Place("p1", "Home", std::nullopt, 1, 2, 150)};
const std::vector<Place> kNew = {Place("p1", "Home", std::nullopt, 1, 2, 150),
                                 Place("p2", "Gym", "1 High St", 3, 4, 80)};

class PlaceEditsTest : public ::testing::Test {
 protected:
  PlaceEditsTest()
      : api(std::make_shared<ScriptedApiClient>()),
        service(std::make_shared<testing::RecordingLocationController>(), api, MainExecutor::immediate()) {}

  testing::ScriptedTransport& transport() { return api->transport(); }
  std::vector<Place> places() { return runMain(service.places().first()); }
  HttpRequest request(std::size_t index) { return transport().request(index); }
  std::string url(const std::string& path) { return api->url(path); }

  testing::VirtualTime time;
  std::shared_ptr<ScriptedApiClient> api;
  RealLocationService service;
};

// A refused edit fails with the service's reason, after the places were reloaded.
template <class T>
std::string refusal(Task<T> edit) {
  try {
    runMain(std::move(edit));
  } catch (const ServiceError& error) {
    return error.what();
  }
  return "no failure";
}

TEST_F(PlaceEditsTest, EditsReloadThePlacesAndARefusalFailsWithTheServiceText) {
  transport().respond(201).respond(200, kNewPlaces);
  runMain(service.createPlace("Gym", "1 High St", 3, 4, 80));
  EXPECT_EQ(request(0),
            HttpRequest(HttpMethod::Post, url("/places"), {},
                        R"({"name":"Gym","address":"1 High St","latitude":3.0,"longitude":4.0,"radiusMeters":80})"));
  EXPECT_EQ(request(1), HttpRequest(HttpMethod::Get, url("/places")));
  EXPECT_EQ(places(), kNew);

  transport().respond(422, R"({"error":"A household can keep at most 1000 places."})").respond(200, kNewPlaces);
  EXPECT_EQ(refusal(service.createPlace("Gym", "1 High St", 3, 4, 80)), "A household can keep at most 1000 places.");
  EXPECT_EQ(request(3), HttpRequest(HttpMethod::Get, url("/places")));

  transport().respond(404).respond(200, kOldPlaces);
  EXPECT_EQ(refusal(service.updatePlace("a/../b?c#d", "Home", std::nullopt, 1, 2, 150)),
            "Couldn't save the place (404).");
  EXPECT_EQ(request(4), HttpRequest(HttpMethod::Patch, url("/places/a%2F..%2Fb%3Fc%23d"), {},
                                    R"({"name":"Home","latitude":1.0,"longitude":2.0,"radiusMeters":150})"));
  EXPECT_EQ(places(), kOld);

  // A reload that fails is swallowed; the places stay as they were.
  transport().respond(204).respond(500);
  runMain(service.deletePlace(".."));
  EXPECT_EQ(request(6), HttpRequest(HttpMethod::Delete, url("/places/%2E%2E")));
  EXPECT_EQ(transport().requestCount(), 8u);
  EXPECT_EQ(places(), kOld);
}

// An add's and a change's answer carry the place as the service stored it: that place, with the id
// and the state the service gave it, is what they yield. The list holds the changed place at once,
// so the next change from it names that state even when the reload after it gets no list. An
// answer with only a status still counts as saved, naming no state.
TEST_F(PlaceEditsTest, AnAddOrAChangeYieldsThePlaceTheServiceStored) {
  transport().respond(200, R"([{"id":"p1","name":"Home","latitude":1,"longitude":2,"version":3}])");
  runMain(service.refreshPlaces());
  const Place moved("p1", "Home", std::nullopt, 1.5, 2, 200, 9);
  transport()
      .respond(200, R"({"id":"p1","name":"Home","latitude":1.5,"longitude":2,"radiusMeters":200,"version":9})")
      .respond(500);
  EXPECT_EQ(runMain(service.updatePlace("p1", " Home ", std::nullopt, 1.5, 2, 200, 3)), moved);
  EXPECT_EQ(places(), std::vector<Place>{moved});

  const Place gym("p2", "Gym", "1 High St", 3, 4, 80, 1);
  transport()
      .respond(201, R"({"id":"p2","name":"Gym","address":"1 High St","latitude":3,"longitude":4,"radiusMeters":80,)"
                    R"("version":1})")
      .respond(500);
  EXPECT_EQ(runMain(service.createPlace("Gym", "1 High St", 3, 4, 80)), gym);
  EXPECT_EQ(places(), std::vector<Place>{moved});

  transport().respond(200).respond(500).respond(201, "[]").respond(500);
  EXPECT_EQ(runMain(service.updatePlace("p1", "Home", std::nullopt, 1, 2, 150, 9)),
            Place("p1", "Home", std::nullopt, 1, 2, 150));
  EXPECT_EQ(runMain(service.createPlace("Gym", std::nullopt, 3, 4, 80)), Place("", "Gym", std::nullopt, 3, 4, 80));
  EXPECT_EQ(places(), std::vector<Place>{moved});
}

TEST_F(PlaceEditsTest, AnEditThatGetsNoAnswerFailsWithoutReloading) {
  transport().failTransport();
  EXPECT_THROW(runMain(service.deletePlace("p1")), HttpError);
  EXPECT_EQ(transport().requestCount(), 1u);
}

// A refusal is a load that failed, as an unreadable answer is, so the page can say the places were
// not read instead of showing none; the places kept stay as they were.
TEST_F(PlaceEditsTest, RefreshFailsOnARefusalOrAnUnreadableBodyAndKeepsThePlaces) {
  transport().respond(200, kOldPlaces);
  runMain(service.refreshPlaces());
  for (int status : {500, 503, 404}) {
    transport().respond(status, kNewPlaces);
    EXPECT_THROW(runMain(service.refreshPlaces()), ServiceError) << status;
    EXPECT_EQ(places(), kOld) << status;
  }
  transport().respond(200, R"([{"id":"p2"}])");
  EXPECT_THROW(runMain(service.refreshPlaces()), JsonError);
  EXPECT_EQ(places(), kOld);
}

TEST_F(PlaceEditsTest, AStalePollAnswerDoesNotUndoTheReloadAfterAnEdit) {
  transport().respond(200, "[]");
  auto polled = transport().hold();
  service.startTracking();
  ASSERT_TRUE(polled->isWaiting());

  transport().respond(201).respond(200, kNewPlaces);
  runMain(service.createPlace("Gym", "1 High St", 3, 4, 80));
  EXPECT_EQ(places(), kNew);

  transport().respond(200, "[]");
  polled->resolve(HttpResponse(200, {}, kOldPlaces));
  testing::mainQueue().runPending();
  EXPECT_EQ(transport().requestCount(), 5u);
  EXPECT_EQ(places(), kNew);
}

TEST_F(PlaceEditsTest, HistoryGivesTheTrailOn200AndFailsOtherwise) {
  transport()
      .respond(200, R"([{"latitude":1,"longitude":2,"speedMps":null},{"latitude":3,"longitude":4,"recordedAt":"x"}])")
      .respond(200, "[]")
      .respond(404, R"({"error":"That person isn't in your household."})")
      .respond(500, R"([{"latitude":9,"longitude":9}])")
      .respond(200, "{}");
  EXPECT_EQ(runMain(service.memberHistory("u 1/2")), (std::vector<TrailPoint>{TrailPoint(1, 2), TrailPoint(3, 4)}));
  EXPECT_EQ(request(0).url, url("/household/members/u%201%2F2/history"));
  // A member who has not moved has an empty trail; a trail that could not be read is no such trail.
  EXPECT_TRUE(runMain(service.memberHistory("u1")).empty());
  EXPECT_EQ(refusal(service.memberHistory("u1")), "That person isn't in your household.");
  EXPECT_EQ(refusal(service.memberHistory("u1")), "Couldn't load the trail (500).");
  EXPECT_THROW(runMain(service.memberHistory("u1")), JsonError);
}

}  // namespace
}  // namespace pelmora
