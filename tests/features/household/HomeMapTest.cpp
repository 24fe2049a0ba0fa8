/*
 * Tests the map half of home: location permission, member polls, places, arrival alerts, member
 * trails and centring commands, all on the location transport. HomeMapTest::mountHome answers
 * every dashboard request with 404 before mounting. grantWithHousehold then reports a grant and
 * queues the three answers a poll reads, in order: members, places, alerts. Later polls run when
 * fake time advances by RealLocationService::kPollPeriodMillis. Held requests let a test resolve
 * an answer after the user has moved on, to prove that late answers are dropped. Parameterised
 * suites cover each permission status and every pairing of a history failure with the user's next
 * step.
 */
#include "features/household/home/HomeBuilder.h"
#include "ribs/ActiveHelpers.h"
#include "tests/features/household/PagesFakes.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>

namespace pelmora::testing {
namespace {

// kSam and kNoor carry the ids u2 and u3, which the trail tests tap below.
const HouseholdMember kSam("u2", "Sam", "S", 1, 2, "");
const HouseholdMember kNoor("u3", "Noor", "N", 3, 4, "");
const Place kHome("p1", "Home", std::nullopt, 1, 2, 150);

// The home unit with its dashboard answered empty, so only the map's traffic remains.
class HomeMapTest : public HomeFixture {
 protected:
  void mountHome() {
    // Five 404s, one for each dashboard request: the four cards and the household read.
    transport().respond(404).respond(404).respond(404).respond(404).respond(404);
    HomeFixture::mountHome({});
  }
  // Grants access; the first poll brings these members (the signed-in user's own row marked),
  // places and one arrival.
  void grantWithHousehold() {
    // Appends a row marked isYou. Later tests show the member list holding only kSam and kNoor,
    // while the "me" trail reads u-ann's history, so this row supplies the user's id without
    // appearing as a member.
    nlohmann::json rows = nlohmann::json::parse(membersAnswer({kSam, kNoor}));
    rows.push_back({{"userId", "u-ann"}, {"name", "Ann"}, {"latitude", 9}, {"longitude", 9}, {"isYou", true}});
    locationTransport()
        .respond(200, rows.dump())
        .respond(200, placesAnswer({kHome}))
        .respond(200, R"([{"id":"a1","memberName":"Sam","placeName":"Home","type":"enter","occurredAtMs":5}])");
    // Reporting the grant starts tracking, and the first poll consumes the three answers just
    // queued.
    controller->report(LocationAuthStatus::WHEN_IN_USE);
    settle();
  }
  // The number of startUpdating calls on the controller is how these tests tell whether tracking
  // began.
  std::size_t startUpdatingCalls() const {
    return static_cast<std::size_t>(std::count(controller->calls.begin(), controller->calls.end(), "startUpdating"));
  }
};

// One reported status, the permission state the view should then show, and whether tracking should
// start.
struct PermissionCase {
  const char* name;
  LocationAuthStatus status;
  LocationPermissionState state;
  bool tracks;
};

// gtest uses this PrintTo to print a case in failure messages.
void PrintTo(const PermissionCase& c, std::ostream* out) { *out << c.name; }

class HomePermissionTest : public HomeMapTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(HomePermissionTest, MapsTheStatusAndTracksOnlyWhenGranted) {
  const PermissionCase& c = GetParam();
  mountHome();
  // Before any status is reported, the view shows PRIMING and nothing tracks.
  EXPECT_EQ(shown().locationPermission, LocationPermissionState::PRIMING);
  EXPECT_EQ(startUpdatingCalls(), 0u);

