#pragma once

#include "services/location/LocationUpdatesListener.h"

#include <memory>
#include <string>

namespace pelmora {

// The platform's location source, driven by the core from its caller's thread. No operation waits
// for its effect or fails.
class LocationController {
 public:
  virtual ~LocationController() = default;

  // Replaces the one listener; an empty pointer removes it. The controller never owns the
  // listener. A listener that is set hears the current authorisation status at once and again
  // after every change, until it is cleared or gone.
  virtual void setListener(std::weak_ptr<LocationUpdatesListener> listener) = 0;
  // Whose answer counts from now on: each account gives its own, so one member's consent never
  // shares another's position. `account` is a stable text for the signed-in account, empty when
  // nobody is signed in. A controller whose platform keeps one answer for the machine ignores it.
  virtual void setAccount(const std::string& account) { (void)account; }
  // Asks for when-in-use permission if the user has not decided; the answer comes through
  // onAuthStatus, never as a result.
  virtual void requestAuthorization() = 0;
  // Harmless while already started.
  virtual void startUpdating() = 0;
  virtual void stopUpdating() = 0;
  // The core is done with location for good.
  virtual void stopMonitoring() = 0;
};

}  // namespace pelmora
