#pragma once

#include "services/location/LocationController.h"

#include <memory>

namespace pelmora {

// A location controller that does nothing: it keeps no listener and never reports a status or a
// position, so a service connected to it stays at "not determined" with no fix.
class NoopLocationController final : public LocationController {
 public:
  void setListener(std::weak_ptr<LocationUpdatesListener>) override {}
  void requestAuthorization() override {}
  void startUpdating() override {}
  void stopUpdating() override {}
  void stopMonitoring() override {}
};

}  // namespace pelmora