  // Only a granted status starts a poll, so only those cases queue its three answers; the denied
  // cases send no location request.
  if (c.tracks) locationTransport().respond(200, "[]").respond(200, "[]").respond(200, "[]");
  controller->report(c.status);
  settle();
  EXPECT_EQ(shown().locationPermission, c.state);
  EXPECT_EQ(startUpdatingCalls(), c.tracks ? 1u : 0u);
}

// DENIED and RESTRICTED both show DENIED, while WHEN_IN_USE and ALWAYS both show GRANTED and start
// tracking exactly once.
INSTANTIATE_TEST_SUITE_P(
    Statuses, HomePermissionTest,
    ::testing::Values(
        PermissionCase{"denied", LocationAuthStatus::DENIED, LocationPermissionState::DENIED, false},
        PermissionCase{"restricted", LocationAuthStatus::RESTRICTED, LocationPermissionState::DENIED, false},
        PermissionCase{"when_in_use", LocationAuthStatus::WHEN_IN_USE, LocationPermissionState::GRANTED, true},
        PermissionCase{"always", LocationAuthStatus::ALWAYS, LocationPermissionState::GRANTED, true}),
    CaseName());

TEST_F(HomeMapTest, EnableLocationAsksAndStartsTrackingAtOnce) {
  mountHome();
  // Calls made during mounting are cleared, so the comparison sees only what enableLocation does:
  // it asks for authorization and starts updating in that order, without waiting for a status
  // report.
  controller->calls.clear();
  locationTransport().respond(200, "[]").respond(200, "[]").respond(200, "[]");
  act(&HomeViewDelegate::enableLocation);
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"requestAuthorization", "startUpdating"}));
}

TEST_F(HomeMapTest, MembersPlacesAndAlertsFlowIntoTheMap) {
  mountHome();
  grantWithHousehold();
  EXPECT_EQ(shown().members, (std::vector<HouseholdMember>{kSam, kNoor}));
  EXPECT_EQ(shown().places, (std::vector<Place>{kHome}));
  ASSERT_EQ(shown().alerts.size(), 1u);
  // The alert text joins the row's memberName and placeName; an enter row reads as an arrival.
  EXPECT_EQ(shown().alerts[0].text, "Sam arrived at Home");

  // The next poll moves Sam; the map follows.
  const HouseholdMember moved("u2", "Sam", "S", 5, 6, "");
  locationTransport().respond(200, membersAnswer({moved})).respond(200, placesAnswer({})).respond(200, "[]");
  // Advancing by one poll period runs exactly one poll. Its answers replace members, places and
  // alerts wholesale, so the empty places and alerts empty the map rather than keeping the old
  // ones.
  time.advanceBy(RealLocationService::kPollPeriodMillis);
  EXPECT_EQ(shown().members, (std::vector<HouseholdMember>{moved}));
  EXPECT_TRUE(shown().places.empty());
  EXPECT_TRUE(shown().alerts.empty());
}

TEST_F(HomeMapTest, CentringCommandsNumberEveryRequest) {
  mountHome();
  act(&HomeViewDelegate::didTapCenterOnMe);
  // Centring on the user before any device fix emits no command and uses no number.
  EXPECT_FALSE(shown().centerCommand);
  act(&HomeViewDelegate::didTapFitAll);
  act(&HomeViewDelegate::didTapFitAll);
  // Each accepted request takes the next number, so two identical fit-all taps give 1 and then 2
  // and the view can tell them apart; fit-all carries zero coordinates.
  EXPECT_EQ(shown().centerCommand, (MapCenterCommand{2, MapCenterKind::ALL, 0.0, 0.0}));

  // The first device fix is uploaded, which consumes this 201.
  locationTransport().respond(201);  // the first fix is uploaded
  location->onDeviceLocation(48.5, 9.25, -1, 1000);
  settle();
  act(&HomeViewDelegate::didTapCenterOnMe);
  // Numbering continues at 3, and the command carries the latitude and longitude of the last fix.
  EXPECT_EQ(shown().centerCommand, (MapCenterCommand{3, MapCenterKind::ME, 48.5, 9.25}));
}

