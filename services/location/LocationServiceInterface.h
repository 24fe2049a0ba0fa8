#pragma once

#include "platform/async/Flow.h"
#include "platform/async/StateStream.h"
#include "platform/async/Task.h"
#include "services/location/DeviceLocation.h"
#include "services/location/Household.h"
#include "services/location/HouseholdReads.h"
#include "services/location/HouseholdMember.h"
#include "services/location/LocationAuthStatus.h"
#include "services/location/Place.h"
#include "services/location/TrailPoint.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// Location sharing as the household features see it: the members' positions, the places, the
// arrival and departure feed, the permission, and the place edits. Every stream may be collected
// any number of times and gives each collector the current value first.
class LocationServiceInterface {
 public:
  virtual ~LocationServiceInterface() = default;

  // The other members, followed by this device's own member once a device position is known.
  virtual Flow<std::vector<HouseholdMember>> members() const = 0;
  // Members as in members(), with the places and the alerts.
  virtual Flow<Household> household() const = 0;
  // Which of household()'s lists have been read; an empty list not read is no answer.
  virtual StateView<HouseholdReads> householdReads() const = 0;
  // Reads the members' positions, the places and the alerts once now, as each refresh does;
  // householdReads() then tells how it went. Never fails.
  virtual Task<void> refreshHousehold() = 0;
  virtual StateView<LocationAuthStatus> authStatus() const = 0;
  // The last fix, or nothing.
  virtual StateView<std::optional<DeviceLocation>> myLocation() const = 0;

  virtual void requestAuthorization() = 0;
  // Connects the service to the controller so that status reports arrive.
  virtual void start() = 0;
  // Starts position updates and the periodic refresh of members, places and alerts.
  virtual void startTracking() = 0;
  virtual void stopTracking() = 0;
  // Disconnects from the controller and stops all background work for good.
  virtual void shutdown() = 0;

  // An add and a change yield the place as the service stored it, with the state the next change
  // names (an answer that carries no place yields the one sent, naming none).
  virtual Task<Place> createPlace(std::string name, std::optional<std::string> address, double latitude,
                                  double longitude, std::int32_t radiusMeters) = 0;
  // A change or delete names the place's state it was made from (`seenVersion`, 0 for none): the
  // service refuses it, as changed, once another member has changed the place since.
  virtual Task<Place> updatePlace(std::string placeId, std::string name, std::optional<std::string> address,
                                  double latitude, double longitude, std::int32_t radiusMeters,
                                  std::int64_t seenVersion = 0) = 0;
  virtual Task<void> deletePlace(std::string placeId, std::int64_t seenVersion = 0) = 0;
  virtual Flow<std::vector<Place>> places() const = 0;
  // Reloads the places that places() reports.
  virtual Task<void> refreshPlaces() = 0;
  // The member's trail in the server's order; fails when it could not be read, so that a trail
  // never read is not shown as one with no points.
  virtual Task<std::vector<TrailPoint>> memberHistory(std::string userId) = 0;
  // The signed-in user's id as the location data names it; nothing until it is known.
  virtual std::optional<std::string> myUserId() const = 0;
};

}  // namespace pelmora
