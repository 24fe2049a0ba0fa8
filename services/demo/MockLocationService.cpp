/*
 * Serves fixed demo location data. The constructor copies the place, member, alert and trail lists
 * into const members. Each stream call wraps them in a one-shot Flow. Refresh and delete calls
 * finish at once through an already completed task. Create and update build a place from their
 * arguments without storing it, so later reads never show it.
 */
#include "services/demo/MockLocationService.h"

namespace pelmora {

namespace {

std::vector<Place> demoPlaces() {
  return {
      Place("home", "Home", std::nullopt, 37.7749, -122.4194, 150),
      Place("school", "School", std::nullopt, 37.7866, -122.4079, 120),
      Place("work", "Work", std::nullopt, 37.7642, -122.4001, 200),
  };
}

// Each member's coordinates sit close to the place named in its last text field, so map and label
// agree.
std::vector<HouseholdMember> demoMembers() {
  return {
      HouseholdMember("mom", "Maya", "M", 37.7644, -122.4003, "Work"),
      HouseholdMember("dad", "Tom", "T", 37.7751, -122.4192, "Home"),
      HouseholdMember("lily", "Lily", "L", 37.7864, -122.4081, "School"),
      HouseholdMember("noah", "Noah", "N", 37.7788, -122.413, "En route"),
  };
}

// Alert times are display text, not parsed timestamps.
std::vector<LocationAlert> demoAlerts() {
  return {
      LocationAlert("a1", "Lily arrived at School", "8:02 AM", std::nullopt),
      LocationAlert("a2", "Tom left Home", "8:40 AM", std::nullopt),
      LocationAlert("a3", "Maya arrived at Work", "9:05 AM", std::nullopt),
      LocationAlert("a4", "Noah left School", "3:15 PM", std::nullopt),
  };
}

// From the mother's position to the first child's.
std::vector<TrailPoint> demoTrail() {
  return {
      TrailPoint(37.7644, -122.4003),
      TrailPoint(37.77, -122.404),
      TrailPoint(37.776, -122.4065),
      TrailPoint(37.7864, -122.4081),
  };
}

// An already finished task, shared by the calls that have nothing to do.
Task<void> done() { co_return; }

// Takes the trail by value, so the coroutine owns its copy across any suspension.
Task<std::vector<TrailPoint>> give(std::vector<TrailPoint> trail) { co_return trail; }

}  // namespace

MockLocationService::MockLocationService()
    : places_(demoPlaces()), members_(demoMembers()), alerts_(demoAlerts()), trail_(demoTrail()) {}

Flow<std::vector<HouseholdMember>> MockLocationService::members() const {
  // Copies the const vector into a one-element list, so every collection receives its own copy.
  return Flow<std::vector<HouseholdMember>>::of({members_});
}

Flow<Household> MockLocationService::household() const {
  // The household is rebuilt from the three lists on every call rather than kept.
  return Flow<Household>::of({Household(members_, places_, alerts_)});
}

StateView<HouseholdReads> MockLocationService::householdReads() const { return reads_.view(); }

Task<void> MockLocationService::refreshHousehold() { return done(); }

StateView<LocationAuthStatus> MockLocationService::authStatus() const { return authStatus_.view(); }

StateView<std::optional<DeviceLocation>> MockLocationService::myLocation() const { return myLocation_.view(); }

// The demo keeps nothing: an add or a change yields the place as sent, naming no state.
Task<Place> MockLocationService::createPlace(std::string name, std::optional<std::string> address, double latitude,
                                             double longitude, std::int32_t radiusMeters) {
  // The place comes back with an empty id because nothing is stored; places() keeps returning only
  // the three demo places.
  co_return Place("", std::move(name), std::move(address), latitude, longitude, radiusMeters);
}

Task<Place> MockLocationService::updatePlace(std::string placeId, std::string name, std::optional<std::string> address,
                                             double latitude, double longitude, std::int32_t radiusMeters,
                                             std::int64_t) {
  co_return Place(std::move(placeId), std::move(name), std::move(address), latitude, longitude, radiusMeters);
}

// Nothing is removed, so places() still includes the place afterwards.
Task<void> MockLocationService::deletePlace(std::string, std::int64_t) { return done(); }

Flow<std::vector<Place>> MockLocationService::places() const { return Flow<std::vector<Place>>::of({places_}); }

Task<void> MockLocationService::refreshPlaces() { return done(); }

// Passes a copy of the const trail to give(), so the same trail answers any user id.
Task<std::vector<TrailPoint>> MockLocationService::memberHistory(std::string) { return give(trail_); }

}  // namespace pelmora