TEST_F(HomeMapTest, ATrailShowsOnlyForTheMemberStillSelected) {
  mountHome();
  grantWithHousehold();

  // Sam, then Sam again: cleared at once, and Sam's late history is dropped.
  auto samHistory = locationTransport().hold();
  act(&HomeViewDelegate::didTapMember, std::string("u2"));
  act(&HomeViewDelegate::didTapMember, std::string("u2"));
  // Tapping the selected member again clears the trail at once, without waiting for the history.
  EXPECT_FALSE(shown().selectedTrail);
  samHistory->resolve(HttpResponse(200, {}, R"([{"latitude":1,"longitude":1}])"));
  settle();
  EXPECT_FALSE(shown().selectedTrail);

  // Sam, then Noor before Sam's history arrives: only Noor's trail is shown.
  auto first = locationTransport().hold();
  act(&HomeViewDelegate::didTapMember, std::string("u2"));
  locationTransport().respond(200, R"([{"latitude":3,"longitude":4}])");
  act(&HomeViewDelegate::didTapMember, std::string("u3"));
  settle();
  first->resolve(HttpResponse(200, {}, R"([{"latitude":1,"longitude":1}])"));
  settle();
  // Only the latest selection's answer is shown: the held u2 history resolves after Noor's trail
  // and does not replace it.
  EXPECT_EQ(shown().selectedTrail, (MemberTrail{"u3", "Noor", {TrailPoint(3, 4)}}));

  // An id the household does not name.
  locationTransport().respond(200, "[]");
  act(&HomeViewDelegate::didTapMember, std::string("u9"));
  settle();
  // An id missing from the member list still has its history read, and it is shown under the name
  // Member.
  EXPECT_EQ(shown().selectedTrail, (MemberTrail{"u9", "Member", {}}));
  act(&HomeViewDelegate::didClearTrail);
  EXPECT_FALSE(shown().selectedTrail);
}

// How a history read fails, and the step a person takes once the map said so.
enum class TrailFault { noAnswer, refused, unreadable };
// What the user does after a failed trail has been shown.
enum class TrailStep { selectAgain, selectAgainStillFailing, selectAgainTwice, selectAnother, deselect };

// Readable fault names for failure output, also reused by trailCaseName.
void PrintTo(TrailFault fault, std::ostream* out) {
  *out << (fault == TrailFault::noAnswer ? "NoAnswer" : fault == TrailFault::refused ? "Refused" : "Unreadable");
}

class HomeTrailFailureTest : public HomeMapTest,
                             public ::testing::WithParamInterface<std::tuple<TrailFault, TrailStep>> {
 protected:
  // Queues one failing history answer. noAnswer drops the transport. refused sends a 500 whose
  // body would parse as a trail, so the status alone must reject it. unreadable sends a 200 that
  // is not JSON.
  void fail(TrailFault fault) {
    switch (fault) {
      case TrailFault::noAnswer:
        locationTransport().failTransport();
        break;
      case TrailFault::refused:
        locationTransport().respond(500, R"([{"latitude":1,"longitude":1}])");
        break;
      case TrailFault::unreadable:
        locationTransport().respond(200, "<html>");
        break;
    }
  }
};

// A failed read keeps the member selected with no points and a message, which the view shows
// instead of an empty trail.
const MemberTrail kSamFailed{"u2", "Sam", {}, "Sam's trail couldn't be loaded."};

TEST_P(HomeTrailFailureTest, ATrailNotReadIsToldAndTheNextStepDoesWhatItSays) {
  const auto [fault, step] = GetParam();
  mountHome();
  grantWithHousehold();
  fail(fault);
  act(&HomeViewDelegate::didTapMember, std::string("u2"));
  settle();
  EXPECT_EQ(shown().selectedTrail, kSamFailed) << "never a trail with no points";
  EXPECT_EQ(shown().trailFailureTold, 1);

  // Stays nullopt for the steps that end with nothing selected, and told stays 1 for every step
  // that raises no new failure.
  std::optional<MemberTrail> expected;
  int told = 1;
  switch (step) {
    case TrailStep::selectAgain:
      locationTransport().respond(200, R"([{"latitude":5,"longitude":6}])");
      act(&HomeViewDelegate::didTapMember, std::string("u2"));
      expected = MemberTrail{"u2", "Sam", {TrailPoint(5, 6)}};
      break;
    case TrailStep::selectAgainStillFailing:
      fail(fault);
      act(&HomeViewDelegate::didTapMember, std::string("u2"));
      expected = kSamFailed;
      // Each failure told raises trailFailureTold, so a second failed read makes it 2.
      told = 2;
      break;
    case TrailStep::selectAgainTwice: {
      // The second is the usual toggle: Sam is no longer selected, and the answer is dropped.
      auto held = locationTransport().hold();
      act(&HomeViewDelegate::didTapMember, std::string("u2"));
      act(&HomeViewDelegate::didTapMember, std::string("u2"));
      // The answer arrives after the toggle, so neither a trail nor a new failure appears.
      held->resolve(HttpResponse(200, {}, R"([{"latitude":5,"longitude":6}])"));
      break;
    }
    case TrailStep::selectAnother:
      locationTransport().respond(200, R"([{"latitude":3,"longitude":4}])");
      act(&HomeViewDelegate::didTapMember, std::string("u3"));
      expected = MemberTrail{"u3", "Noor", {TrailPoint(3, 4)}};
      break;
    case TrailStep::deselect:
      act(&HomeViewDelegate::didClearTrail);
      break;
  }
  // One settle after the switch delivers whatever answer each step queued or held before the
  // checks run.
  settle();
  EXPECT_EQ(shown().selectedTrail, expected);
  EXPECT_EQ(shown().trailFailureTold, told);
}

