#pragma once

#include "services/location/LocationController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelmora::testing {

// A location controller that logs the calls it gets and reports status as the platform one does:
// at once to a new listener, and on every change.
class RecordingLocationController final : public LocationController {
 public:
  void setListener(std::weak_ptr<LocationUpdatesListener> listener) override {
    listener_ = listener;
    auto live = listener.lock();
    calls.push_back(live ? "setListener" : "setListener(nothing)");
    if (live) live->onAuthStatus(status_);
  }
  void setAccount(const std::string& signedIn) override { account = signedIn; }
  void requestAuthorization() override { calls.push_back("requestAuthorization"); }
  void startUpdating() override { calls.push_back("startUpdating"); }
  void stopUpdating() override { calls.push_back("stopUpdating"); }
  void stopMonitoring() override {
    calls.push_back("stopMonitoring");
    if (whenStopMonitoring) whenStopMonitoring();
  }

  void report(LocationAuthStatus status) {
    status_ = status;
    if (auto live = listener_.lock()) live->onAuthStatus(status);
  }

  std::vector<std::string> calls;
  // Whose answer the controller was last told to give.
  std::string account;
  std::function<void()> whenStopMonitoring;

 private:
  std::weak_ptr<LocationUpdatesListener> listener_;
  LocationAuthStatus status_ = LocationAuthStatus::NOT_DETERMINED;
};

}  // namespace pelmora::testing
