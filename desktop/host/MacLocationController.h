#pragma once

#include "services/location/LocationController.h"

#include <QString>

#include <memory>
#include <string>

class QSettings;

namespace pelmora {

class LocationConsentPrompt;

// The platform location adapter. Linux has no location permission of its own, so the controller
// keeps the user's answer to an in-app consent prompt in the settings (raw statuses as below) and
// reports it as the authorisation status. The answer is the signed-in account's own: it is kept
// under a hash of the account, so the settings file never names anyone, and a member who signs in
// later on the same machine is asked again. It never delivers a position: starting and stopping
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
  // Where the answer of `account` is kept; empty when nobody is signed in.
  static QString statusKeyFor(const std::string& account);

  MacLocationController(std::shared_ptr<QSettings> settings, std::unique_ptr<LocationConsentPrompt> prompt);
  ~MacLocationController() override;

  static LocationAuthStatus map(int rawStatus);

  void setListener(std::weak_ptr<LocationUpdatesListener> listener) override;
  // Reports the new account's answer at once to a listener that is set.
  void setAccount(const std::string& account) override;
  // Shows the consent prompt while the user has not decided and no prompt is open; otherwise
  // nothing. The answer is stored and then reported as a status change.
  void requestAuthorization() override;
  // Shows the consent prompt whatever was answered before (unless one is open, or nobody is signed
  // in): Linux has no system setting for location access, so this is where the user changes their
  // answer. The new answer replaces the stored one of the account that was asked, and is reported
  // as a status change.
  void askAgain();
  void startUpdating() override {}
  void stopUpdating() override {}
  void stopMonitoring() override {}

 private:
  int rawStatus() const;
  void answered(const QString& key, bool allowed);
  void didChangeAuthorization();

  std::shared_ptr<QSettings> settings_;
  std::unique_ptr<LocationConsentPrompt> prompt_;
  std::weak_ptr<LocationUpdatesListener> listener_;
  QString statusKey_;
  bool asking_ = false;
};

}  // namespace pelmora
