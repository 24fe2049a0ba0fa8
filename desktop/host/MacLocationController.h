#pragma once

#include "services/location/LocationController.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>

class QSettings;

namespace pelmora {

class LocationConsentPrompt;

// The platform location adapter. Linux has no location permission of its own, so the controller
// keeps the user's answer to an in-app consent prompt in the settings (raw statuses as below) and
// reports it as the authorisation status. The answer is the signed-in account's own: it is kept
// under a keyed hash of the account (HMAC-SHA-256 with this installation's secret, kept beside the
// settings file in a file of its own, see InstallationSecret), so the settings file alone neither
// names anyone nor lets anyone try account ids against its keys; a member who signs in later on
// the same machine is asked again. An answer kept by an earlier version under the plain SHA-256 of
// the account is carried over to the keyed form when its member next signs in. It never delivers a
// position: starting and stopping updates do nothing. Main thread only.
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
  // The installation's secret beside a settings file.
  static QString secretPathFor(const QSettings& settings);
  // Where the answer of `account` is kept; empty when nobody is signed in.
  QString statusKeyFor(const std::string& account) const;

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
  // Moves an answer kept under the account's plain hash (earlier versions) to `key`.
  void carryOver(const std::string& account, const QString& key);
  void answered(const QString& key, bool allowed);
  void didChangeAuthorization();

  std::shared_ptr<QSettings> settings_;
  std::unique_ptr<LocationConsentPrompt> prompt_;
  std::weak_ptr<LocationUpdatesListener> listener_;
  QString statusKey_;
  // Drawn or read at the first sign-in, then kept for the run.
  mutable QByteArray secret_;
  bool asking_ = false;
};

}  // namespace pelmora
