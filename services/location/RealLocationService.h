#pragma once

#include "platform/async/Executor.h"
#include "platform/async/Job.h"
#include "platform/async/ThreadPool.h"
#include "services/api/ApiClients.h"
#include "services/location/LocationController.h"
#include "services/location/LocationServiceInterface.h"
#include "services/location/LocationUpdatesListener.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// Location sharing against the remote service. Turns the controller's reports into state streams,
// uploads this device's position at a throttled rate, and polls the members' positions, the
// places and the arrival and departure feed every 20000 milliseconds while tracking.
//
// The polling task and the uploads run in a scope of their own on `executor` (the shared
// background pool unless a test injects another). The state they touch lives in a shared core that
// every task holds, so dropping the service while a request is still in flight is safe.
// start(), requestAuthorization(), startTracking(), stopTracking() and shutdown() are called on
// one thread (the main thread).
class RealLocationService final : public LocationServiceInterface, public LocationUpdatesListener {
 public:
  static constexpr std::int64_t kPollPeriodMillis = 20000;

  RealLocationService(std::shared_ptr<LocationController> controller, std::shared_ptr<AuthenticatedApiClient> api,
                      Executor& executor = backgroundPool());
  ~RealLocationService() override;
  RealLocationService(const RealLocationService&) = delete;
  RealLocationService& operator=(const RealLocationService&) = delete;

  Flow<std::vector<HouseholdMember>> members() const override;
  Flow<Household> household() const override;
  StateView<HouseholdReads> householdReads() const override;
  Task<void> refreshHousehold() override;
  StateView<LocationAuthStatus> authStatus() const override;
  StateView<std::optional<DeviceLocation>> myLocation() const override;

  void requestAuthorization() override;
  void start() override;
  void startTracking() override;
  void stopTracking() override;
  void shutdown() override;

  Task<Place> createPlace(std::string name, std::optional<std::string> address, double latitude, double longitude,
                          std::int32_t radiusMeters) override;
  Task<Place> updatePlace(std::string placeId, std::string name, std::optional<std::string> address, double latitude,
                          double longitude, std::int32_t radiusMeters, std::int64_t seenVersion = 0) override;
  Task<void> deletePlace(std::string placeId, std::int64_t seenVersion = 0) override;
  Flow<std::vector<Place>> places() const override;
  Task<void> refreshPlaces() override;
  Task<std::vector<TrailPoint>> memberHistory(std::string userId) override;
  std::optional<std::string> myUserId() const override;

  void onDeviceLocation(double latitude, double longitude, double speedMetersPerSecond,
                        std::int64_t timestampMillis) override;
  void onAuthStatus(LocationAuthStatus status) override;

 private:
  class Core;

  std::shared_ptr<LocationController> controller_;
  std::shared_ptr<Core> core_;
  std::optional<Job> trackingTask_;
};

}  // namespace pelmora