// Builds names such as Refused_SelectAnother. The step name is indexed by the enum's value, so
// kSteps must follow TrailStep's declaration order.
std::string trailCaseName(const ::testing::TestParamInfo<std::tuple<TrailFault, TrailStep>>& info) {
  static const char* const kSteps[] = {"SelectAgain", "SelectAgainStillFailing", "SelectAgainTwice", "SelectAnother",
                                       "Deselect"};
  std::ostringstream name;
  PrintTo(std::get<0>(info.param), &name);
  return name.str() + "_" + kSteps[static_cast<int>(std::get<1>(info.param))];
}

// Three faults combined with five steps gives fifteen cases.
INSTANTIATE_TEST_SUITE_P(
    FaultsAndSteps, HomeTrailFailureTest,
    ::testing::Combine(::testing::Values(TrailFault::noAnswer, TrailFault::refused, TrailFault::unreadable),
                       ::testing::Values(TrailStep::selectAgain, TrailStep::selectAgainStillFailing,
                                         TrailStep::selectAgainTwice, TrailStep::selectAnother, TrailStep::deselect)),
    trailCaseName);

TEST_F(HomeMapTest, ALateTrailFailureIsDroppedLikeALateTrail) {
  mountHome();
  grantWithHousehold();
  // Sam, then Noor: Sam's failure arriving after Noor's trail is not told.
  auto sam = locationTransport().hold();
  act(&HomeViewDelegate::didTapMember, std::string("u2"));
  locationTransport().respond(200, R"([{"latitude":3,"longitude":4}])");
  act(&HomeViewDelegate::didTapMember, std::string("u3"));
  settle();
  // A failure answer for an older selection is dropped just as a late trail is, so the count stays
  // 0.
  sam->resolve(HttpResponse(500, {}, ""));
  settle();
  const MemberTrail noor{"u3", "Noor", {TrailPoint(3, 4)}};
  EXPECT_EQ(shown().selectedTrail, noor);
  EXPECT_EQ(shown().trailFailureTold, 0);

  // Noor on, off and on again: the first load's late failure does not replace the second's trail.
  act(&HomeViewDelegate::didClearTrail);
  auto first = locationTransport().hold();
  act(&HomeViewDelegate::didTapMember, std::string("u3"));
  act(&HomeViewDelegate::didTapMember, std::string("u3"));
  // ASSERT, because the rest of this test relies on the double tap having cleared the selection.
  ASSERT_FALSE(shown().selectedTrail);
  locationTransport().respond(200, R"([{"latitude":3,"longitude":4}])");
  act(&HomeViewDelegate::didTapMember, std::string("u3"));
  settle();
  first->resolve(HttpResponse(500, {}, ""));
  settle();
  EXPECT_EQ(shown().selectedTrail, noor);
  EXPECT_EQ(shown().trailFailureTold, 0);

  // This device's own trail names no one.
  locationTransport().respond(500);
  act(&HomeViewDelegate::didTapMember, std::string("me"));
  settle();
  // When the user's own history fails, the message reads "Your trail" and the name stays the
  // generic Member.
  EXPECT_EQ(shown().selectedTrail, (MemberTrail{"me", "Member", {}, "Your trail couldn't be loaded."}));
}

