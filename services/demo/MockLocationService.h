#pragma once

#include "services/location/LocationServiceInterface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// Location sharing over fixed demonstration data: three places, four members, four alerts and one
// trail. It sends nothing, never changes its data and never has a device position, so any thread
// may use it at once.
class MockLocationService final : public LocationServiceInterface {
 public:
  MockLocationService();

  // Each collection yields the demo data once and ends.
  Flow<std::vector<HouseholdMember>> members() const override;
  Flow<Household> household() const override;
  StateView<HouseholdReads> householdReads() const override;
  Task<void> refreshHousehold() override;
  StateView<LocationAuthStatus> authStatus() const override;
  StateView<std::optional<DeviceLocation>> myLocation() const override;

  void requestAuthorization() override {}
  void start() override {}
  void startTracking() override {}
  void stopTracking() override {}
  void shutdown() override {}

  Task<Place> createPlace(std::string name, std::optional<std::string> address, double latitude, double longitude,
                          std::int32_t radiusMeters) override;
  Task<Place> updatePlace(std::string placeId, std::string name, std::optional<std::string> address, double latitude,
                          double longitude, std::int32_t radiusMeters, std::int64_t seenVersion = 0) override;
  Task<void> deletePlace(std::string placeId, std::int64_t seenVersion = 0) override;
  Flow<std::vector<Place>> places() const override;
  Task<void> refreshPlaces() override;
  // The demo trail, whoever is asked for.
  Task<std::vector<TrailPoint>> memberHistory(std::string userId) override;
  std::optional<std::string> myUserId() const override { return std::nullopt; }

 private:
  const std::vector<Place> places_;
  const std::vector<HouseholdMember> members_;
  const std::vector<LocationAlert> alerts_;
  const std::vector<TrailPoint> trail_;
  // The demonstration lists are there from the start.
  const StateStream<HouseholdReads> reads_{HouseholdReads{ListRead::read, ListRead::read, ListRead::read}};
  const StateStream<LocationAuthStatus> authStatus_{LocationAuthStatus::NOT_DETERMINED};
  const StateStream<std::optional<DeviceLocation>> myLocation_{std::nullopt};
};

}  // namespace pelmora
