#pragma once

#include "features/household/root/RootContracts.h"

#include <functional>
#include <memory>
#include <string>

namespace pelmora {

class AppKitRootViewFactory;

// Where the desktop meets the core: makes the platform services, seeds a stored sign-in, and
// builds the root unit over the desktop's view factories. Owns the root router, and with it the
// whole unit tree, for the rest of the run. The caller launches the router.
class RibsHost final {
 public:
  // What the core is handed besides the view factories.
  struct Platform {
    std::shared_ptr<KeyValueStore> keyValueStore;
    std::shared_ptr<SecureStore> secureStore;
    std::shared_ptr<LocationController> locationController;
    std::string apiBaseUrl;
  };

  // The program's own: settings and keyring of the logged-in user, the consent-based location
  // controller. `apiBaseUrl` has been checked at start (resolveApiBaseUrl).
  static Platform standardPlatform(std::string apiBaseUrl);

  // Seeds from the captured environment sign-in, or the demo sign-in when `seedDemoSession`.
  RibsHost(bool seedDemoSession, Platform platform);
  ~RibsHost();
  RibsHost(const RibsHost&) = delete;
  RibsHost& operator=(const RibsHost&) = delete;

  const std::shared_ptr<RootRouting>& router() const { return router_; }

  // After launch: when the root restored a sign-in onto the signed-in shell and its home tab is
  // loading, calls `ready` once home has presented that first load, and returns true; otherwise
  // (the sign-in screen) calls nothing and returns false, since what is there is ready to show.
  bool whenLaunchPresented(std::function<void()> ready) const;

 private:
  std::shared_ptr<RootRouting> router_;
  std::shared_ptr<AppKitRootViewFactory> rootFactory_;
};

}  // namespace pelmora