TEST_F(HomeMapTest, TheDevicesOwnTrailIsTheSignedInUsersHistory) {
  mountHome();
  // Before the user's id is known, "me" selects nothing and asks for nothing.
  act(&HomeViewDelegate::didTapMember, std::string("me"));
  EXPECT_FALSE(shown().selectedTrail);
  // Before a poll has supplied the user's id, "me" sends no request at all.
  EXPECT_EQ(locationTransport().requestCount(), 0u);

  grantWithHousehold();
  locationTransport().respond(200, R"([{"latitude":7,"longitude":8}])");
  act(&HomeViewDelegate::didTapMember, std::string("me"));
  settle();
  // Request 3 is the fourth location request, after the first poll's three, and its path uses the
  // id from the isYou row.
  EXPECT_EQ(locationTransport().request(3).url, locationApi.url("/household/members/u-ann/history"));
  EXPECT_EQ(shown().selectedTrail, (MemberTrail{"me", "Member", {TrailPoint(7, 8)}}));
}

TEST_F(HomeMapTest, AMapNeverReadIsToldUntilTryAgainOrAPollReadsIt) {
  const std::string notLoaded = "Your family's locations couldn't be loaded.";
  mountHome();
  act(&HomeViewDelegate::didTapTryAgainMap);
  // No read has been attempted yet, so there is nothing for try again to repeat.
  EXPECT_EQ(locationTransport().requestCount(), 0u) << "nothing to try again";

  // The first read of the positions is refused: no empty map of a household that has members.
  locationTransport().respond(500).respond(200, placesAnswer({kHome})).respond(200, "[]");
  controller->report(LocationAuthStatus::WHEN_IN_USE);
  settle();
  EXPECT_EQ(shown().mapLoadFailure, notLoaded);
  EXPECT_EQ(shown().mapLoadFailureTold, 1);
  // Alerts were read, so only the map carries a failure.
  EXPECT_FALSE(shown().alertsLoadFailure);

  // Try again while the service is still away: said again.
  locationTransport().failTransport().respond(200, placesAnswer({kHome})).respond(200, "[]");
  act(&HomeViewDelegate::didTapTryAgainMap);
  settle();
  EXPECT_EQ(shown().mapLoadFailure, notLoaded);
  // Each explicit try again that fails tells the failure again, so the counter reaches 2.
  EXPECT_EQ(shown().mapLoadFailureTold, 2);

  // A poll that fails again says nothing more.
  locationTransport().respond(503).respond(200, placesAnswer({kHome})).respond(200, "[]");
  // A failing poll keeps the message shown but does not tell it again.
  time.advanceBy(RealLocationService::kPollPeriodMillis);
  EXPECT_EQ(shown().mapLoadFailureTold, 2);

  // Try again with the service back: the map as read.
  locationTransport().respond(200, membersAnswer({kSam})).respond(200, placesAnswer({kHome})).respond(200, "[]");
  act(&HomeViewDelegate::didTapTryAgainMap);
  settle();
  EXPECT_FALSE(shown().mapLoadFailure);
  EXPECT_EQ(shown().members, (std::vector<HouseholdMember>{kSam}));

  // Once read, a failed poll keeps the last copy and tells nothing.
  locationTransport().respond(500).respond(500).respond(500);
  // Once the map has been read, a poll whose three reads all fail keeps the last members and
  // places and raises no failure.
  time.advanceBy(RealLocationService::kPollPeriodMillis);
  EXPECT_FALSE(shown().mapLoadFailure);
  EXPECT_EQ(shown().mapLoadFailureTold, 2);
  EXPECT_EQ(shown().members, (std::vector<HouseholdMember>{kSam}));
  EXPECT_EQ(shown().places, (std::vector<Place>{kHome}));
}

