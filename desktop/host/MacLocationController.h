#pragma once

#include "services/location/LocationController.h"

#include <memory>

class QSettings;

namespace pelmora {

class LocationConsentPrompt;

// The platform location adapter. Linux has no location permission of its own, so the controller
// keeps the user's answer to an in-app consent prompt in the settings (raw statuses as below) and
// reports it as the authorisation status. It never delivers a position: starting and stopping
// updates do nothing. Main thread only.
class MacLocationController final : public LocationController,
                                    public std::enable_shared_from_this<MacLocationController> {
 public:
  // The stored answer's raw values.
  enum RawStatus : int {
    kNotDetermined = 0,
    kRestricted = 1,
    kDenied = 2,
    kAuthorizedAlways = 3,
    kAuthorizedWhenInUse = 4,
  };
  static constexpr const char* kStatusKey = "location/authorizationStatus";

  MacLocationController(std::shared_ptr<QSettings> settings, std::unique_ptr<LocationConsentPrompt> prompt);
  ~MacLocationController() override;

  static LocationAuthStatus map(int rawStatus);

  void setListener(std::weak_ptr<LocationUpdatesListener> listener) override;
  // Shows the consent prompt while the user has not decided and no prompt is open; otherwise
  // nothing. The answer is stored and then reported as a status change.
  void requestAuthorization() override;
  // Shows the consent prompt whatever was answered before (unless one is open): Linux has no
  // system setting for location access, so this is where the user changes their answer. The new
  // answer replaces the stored one and is reported as a status change.
  void askAgain();
  void startUpdating() override {}
  void stopUpdating() override {}
  void stopMonitoring() override {}

 private:
  int rawStatus() const;
  void answered(bool allowed);
  void didChangeAuthorization();

  std::shared_ptr<QSettings> settings_;
  std::unique_ptr<LocationConsentPrompt> prompt_;
  std::weak_ptr<LocationUpdatesListener> listener_;
  bool asking_ = false;
};

}  // namespace pelmora