TEST_F(HomeMapTest, PlacesOrAlertsNeverReadAreToldAndAPollThatReadsThemEndsIt) {
  mountHome();
  // Places unreadable and alerts answered 404: the map failure follows the places read and the
  // alerts failure follows the alerts read.
  locationTransport().respond(200, membersAnswer({kSam})).respond(200, "<html>").respond(404);
  controller->report(LocationAuthStatus::WHEN_IN_USE);
  settle();
  EXPECT_EQ(shown().mapLoadFailure, "Your family's locations couldn't be loaded.");
  EXPECT_EQ(shown().alertsLoadFailure, "Arrivals and departures couldn't be loaded.");

  locationTransport().respond(200, membersAnswer({kSam})).respond(200, placesAnswer({kHome})).respond(500);
  // This poll reads places, which ends the map failure, while alerts still get a 500 and keep
  // their failure.
  time.advanceBy(RealLocationService::kPollPeriodMillis);
  EXPECT_FALSE(shown().mapLoadFailure);
  EXPECT_EQ(shown().places, (std::vector<Place>{kHome}));
  EXPECT_TRUE(shown().alertsLoadFailure);

  locationTransport().respond(200, membersAnswer({kSam})).respond(200, placesAnswer({kHome})).respond(200, "[]");
  time.advanceBy(RealLocationService::kPollPeriodMillis);
  EXPECT_FALSE(shown().alertsLoadFailure);
}

TEST_F(HomeMapTest, PlaceEditsGoToTheServiceAndFailuresShowNothing) {
  mountHome();
  for (int i = 0; i < 3; ++i) act(&HomeViewDelegate::didRequestAddPlace);
  // Each add-place request raises the signal, so three taps count 3 even though nothing else in
  // the model changes.
  EXPECT_EQ(shown().beginAddPlaceSignal, 3);
  const std::size_t renders = view().renders.count();

  locationTransport().failTransport();
  act(&HomeViewDelegate::didCreatePlace, std::string(""), std::optional<std::string>(), 1.0, 2.0, -5);
  settle();
  // The create request is sent as given, with an empty name and a negative radius, and the absent
  // address is left out of the body; the transport failure then causes no render.
  EXPECT_EQ(locationTransport().request(0).body, R"({"name":"","latitude":1.0,"longitude":2.0,"radiusMeters":-5})");
  EXPECT_EQ(view().renders.count(), renders);

  // One deletion per place at a time; an unknown id is sent like any other and shows nothing.
  auto held = locationTransport().hold();
  act(&HomeViewDelegate::didDeletePlace, std::string("nope"));
  act(&HomeViewDelegate::didDeletePlace, std::string("nope"));
  // The two requests are the failed create and the first deletion. A second deletion of the same
  // id is not sent while the first is outstanding.
  EXPECT_EQ(locationTransport().requestCount(), 2u);
  // Once the deletion settles, even with a 404, the places are read again, and this answer
  // supplies them.
  locationTransport().respond(200, placesAnswer({kHome}));
  held->resolve(HttpResponse(404, {}, ""));
  settle();
  EXPECT_EQ(shown().places, (std::vector<Place>{kHome}));

  locationTransport().respond(200).respond(500);
  act(&HomeViewDelegate::didUpdatePlace, std::string("p1"), std::string("Flat"), std::optional<std::string>("2 Rd"),
      1.0, 2.0, 99);
  settle();
  // Request 3 is the update, sent after the create, the deletion and its places read. The re-read
  // that follows it gets a 500, so the places stay as last read.
  EXPECT_EQ(locationTransport().request(3).method, HttpMethod::Patch);
  EXPECT_EQ(shown().places, (std::vector<Place>{kHome}));
}

TEST_F(HomeMapTest, ExpandingAndCollapsingRenderEachTime) {
  mountHome();
  // The peek expands the map and the collapse undoes it, each rendering at once.
  act(&HomeViewDelegate::didTapMapPeek);
  EXPECT_TRUE(shown().mapExpanded);
  act(&HomeViewDelegate::didTapCollapseMap);
  EXPECT_FALSE(shown().mapExpanded);
}

}  // namespace
}  // namespace pelmora::testing
